#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/count.h"
#include "common/error.h"
#include "common/utf.h"
#include "corpus/zmer.h"
#include "support/tempdir.h"

namespace termsift {
namespace {

using namespace std::string_view_literals;
using Counts = std::vector<std::pair<std::string, Count>>;

Counts FullContents(const WordTable& table) {
  Counts contents;
  for (const WordTable::Entry& entry : table) {
    contents.emplace_back(ToUtf8(entry.word), entry.cell.H);
  }
  return contents;
}

// Running text of one list may come in several encodings; plain bytes count their frequent words
// apart from the table, the others in it. Whichever way each occurrence goes, the count that
// passes the limit is refused at its very token, naming its file.
TEST(CountLimitTest, HoldsAtTheSameTokenWhenEncodingsMixInOneList) {
  struct Case {
    const char* name;
    std::vector<std::string_view> files;
    Count below;  // how far "word" starts below the limit
    std::size_t failing;
    Counts after;
  };
  const std::vector<Case> cases = {
      {"a plain text after UTF-8 and UTF-16 ones",
       {"word word lead"sv, "\xEF\xBB\xBFword word"sv, "\xFF\xFEw\0o\0r\0d\0"sv,
        "the word the word late"sv},
       5,
       3,
       {{"word", kMaxCount}, {"lead", 1}, {"the", 1}}},
      {"UTF-16 after a plain text",
       {"word x"sv, "\xFF\xFEw\0o\0r\0d\0 \0w\0o\0r\0d\0"sv, "word"sv},
       2,
       1,
       {{"word", kMaxCount}, {"x", 1}}},
      {"plain texts only",
       {"word word"sv, "word"sv, "x word word y"sv},
       4,
       2,
       {{"word", kMaxCount}, {"x", 1}}},
      {"plain texts around a UTF-8 one",
       {"word"sv, "\xEF\xBB\xBFword"sv, "x word"sv},
       2,
       2,
       {{"word", kMaxCount}, {"x", 1}}},
  };
  for (const Case& c : cases) {
    const testing::TempDir dir;
    FileList files;
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      files.push_back(dir.Write("f" + std::to_string(i) + ".txt", c.files[i]));
    }
    WordTable table;
    table.AddCount(u"word", kMaxCount - c.below);
    std::string message;
    try {
      zmer(table, files, 0, true);
    } catch (const Error& error) {
      message = error.what();
    }
    EXPECT_EQ(message, "The count of the word type \"word\" in the file \"" + files[c.failing] +
                           "\" would pass " + std::to_string(kMaxCount) + ".")
        << c.name;
    EXPECT_EQ(FullContents(table), c.after) << c.name;
  }
}

}  // namespace
}  // namespace termsift
