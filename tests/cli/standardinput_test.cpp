// "-" in a file list reads standard input, plain or compressed, once per command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/cli/clirunner.h"
#include "tests/support/tempdir.h"

namespace {

using termsift::testing::Outcome;
using termsift::testing::RunCliIn;

// The last argument of RunCliIn names the file in dir_ that becomes standard input, so the same
// text can be read by name and through "-".
class StandardInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("ref.txt", "the house the wall of the house and a door\nthe end\n");
    dir_.Write("exp.txt", "house house door the door\n");
  }
  termsift::testing::TempDir dir_;
};

TEST_F(StandardInputTest, CountsStandardInputAsTheFileItCarries) {
  // Needs gzip where the shell can find it. A failure ends the test here, before a bad ref.gz
  // could pass for a wrong count.
  ASSERT_EQ(std::system(
                ("gzip -c '" + dir_.Path("ref.txt") + "' > '" + dir_.Path("ref.gz") + "'").c_str()),
            0);
  const Outcome direct = RunCliIn(dir_, {"count", "ref.txt"});
  ASSERT_EQ(direct.status, 0) << direct.err;
  // The program is given no file name to go by, so the gzip form has to be recognized from its
  // bytes.
  for (const std::string input : {"ref.txt", "ref.gz"}) {
    const Outcome piped = RunCliIn(dir_, {"count", "-"}, "", input);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, direct.out) << input;
  }
}

TEST_F(StandardInputTest, ARunTakesEitherListFromStandardInput) {
  const Outcome direct =
      RunCliIn(dir_, {"--reference", "ref.txt", "--explore", "exp.txt", "--all"});
  ASSERT_EQ(direct.status, 0) << direct.err;
  EXPECT_EQ(
      RunCliIn(dir_, {"--reference", "-", "--explore", "exp.txt", "--all"}, "", "ref.txt").out,
      direct.out);
  EXPECT_EQ(
      RunCliIn(dir_, {"--reference", "ref.txt", "--explore", "-", "--all"}, "", "exp.txt").out,
      direct.out);
}

TEST_F(StandardInputTest, ASecondReaderOfStandardInputIsAUsageError) {
  // Two "-" are refused within one list, even with a file between them, and also when spread over
  // the two lists.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"count", "-", "ref.txt", "-"},
        std::vector<std::string>{"--reference", "-", "--explore", "-"}}) {
    const Outcome outcome = RunCliIn(dir_, arguments, "", "ref.txt");
    EXPECT_EQ(outcome.status, 2);
    // Just the first line is compared, because the usage text comes after it.
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')),
              "termsift-cli: standard input ('-') can be listed only once");
  }
}

}  // namespace
