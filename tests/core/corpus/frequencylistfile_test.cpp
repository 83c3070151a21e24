/*
 * Checks the bytes WriteFrequencyList produces for a WordTable and the word types it refuses. The
 * tests fill a table through AddCount, write it to a string stream or a file in a temporary
 * directory, and compare the output or the error text exactly.
 */
#include "core/corpus/formats/frequencylistfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "core/common/error.h"
#include "tests/support/tempdir.h"

namespace termsift {
namespace {

TEST(WriteFrequencyListTest, WritesWordTabCountRowsToAFileAndToAStream) {
  WordTable table;
  table.AddCount(u"\u0159e\u010D", 2);
  table.AddCount(u"b", 3);
  // A byte-order mark opens the list, and the rows keep the order of entry. The literal is split
  // before the e because a hex escape takes in every hex digit after it, so \x99e would be one
  // value too large for a char.
  const std::string bytes =
      "\xEF\xBB\xBF"
      "\xC5\x99"
      "e\xC4\x8D\t2\r\nb\t3\r\n";
  std::ostringstream stream;
  WriteFrequencyList(table, false, stream);
  EXPECT_EQ(stream.str(), bytes);
  const testing::TempDir dir;
  WriteFrequencyList(table, false, dir.path() / "list.txt");
  EXPECT_EQ(dir.Read("list.txt"), bytes);
}

// No line of the list could give such a word back, so nothing is written at all.
TEST(WriteFrequencyListTest, RefusesAWordTypeWithTabCrOrLf) {
  struct Case {
    std::u16string word;
    std::string shown;
  };
  // The last word has its TAB at index 100, so the message shows 80 letters and an ellipsis and
  // never reaches the TAB.
  const Case cases[] = {{u"a\tb", "a<TAB>b"},
                        {u"a\rb", "a<CR>b"},
                        {u"a\nb", "a<LF>b"},
                        {std::u16string(100, u'a') + u"\tb", std::string(80, 'a') + "\u2026"}};
  for (const Case& c : cases) {
    WordTable table;
    // The valid word comes first: a check made row by row would already have written it when the
    // bad word turned up.
    table.AddCount(u"plain", 1);
    table.AddCount(c.word, 1);
    std::ostringstream stream;
    try {
      WriteFrequencyList(table, false, stream);
      ADD_FAILURE() << c.shown;
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()),
                "The word type \"" + c.shown +
                    "\" holds a TAB, CR or LF and cannot be written to a frequency list.");
    }
    EXPECT_EQ(stream.str(), "") << c.shown;
    const testing::TempDir dir;
    EXPECT_THROW(WriteFrequencyList(table, false, dir.path() / "list.txt"), Error) << c.shown;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "list.txt")) << c.shown;
  }
}

// A line without a word type is passed over when read, so the list holds none.
TEST(WriteFrequencyListTest, RefusesTheEmptyWordType) {
  WordTable table;
  table.AddCount(u"plain", 1);
  table.AddCount(u"", 1);
  std::ostringstream stream;
  try {
    WriteFrequencyList(table, false, stream);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()),
              "The empty word type cannot be written to a frequency list.");
  }
  EXPECT_EQ(stream.str(), "");
}

}  // namespace
}  // namespace termsift
