/*
 * Checks how ParseArguments turns an argument list into settings, without starting the program.
 * The first tests read the fields of the result; the later ones expect a UsageError and compare
 * its text, which the user gets to see. Values such as the confidence level stay text at this
 * stage, while formats, encodings and the separator are checked at once.
 */
#include "cli/cliarguments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace termsift::cli {
namespace {

using ::testing::ElementsAre;

// Gives only the two required lists, so every other field shows its default. Output and separator
// are optional values and stay unset, which keeps "not given" apart from any given value.
TEST(CliArgumentsTest, DefaultsAreThoseOfTheWindow) {
  const CliArguments a = ParseArguments({"--reference", "r.txt", "--explore", "e.txt"});
  EXPECT_THAT(a.settings.referenceFiles, ElementsAre("r.txt"));
  EXPECT_THAT(a.settings.exploredFiles, ElementsAre("e.txt"));
  EXPECT_EQ(a.settings.referenceFormat, 0);
  EXPECT_EQ(a.settings.exploredFormat, 0);
  EXPECT_EQ(a.settings.referenceEncoding, "auto");
  EXPECT_EQ(a.settings.exploredEncoding, "auto");
  EXPECT_EQ(a.settings.confidenceLevel, "95");
  EXPECT_TRUE(a.settings.positiveOnly);
  EXPECT_FALSE(a.settings.referenceContainsExplored);
  EXPECT_TRUE(a.settings.caseSensitive);
  EXPECT_FALSE(a.settings.batchMode);
  EXPECT_FALSE(a.output.has_value());
  EXPECT_FALSE(a.decimalSeparator.has_value());
  EXPECT_FALSE(a.help);
}

TEST(CliArgumentsTest, ReadsEveryOption) {
  // A list runs until the next option and may hold empty entries. --reference comes twice, and the
  // second list is added to the first. --level takes the next argument whatever it looks like, so
  // "--99,5" is its value and not an unknown option.
  const CliArguments a = ParseArguments({"--explore",
                                         "a",
                                         "",
                                         "b.txt",
                                         "--all",
                                         "--reference",
                                         "r1",
                                         "--contains",
                                         "--reference",
                                         "r2",
                                         "--reference-format",
                                         "5",
                                         "--explore-format",
                                         "3",
                                         "--reference-encoding",
                                         "KOI8-R",
                                         "--explore-encoding",
                                         "utf-16le",
                                         "--level",
                                         "--99,5",
                                         "--ignore-case",
                                         "--batch",
                                         "--output",
                                         "out/k.txt",
                                         "--decimal-separator",
                                         "\xC2\xB7"});
  EXPECT_THAT(a.settings.exploredFiles, ElementsAre("a", "", "b.txt"));
  EXPECT_THAT(a.settings.referenceFiles, ElementsAre("r1", "r2"));
  EXPECT_EQ(a.settings.referenceFormat, 5);
  EXPECT_EQ(a.settings.exploredFormat, 3);
  EXPECT_EQ(a.settings.referenceEncoding, "KOI8-R");
  EXPECT_EQ(a.settings.exploredEncoding, "utf-16le");
  // Kept exactly as typed: whether it is a number is not decided here.
  EXPECT_EQ(a.settings.confidenceLevel, "--99,5");
  EXPECT_FALSE(a.settings.positiveOnly);
  EXPECT_TRUE(a.settings.referenceContainsExplored);
  EXPECT_FALSE(a.settings.caseSensitive);
  EXPECT_TRUE(a.settings.batchMode);
  EXPECT_EQ(a.output, "out/k.txt");
  // Two UTF-8 bytes in the argument, but one character and one UTF-16 code unit in the result.
  EXPECT_EQ(a.decimalSeparator, u'\u00B7');
}

TEST(CliArgumentsTest, HelpAndVersionNeedNoLists) {
  // Either option alone is enough; the check for missing lists must not get in its way.
  EXPECT_TRUE(ParseArguments({"--help"}).help);
  EXPECT_TRUE(ParseArguments({"--version"}).version);
  EXPECT_FALSE(ParseArguments({"--reference", "r.txt", "--explore", "e.txt"}).version);
}

// An argument list that must be refused, with the exact text of the error.
struct BadCase {
  std::vector<std::string> arguments;
  const char* message;
};

TEST(CliArgumentsTest, RefusesWhatItCannotUnderstand) {
  // Most of these lists are incomplete too, so they also fix which error comes first: "--level"
  // alone is told about its value, not about the missing lists. "00" shows that a format is a
  // single digit, and an absent encoding is told apart from an empty one. Bytes that are not valid
  // UTF-8 and line feeds appear escaped in the message.
  const BadCase cases[] = {
      {{}, "--reference and --explore are needed"},
      {{"--explore", "e.txt"}, "--reference is needed"},
      {{"--reference", "r.txt", "--all"}, "--explore is needed"},
      {{"r.txt"}, "unexpected argument 'r.txt'"},
      {{"--all", "r.txt"}, "unexpected argument 'r.txt'"},
      {{"--reference", "--explore", "e"}, "--reference needs at least one FILE"},
      {{"--explore"}, "--explore needs at least one FILE"},
      {{"--level"}, "--level needs a value"},
      {{"--output", ""}, "--output needs a file name"},
      {{"--reference-format", "6"}, "--reference-format needs a format from 0 to 5, not '6'"},
      {{"--explore-format", "-1"}, "--explore-format needs a format from 0 to 5, not '-1'"},
      {{"--explore-format", "00"}, "--explore-format needs a format from 0 to 5, not '00'"},
      {{"--reference-encoding", "cp-nonsense"},
       "--reference-encoding names an encoding that is not known: 'cp-nonsense'"},
      {{"--explore-encoding", ""}, "--explore-encoding names an encoding that is not known: ''"},
      {{"--explore-encoding"}, "--explore-encoding needs a value"},
      {{"--decimal-separator", ",,"}, "--decimal-separator needs one character, not ',,'"},
      {{"--decimal-separator", ""}, "--decimal-separator needs one character, not ''"},
      {{"--decimal-separator", "\xFF"}, "--decimal-separator needs one character, not '\\xFF'"},
      {{"--reference", "r", "--x"}, "unknown option '--x'"},
      {{"--reference", "r", "--x\n"}, "unknown option '--x\\n'"},
      {{"--Reference", "r"}, "unknown option '--Reference'"},
  };
  for (const BadCase& c : cases) {
    try {
      ParseArguments(c.arguments);
      // Reached only when nothing was thrown. It records a failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << c.message << ": accepted";
    } catch (const UsageError& error) {
      // Compares the characters; EXPECT_EQ would compare the two pointers.
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(CliArgumentsTest, RefusesSeparatorsThatWouldMakeNumbersUnreadable) {
  // The last three are control characters as well: U+0001, U+007F and U+0085, the last one two
  // bytes long in UTF-8.
  for (const char* separator :
       {"0", "5", "9", "+", "-", "E", "e", " ", "\t", "\r", "\n", "\x01", "\x7F", "\xC2\x85"}) {
    try {
      // Both lists are given, so that the separator is the only reason left for an error.
      ParseArguments({"--decimal-separator", separator, "--reference", "r", "--explore", "e"});
      ADD_FAILURE() << separator << ": accepted";
    } catch (const UsageError& error) {
      // Only the beginning is compared, because the message goes on with the separator itself.
      EXPECT_THAT(error.what(),
                  ::testing::StartsWith("--decimal-separator cannot be a digit, a sign, E, e, a "
                                        "space or a control character, not '"));
    }
  }
  // One character may take more than one byte: U+00B7 and U+066B, the Arabic decimal separator,
  // are accepted like the ASCII ones.
  for (const char* separator : {",", ".", "\xC2\xB7", "'", "/", "\xD9\xAB"}) {
    EXPECT_NO_THROW(
        ParseArguments({"--decimal-separator", separator, "--reference", "r", "--explore", "e"}))
        << separator;
  }
}

}  // namespace
}  // namespace termsift::cli
