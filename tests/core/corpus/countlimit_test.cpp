#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/common/count.h"
#include "core/common/error.h"
#include "core/common/utf.h"
#include "core/corpus/zmer.h"
#include "tests/support/tempdir.h"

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

// A text of `tokens` short words drawn from `types` word types, with `word` after every
// `every` of them.
std::string ManyWords(std::size_t tokens, std::size_t types, std::string_view word,
                      std::size_t every) {
  std::string text;
  std::uint64_t state = 12345;
  for (std::size_t i = 1; i <= tokens; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    for (std::uint64_t n = (state >> 33) % types + 1; n > 0; n /= 26) {
      text += static_cast<char>('a' + n % 26);
    }
    text += i % 13 == 0 ? '\n' : ' ';
    if (i % every == 0) {
      text += std::string(word) + ' ';
    }
  }
  return text;
}

struct Outcome {
  std::string message;
  Counts contents;
};

Outcome CountWithWordNearTheLimit(const std::string& file, Count below) {
  WordTable table;
  table.AddCount(u"limit", kMaxCount - below);
  FileList files = {file};
  Outcome outcome;
  try {
    zmer(table, files, 0, true);
  } catch (const Error& error) {
    outcome.message = error.what();
  }
  outcome.contents = FullContents(table);
  return outcome;
}

// Plain bytes are counted apart from the table in several ways, chosen by what the text holds
// (the short-word counter, given up when a text has too many word types for it; batches of
// table lookups); the same text with a UTF-8 byte-order mark goes word by word to the table.
// Both give the same table and refuse the same token.
TEST(CountLimitTest, PlainBytesCountAsTheSameTextInUtf8) {
  struct Case {
    const char* name;
    std::size_t tokens;
    std::size_t types;
    std::size_t every;
    Count below;
  };
  for (const Case& c : std::vector<Case>{{"few types", 30000, 300, 50, 1000},
                                         {"few types, limit passed", 30000, 300, 50, 100},
                                         {"many types", 400000, 150000, 997, 1000},
                                         {"many types, limit passed", 400000, 150000, 997, 300}}) {
    const std::string text = ManyWords(c.tokens, c.types, "limit", c.every);
    const testing::TempDir dir;
    const std::string plain = dir.Write("plain.txt", text);
    const std::string utf8 = dir.Write("utf8.txt", "\xEF\xBB\xBF" + text);
    const Outcome fromPlain = CountWithWordNearTheLimit(plain, c.below);
    const Outcome fromUtf8 = CountWithWordNearTheLimit(utf8, c.below);
    EXPECT_EQ(fromPlain.contents, fromUtf8.contents) << c.name;
    const std::size_t cut = fromUtf8.message.find(utf8);
    std::string expected = fromUtf8.message;
    if (cut != std::string::npos) {
      expected.replace(cut, utf8.size(), plain);
    }
    EXPECT_EQ(fromPlain.message, expected) << c.name;
    EXPECT_EQ(fromPlain.message.empty(), c.below > c.tokens / c.every) << c.name;
  }
}

}  // namespace
}  // namespace termsift
