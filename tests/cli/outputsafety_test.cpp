// Runs the built termsift-cli against failing, shared and killed outputs: nothing written may be
// lost or cut in the middle of a row without the program saying so. The stress tests run a few
// rounds; TERMSIFT_STRESS_ROUNDS asks for more.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/clirunner.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using termsift::testing::Outcome;

int StressRounds(int usual) {
  const char* rounds = std::getenv("TERMSIFT_STRESS_ROUNDS");
  return rounds != nullptr ? std::max(1, std::atoi(rounds)) : usual;
}

class OutputSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.WriteWords("reference.txt", {{"house", 100}, {"wall", 100}, {"filler", 800}});
    for (int i = 0; i < kFiles; ++i) {
      explored_.push_back("e" + std::to_string(i) + ".txt");
      dir_.WriteWords(explored_.back(), {{"house", 20 + i % 15}, {"wall", i % 30}, {"filler", 80}});
    }
  }

  // The batch run over every explored file into `output`, as a shell command.
  std::string BatchCommand(const std::string& output) const {
    std::string command = "'" TERMSIFT_CLI_PATH "' --batch --contains --reference reference.txt";
    command += " --output " + output + " --explore";
    for (const std::string& name : explored_) command += " " + name;
    return command;
  }

  // Runs `command` in the directory with a neutral locale; returns its exit status.
  int Shell(const std::string& command) const {
    const std::string line =
        "cd '" + dir_.path().string() + "' && export LC_ALL=C && { " + command + "; }";
    const int raw = std::system(line.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_.path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // Whether `part` is the whole batch file `full` or its first blocks, every one whole.
  static bool IsWholeBlocks(const std::string& part, const std::string& full) {
    if (part.size() > full.size() || full.compare(0, part.size(), part) != 0) return false;
    return part.size() == full.size() || full.compare(part.size(), 2, "\r\n") == 0;
  }

  static constexpr int kFiles = 120;
  termsift::testing::TempDir dir_;
  std::vector<std::string> explored_;
};

TEST_F(OutputSafetyTest, AFullDeviceIsAWriteErrorOfEveryCommand) {
  const std::string expected = "Cannot write to standard output. No space left on device\n";
  const std::string run = "'" TERMSIFT_CLI_PATH "' --reference reference.txt --explore e1.txt";
  for (const std::string& command :
       {run + " >/dev/full 2>err.txt",
        std::string("'" TERMSIFT_CLI_PATH "' count reference.txt >/dev/full 2>err.txt"),
        std::string("'" TERMSIFT_CLI_PATH
                    "' concordance house reference.txt >/dev/full 2>err.txt")}) {
    EXPECT_EQ(Shell(command), 1) << command;
    EXPECT_EQ(dir_.Read("err.txt"), expected) << command;
  }
  EXPECT_EQ(Shell(run + " --output /dev/full 2>err.txt"), 1);
  EXPECT_EQ(dir_.Read("err.txt"), "Cannot write file \"/dev/full\". No space left on device\n");
}

// The first block fits below the limit, a later one does not: the run stops with the message,
// and the file keeps every block before the one that did not fit, whole.
TEST_F(OutputSafetyTest, AFileSizeLimitCutsTheBatchFileBackToItsWholeBlocks) {
  ASSERT_EQ(Shell(BatchCommand("full.txt") + " 2>/dev/null"), 0);
  const std::string full = dir_.Read("full.txt");
  ASSERT_GT(full.size(), 2048U);
  EXPECT_EQ(Shell("ulimit -f 2; " + BatchCommand("cut.txt") + " 2>err.txt"), 1);
  EXPECT_EQ(dir_.Read("err.txt"),
            "Cannot write file \"" + dir_.Path("cut.txt") + "\". File too large\n");
  const std::string cut = dir_.Read("cut.txt");
  EXPECT_GT(cut.size(), 0U);
  EXPECT_TRUE(IsWholeBlocks(cut, full)) << cut.size();
}

// Two batch runs into one file at once: one writes it whole, the other stops at once with a
// message naming the file (or, when the first was done before the second began, both write it
// whole in turn). Never an interleaved file.
TEST_F(OutputSafetyTest, TwoBatchRunsIntoOneFileNeverMixTheirBlocks) {
  ASSERT_EQ(Shell(BatchCommand("full.txt") + " 2>/dev/null"), 0);
  const std::string full = dir_.Read("full.txt");
  const std::string refused =
      "Cannot create file \"" + dir_.Path("out.txt") + "\". Another run is writing it.\n";
  int refusals = 0;
  for (int round = 0; round < StressRounds(4); ++round) {
    const std::string one = BatchCommand("out.txt") + " 2>err1.txt; echo $? >status1.txt";
    const std::string two = BatchCommand("out.txt") + " 2>err2.txt; echo $? >status2.txt";
    Shell("(" + one + ") & (" + two + ") & wait");
    EXPECT_TRUE(dir_.Read("out.txt") == full) << "round " << round;
    for (const char* n : {"1", "2"}) {
      const std::string status = dir_.Read(std::string("status") + n + ".txt");
      const std::string err = dir_.Read(std::string("err") + n + ".txt");
      if (status == "1\n") {
        EXPECT_EQ(err, refused) << "round " << round;
        ++refusals;
      } else {
        EXPECT_EQ(status, "0\n") << "round " << round << ": " << err;
      }
    }
  }
  EXPECT_LE(refusals, StressRounds(4));
}

// SIGKILL at random moments of a batch run: no temporary file is left, and the file is either
// the old one or holds whole blocks, with perhaps one cut block at its end that lacks its last
// line end or, if cut at a line end, is the last one.
TEST_F(OutputSafetyTest, AKilledBatchRunLeavesNoTemporaryFileAndWholeRows) {
  ASSERT_EQ(Shell(BatchCommand("full.txt") + " 2>/dev/null"), 0);
  const std::string full = dir_.Read("full.txt");
  for (int round = 0; round < StressRounds(6); ++round) {
    dir_.Write("out.txt", "old");
    const int delayMs = 5 + (round * 37) % 120;
    Shell(BatchCommand("out.txt") + " 2>/dev/null & sleep 0." +
          std::string(delayMs < 100 ? "0" : "") + std::to_string(delayMs) +
          "; kill -9 $! 2>/dev/null; wait");
    const std::string out = dir_.Read("out.txt");
    for (const std::string& name : Entries()) {
      EXPECT_FALSE(name.starts_with(".ts")) << "round " << round << ": " << name;
    }
    if (out == "old") continue;
    ASSERT_TRUE(full.starts_with(out)) << "round " << round;
    // What a reader can rely on: every row that ends with its line end is whole.
    const std::size_t lastLineEnd = out.rfind("\r\n");
    ASSERT_NE(lastLineEnd, std::string::npos);
    EXPECT_EQ(full.compare(0, lastLineEnd + 2, out, 0, lastLineEnd + 2), 0);
  }
}

TEST_F(OutputSafetyTest, AnOutputThatIsAnotherOutputOrAnInputIsAUsageError) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--batch", "--reference", "reference.txt", "--explore", "e1.txt", "--output", "k.txt",
        "--summary", "./k.txt"},
       "termsift-cli: --output and --summary name the same file './k.txt'\n"},
      {{"--reference", "reference.txt", "--explore", "e1.txt", "--output", "reference.txt"},
       "termsift-cli: --output names 'reference.txt', which is also an input\n"},
      {{"--reference", "reference", "--explore", "e1.txt", "--output", "reference.txt"},
       "termsift-cli: --output names 'reference.txt', which is also an input\n"},
      {{"count", "reference.txt", "e1.txt", "--output", "e1.txt"},
       "termsift-cli: --output names 'e1.txt', which is also an input\n"},
      {{"--reference", "toreference.txt", "--explore", "e1.txt", "--output", "reference.txt"},
       "termsift-cli: --output names 'reference.txt', which is also an input\n"},
      {{"--reference", "reference", "--explore", "e1.txt", "--output", "toreference.txt"},
       "termsift-cli: --output names 'toreference.txt', which is also an input\n"},
      // Beside a folder "corpus", the name "corpus" reads corpus.txt.
      {{"--reference", "corpus", "--explore", "e1.txt", "--output", "corpus.txt"},
       "termsift-cli: --output names 'corpus.txt', which is also an input\n"},
  };
  fs::create_symlink("reference.txt", dir_.path() / "toreference.txt");
  fs::create_directory(dir_.path() / "corpus");
  dir_.WriteWords("corpus.txt", {{"house", 50}, {"filler", 500}});
  const std::string reference = dir_.Read("reference.txt");
  const std::string corpus = dir_.Read("corpus.txt");
  for (const Case& c : cases) {
    const Outcome outcome = termsift::testing::RunCliIn(dir_, c.arguments);
    EXPECT_EQ(outcome.status, 2) << c.message;
    EXPECT_TRUE(outcome.err.starts_with(c.message)) << outcome.err;
  }
  EXPECT_EQ(dir_.Read("reference.txt"), reference);
  EXPECT_EQ(dir_.Read("corpus.txt"), corpus);
  EXPECT_EQ(dir_.Read("e1.txt").substr(0, 5), "house");
  EXPECT_FALSE(fs::exists(dir_.path() / "k.txt"));
}

