// File names listed in a file, one a line, stand for the same names on the command line: tidied
// alike, and as many as a command line could never take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/clirunner.h"
#include "tests/support/tempdir.h"

namespace {

using termsift::testing::Outcome;
using termsift::testing::RunCliIn;

// Each test gets a directory of its own with these three texts, and names in the tests are
// relative to it. The name gone.txt is listed but not written, so that a missing input is part of
// the run.
class FileListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("ref.txt", "the house the wall of the house and a door\nthe end\n");
    dir_.Write("more.txt", "the door of the house\n");
    dir_.Write("exp.txt", "house house door the door\n");
  }
  termsift::testing::TempDir dir_;
};

TEST_F(FileListsTest, AListFileStandsForTheNamesItHolds) {
  const Outcome direct = RunCliIn(
      dir_, {"--reference", "ref.txt", "gone.txt", "more.txt", "--explore", "exp.txt", "--all"});
  ASSERT_EQ(direct.status, 0) << direct.err;
  // CR LF and LF, an empty line, a name without ".txt" and a missing file, as a memo holds them.
  dir_.Write("refs.lst", "\xEF\xBB\xBFref.txt\r\n\r\ngone.txt\nmore\n");
  // The one name has no line end after it and must count all the same.
  dir_.Write("exps.lst", "exp.txt");
  // The "-" given as a list takes the names from standard input, which the last argument fills
  // from exps.lst.
  const Outcome listed = RunCliIn(
      dir_, {"--reference-list", "refs.lst", "--explore-list", "-", "--all"}, "", "exps.lst");
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, direct.out);
  EXPECT_EQ(listed.err, direct.err);
  const Outcome mixed = RunCliIn(dir_, {"--reference", "ref.txt", "--reference-list", "refs.lst",
                                        "--explore", "exp.txt", "--all"});
  EXPECT_EQ(mixed.status, 0) << mixed.err;
  EXPECT_NE(mixed.out, direct.out);  // ref.txt counts twice
}

TEST_F(FileListsTest, CountTakesMoreNamesThanACommandLineCan) {
  std::string names;
  for (int i = 0; i < 100000; ++i) names += "more.txt\n";
  dir_.Write("names.lst", names);
  const Outcome counted = RunCliIn(dir_, {"count", "--files-from", "names.lst"});
  EXPECT_EQ(counted.status, 0) << counted.err;
  // more.txt holds "the" twice and three other words once, so 100000 listings give 200000 and
  // 100000: a name listed again is counted again. The equal counts stand in the order the words
  // come in the text.
  EXPECT_EQ(counted.out,
            "\xEF\xBB\xBFthe\t200000\r\ndoor\t100000\r\nof\t100000\r\nhouse\t100000\r\n");
}

TEST_F(FileListsTest, AListThatCannotBeReadIsAnError) {
  // The byte E9 would open a three-byte UTF-8 sequence, which "." cannot continue.
  dir_.Write("bad.lst", "ref.txt\nmore\xE9.txt\n");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  // Status 1 is for a list that cannot be read, 2 for a wrong command line. A list is an input
  // like the texts: it uses up standard input when read from "-", and the output may not overwrite
  // it.
  const std::vector<Case> cases = {
      {{"count", "--files-from", "bad.lst"},
       1,
       "Cannot read the list of files \"bad.lst\". Line 2 is not valid UTF-8.\n"},
      {{"--reference-list", "none.lst", "--explore", "exp.txt"},
       1,
       "Cannot open file \"none.lst\". No such file or directory\n"},
      {{"count", "--files-from", "-", "-"},
       2,
       "termsift-cli: standard input ('-') can be listed only once\n"},
      {{"count", "--files-from", "ref.txt", "--output", "ref.txt"},
       2,
       "termsift-cli: --output names 'ref.txt', which is also an input\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = RunCliIn(dir_, c.arguments);
    EXPECT_EQ(outcome.status, c.status) << c.message;
    EXPECT_TRUE(outcome.err.starts_with(c.message)) << outcome.err;
  }
}

}  // namespace
