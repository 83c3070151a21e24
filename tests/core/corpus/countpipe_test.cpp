#include "core/corpus/counts/countpipe.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/common/count.h"
#include "core/common/error.h"
#include "core/common/utf.h"
#include "core/common/wordfield.h"
#include "core/corpus/zmer.h"
#include "tests/support/tempdir.h"

namespace termsift {
namespace {

using Counts = std::vector<std::pair<std::string, Count>>;

struct Outcome {
  std::string message;
  Counts contents;
};

// Reads the frequency list `file` into a table that holds "limit" 5 short of the largest count,
// its words counted in chunks of `chunkWords` on a thread of their own.
Outcome ReadList(const std::string& file, std::size_t chunkWords) {
  detail::SetCountPipeChunkWords(chunkWords);
  FileList files = {file};
  WordTable table;
  table.AddCount(u"limit", kMaxCount - 5);
  Outcome outcome;
  try {
    zmer(table, files, 5, true);
  } catch (const Error& error) {
    outcome.message = error.what();
  }
  detail::SetCountPipeChunkWords(std::size_t{1} << 12);
  for (const WordTable::Entry& entry : table) {
    outcome.contents.emplace_back(ToUtf8(entry.word), entry.cell.H);
  }
  return outcome;
}

// Lines of word types that come back, some lines passed over, and `extra` at line `at`.
std::string List(std::size_t lines, std::size_t at, const std::string& extra) {
  std::string list;
  for (std::size_t i = 1; i <= lines; ++i) {
    if (i == at) {
      list += extra;
    } else if (i % 17 == 0) {
      list += "no count here\r\n";
    } else {
      list += "w" + std::to_string(i * 7 % 101) + "\t" + std::to_string(i) + "\n";
    }
  }
  return list;
}

// Counted on a thread of their own in chunks of a few words, the words of a list reach the
// table in the order of its lines, and a count that passes the largest one is refused at its
// very line, before an error of a later line, exactly as when they are counted on the reading
// thread.
TEST(CountPipeTest, CountsAListAsTheReadingThreadWould) {
  const std::string tooLong = std::string(kMaxWordLength + 1, 'x') + "\t1\n";
  struct Case {
    const char* name;
    std::string list;
  };
  const Case cases[] = {
      {"every line counted", List(1000, 0, "")},
      {"a count refused", List(1000, 400, "limit\t10\n")},
      {"a count refused before a word too long", List(1000, 400, "limit\t10\n") + tooLong},
      {"a count refused on the line before a word too long",
       List(1000, 400, "limit\t10\n" + tooLong)},
      {"a word too long", List(1000, 700, tooLong)},
  };
  const testing::TempDir dir;
  for (const Case& c : cases) {
    const std::string file = dir.Write("list.txt", c.list);
    const Outcome piped = ReadList(file, 3);
    const Outcome read = ReadList(file, std::size_t{1} << 20);
    EXPECT_EQ(piped.message, read.message) << c.name;
    EXPECT_EQ(piped.contents, read.contents) << c.name;
    EXPECT_FALSE(piped.contents.empty()) << c.name;
  }
  const std::string refusedFirst = dir.Write("refused.txt", cases[2].list);
  EXPECT_NE(ReadList(refusedFirst, 3).message.find("would pass"), std::string::npos);
}

}  // namespace
}  // namespace termsift