// An output that cannot be created is told before any input is read: nothing is said of the
// inputs, the missing one included.
TEST_F(OutputSafetyTest, AnOutputThatCannotBeCreatedIsToldBeforeCounting) {
  const Outcome outcome = termsift::testing::RunCliIn(
      dir_, {"count", "reference.txt", "gone.txt", "--output", "missing/list.txt"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "Cannot create file \"missing/list.txt\". No such file or directory\n");
}

// Memory that runs out (a limit on the address space) is told with the step and the file being
// read, in count, a run and a batch alike.
TEST_F(OutputSafetyTest, MemoryThatRunsOutIsToldWithTheStepAndTheFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more memory than the limit allows";
#else
  std::string lines;
  for (int i = 0; i < 2000000; ++i) lines += "word" + std::to_string(i) + "\n";
  dir_.Write("lines.txt", lines);
  // 40 MB of address space for the counting, besides about 36 MB for the program's libraries
  // (ICU's data among them): enough to start and count a small file on one thread, far too
  // little for the table of two million word types.
  const std::string cli = "ulimit -v 76000; '" TERMSIFT_CLI_PATH "' ";
  const struct {
    std::string command;
    std::string step;
  } cases[] = {
      {"count --format 2 lines.txt", "Counting the files"},
      {"--reference lines.txt --reference-format 2 --explore e1.txt",
       "Counting the reference corpus"},
      {"--batch --reference e1.txt --explore lines.txt --explore-format 2 --output b.txt",
       "Counting the texts to explore"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shell(cli + c.command + " >/dev/null 2>err.txt"), 1) << c.command;
    EXPECT_EQ(dir_.Read("err.txt"), "Cannot allocate memory. " + c.step + ", file \"lines.txt\".\n")
        << c.command;
  }
#endif
}

TEST_F(OutputSafetyTest, AUsageErrorOfCountShowsTheUsageOfCount) {
  const Outcome outcome = termsift::testing::RunCliIn(dir_, {"count", "--sort", "word", "a"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.err,
            "termsift-cli: --sort takes only 'count', not 'word'\n"
            "Usage: termsift-cli count [--format N] [--encoding NAME] [--ignore-case] [--sort "
            "count] [--output LIST] [--files-from NAMES] FILE...\n"
            "Try 'termsift-cli count --help'.\n");
}

}  // namespace
