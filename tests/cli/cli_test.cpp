// Runs the built termsift-cli as a user would and checks its output, messages and exit status.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/clirunner.h"
#include "tests/cli/terminalrunner.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Pins down which bytes the program sends to standard output, which messages go to standard error
// and which status ends a run. Each test gets its own fixture, whose SetUp writes a reference
// corpus and a small text with known counts, so that expected scores can be worked out by hand.
// Run starts the program there through a shell, while RunCliOnTerminal serves the tests of the
// progress line. Status 0 stands for success, 1 for a run that failed or had nothing to report, 2
// for arguments that were not understood.
const std::string kBom = "\xEF\xBB\xBF";
const std::string kHouseLine = "house\t1.17647058823529";
// Follows the message of a usage error on standard error, so those tests compare the message and
// this text together.
const std::string kUsage =
    "Usage: termsift-cli --reference FILE... --explore FILE... [options]\n"
    "Try 'termsift-cli --help'.\n";
// An ordinary run tells this on standard error; a batch run writes it into the block of the file
// concerned.
const std::string kNoData = "No data to process. Perhaps the input is in unexpected formating.";

using termsift::testing::Outcome;

class CliTest : public ::testing::Test {
 protected:
  // The tests rely on these exact counts, for scores as well as for the file sizes in the progress
  // line; a change here changes both.
  void SetUp() override {
    // Reference: 1000 tokens. A sample of 100 with "house" 20 times scores 20/17 for it.
    WriteWords("reference.txt", {{"house", 100}, {"filler", 900}});
    WriteWords("a.txt", {{"house", 20}, {"filler", 80}});
  }
  std::string Path(const std::string& name) const { return dir_.Path(name); }
  void WriteWords(const std::string& name,
                  const std::vector<std::pair<std::string, int>>& counts) const {
    dir_.WriteWords(name, counts);
  }
  std::string Read(const std::string& name) const { return dir_.Read(name); }

  // Runs the program in the temporary directory with a neutral locale.
  Outcome Run(const std::vector<std::string>& arguments, const std::string& pipe = "") const {
    // The shell command puts each argument between single quotes, so an argument may hold spaces
    // or a line feed but no single quote.
    return termsift::testing::RunCliIn(dir_, arguments, pipe);
  }

  termsift::testing::TempDir dir_;
};

TEST_F(CliTest, HelpDescribesTheOptions) {
  const Outcome o = Run({"--help"});
  EXPECT_EQ(o.status, 0);
  EXPECT_THAT(o.out, StartsWith("Usage: termsift-cli --reference FILE... --explore FILE..."));
  for (const char* option :
       {"--reference-format", "--explore-format", "--level", "--all", "--contains", "--ignore-case",
        "--batch", "--output", "--decimal-separator"}) {
    EXPECT_THAT(o.out, HasSubstr(option));
  }
  EXPECT_THAT(o.out, HasSubstr("anything else as Windows-1252"));
}

TEST_F(CliTest, VersionNamesTheProgramAndItsVersion) {
  const Outcome o = Run({"--version"});
  EXPECT_EQ(o.status, 0);
  // TERMSIFT_VERSION has to be a string literal, since it is joined to its neighbours at compile
  // time.
  EXPECT_EQ(o.out, "termsift-cli " TERMSIFT_VERSION "\n");
  EXPECT_EQ(o.err, "");
}

TEST_F(CliTest, AUsageErrorExitsWith2) {
  // --explore is missing here as well, yet the message is about the format: a bad value is
  // reported before a missing list.
  const Outcome o = Run({"--reference", "reference.txt", "--explore-format", "9"});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "termsift-cli: --explore-format needs a format from 0 to 5, not '9'\n" + kUsage);
  EXPECT_EQ(o.out, "");
}

TEST_F(CliTest, AMissingListIsAUsageError) {
  const Outcome o = Run({"--reference", "reference.txt", "--batch"});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "termsift-cli: --explore is needed\n" + kUsage);
  // A usage error must end the program before a batch run creates its default output file.
  EXPECT_FALSE(fs::exists(dir_.path() / "BatchKeywordsOutput.txt"));
}

TEST_F(CliTest, AnUnfitSeparatorIsAUsageError) {
  for (const char* separator : {"1", "E", "\t", "\n"}) {
    const Outcome o = Run(
        {"--reference", "reference.txt", "--explore", "a.txt", "--decimal-separator", separator});
    EXPECT_EQ(o.status, 2) << separator;
    EXPECT_THAT(o.err, StartsWith("termsift-cli: --decimal-separator cannot be")) << separator;
    EXPECT_EQ(o.out, "");
  }
}

TEST_F(CliTest, WritesTheSortedResultFileToStandardOutput) {
  // The entry "a" has no extension and is read as a.txt. --all brings in filler, which is not a
  // positive keyword and would otherwise be left out.
  const Outcome o = Run({"--reference", "reference.txt", "--explore", "a", "--all", "--contains"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_THAT(o.out, StartsWith(kBom + "1000\r\n100\r\nType\t"));
  // Largest MR first: house (20/17) before filler (below its lower limit).
  const std::size_t house = o.out.find("\r\nhouse\t1.17647058823529\t80\t20\t4\t17\r\n");
  const std::size_t filler = o.out.find("\r\nfiller\t0.");
  EXPECT_NE(house, std::string::npos);
  EXPECT_NE(filler, std::string::npos);
  EXPECT_LT(house, filler);
  EXPECT_TRUE(o.out.ends_with("\r\n"));
}

TEST_F(CliTest, WritesTheSameBytesToANamedFile) {
  const Outcome toStdout = Run({"--reference", "reference.txt", "--explore", "a.txt"});
  const Outcome toFile =
      Run({"--reference", "reference.txt", "--explore", "a.txt", "--output", "k.tsv"});
  EXPECT_EQ(toFile.status, 0);
  EXPECT_EQ(toFile.out, "");
  // Compares the raw bytes, so the byte-order mark and the CR LF line ends must be in the file
  // too.
  EXPECT_EQ(Read("k.tsv"), toStdout.out);
}

TEST_F(CliTest, BatchWritesTheBatchFileInTheCurrentDirectory) {
  // Three entries, one of each kind: a file with a keyword, an empty entry and a missing file. One
  // file with keywords is enough for status 0.
  const Outcome o = Run(
      {"--reference", "reference.txt", "--explore", "a", "", "gone.txt", "--contains", "--batch"});
  EXPECT_EQ(o.status, 0);
  // The empty entry gets no message here, though it has its block in the output.
  EXPECT_EQ(o.err, "Passed over \"gone.txt\": no such file\nDone!\n");
  EXPECT_EQ(o.out, "");
  // Each block is a blank line, the entry's name and its results or the no-data text. For the
  // empty entry the name line is blank as well, hence the three line ends in a row after the house
  // line.
  EXPECT_EQ(Read("BatchKeywordsOutput.txt"), kBom + "\r\na.txt\r\n" + kHouseLine + "\r\n\r\n\r\n" +
                                                 kNoData + "\r\n\r\ngone.txt\r\n" + kNoData +
                                                 "\r\n");
}

TEST_F(CliTest, BatchWritesToTheNamedOutput) {
  fs::create_directory(dir_.path() / "out");
  const Outcome o = Run({"--batch", "--contains", "--decimal-separator", ",", "--output",
                         "out/keywords.txt", "--reference", "reference.txt", "--explore", "a.txt"});
  EXPECT_EQ(o.status, 0);
  // The chosen separator also applies to the scores in the batch file: 1,176... instead of
  // 1.176...
  EXPECT_EQ(Read("out/keywords.txt"), kBom + "\r\na.txt\r\nhouse\t1,17647058823529\r\n");
  // A named output replaces the default file, which may turn up neither beside it nor in the
  // current directory.
  EXPECT_FALSE(fs::exists(dir_.path() / "out" / "BatchKeywordsOutput.txt"));
  EXPECT_FALSE(fs::exists(dir_.path() / "BatchKeywordsOutput.txt"));
}

TEST_F(CliTest, ReadsTheLevelWithTheChosenSeparator) {
  const Outcome comma = Run({"--reference", "reference.txt", "--explore", "a.txt", "--level",
                             "99,5", "--decimal-separator", ","});
  EXPECT_EQ(comma.status, 0);
  EXPECT_EQ(comma.err, "");
  // Without the option the separator is a point, so "99,5" is no number. The run tells what it
  // uses instead and still ends with 0.
  const Outcome point =
      Run({"--reference", "reference.txt", "--explore", "a.txt", "--level", "99,5"});
  EXPECT_EQ(point.status, 0);
  EXPECT_EQ(point.err, "Significance level must be a number. Set to 5 % instead of 99,5\n");
}

TEST_F(CliTest, IgnoreCaseFoldsTheWords) {
  // Folded, the two spellings add up to 20 in 100 tokens, the same counts as in a.txt, so the
  // house line of the sorted output comes out the same.
  WriteWords("mixed.txt", {{"House", 10}, {"house", 10}, {"filler", 80}});
  const Outcome sensitive =
      Run({"--reference", "reference.txt", "--explore", "mixed.txt", "--contains"});
  const Outcome folded = Run(
      {"--reference", "reference.txt", "--explore", "mixed.txt", "--contains", "--ignore-case"});
  // Told apart, "house" 10 times in 100 tokens is as frequent as in the reference.
  EXPECT_THAT(sensitive.out, Not(HasSubstr("\r\nhouse\t")));
  // Folding merges the spellings under the lower-case form, so the capitalised one may not head a
  // line of its own.
  EXPECT_THAT(folded.out, Not(HasSubstr("\r\nHouse\t")));
  EXPECT_THAT(folded.out, HasSubstr("\r\nhouse\t1.17647058823529\t80\t20\t4\t17\r\n"));
}

// Arguments of a run that yields no keywords, and the whole of what it must write to standard
// error.
struct FailureCase {
  std::vector<std::string> arguments;
  std::string message;
};

TEST_F(CliTest, ARunWithNothingToReportExitsWith1) {
  // 1200 tokens against the 1000 of the reference, so with --contains it cannot be a part of the
  // reference.
  WriteWords("big.txt", {{"house", 600}, {"filler", 600}});
  const FailureCase cases[] = {
      {{"--reference", "reference.txt", "--explore", "gone.txt"},
       "Passed over \"gone.txt\": no such file\n" + kNoData + "\n"},
      {{"--reference", "reference.txt", "--explore", "big.txt", "--contains"},
       "The text to explore is larger than the reference corpus.\n"},
      {{"--reference", "reference.txt", "--explore", "gone.txt", "big.txt", "--batch",
        "--contains"},
       "Passed over \"gone.txt\": no such file\nDone!\nNo file to explore got keywords.\n"},
  };
  for (const FailureCase& c : cases) {
    const Outcome o = Run(c.arguments);
    EXPECT_EQ(o.status, 1) << c.message;
    // The batch case has both "Done!" and the closing message: the batch ran to its end, but
    // neither of its files got keywords.
    EXPECT_EQ(o.err, c.message);
    EXPECT_EQ(o.out, "");
  }
}

TEST_F(CliTest, SaysWhichEntriesItPassedOverAndWhy) {
  fs::create_directory(dir_.path() / "folder.d");
  // Opening a FIFO for reading normally waits for a writer, and there is none here, so the program
  // has to look at the kind of file before it opens it.
  ASSERT_EQ(::mkfifo((dir_.path() / "fifo.txt").c_str(), 0600), 0);
  const Outcome o = Run({"--reference", "reference.txt", "typo.tx", "folder.d", "fifo.txt", "odd\n",
                         "--explore", "a.txt"});
  EXPECT_EQ(o.status, 0);
  // An extension is added only where there is none: "typo.tx" stays as it is, while "odd" with its
  // line feed gets ".txt". The line feed is shown escaped, which keeps each message on one line.
  EXPECT_EQ(o.err,
            "Passed over \"typo.tx\": no such file\n"
            "Passed over \"folder.d\": a directory\n"
            "Passed over \"fifo.txt\": a FIFO (named pipe), not a regular file\n"
            "Passed over \"odd\\n.txt\": no such file\n");
}

TEST_F(CliTest, SaysHowManyFrequencyListLinesHadNoValidCount) {
  std::string list;
  // The space after each number makes the count invalid, so all 8 lines are passed over. The
  // message names the first five and then "...".
  for (int i = 1; i <= 8; ++i) list += "w" + std::to_string(i) + "\t" + std::to_string(i) + " \n";
  dir_.Write("spaces.txt", list);
  dir_.Write("one.txt", "a\t5\nb\tx\nc\t7\n");
  const Outcome o = Run(
      {"--reference", "spaces.txt", "one.txt", "--reference-format", "5", "--explore", "a.txt"});
  EXPECT_EQ(o.err,
            "Passed over 8 lines without a valid count in \"spaces.txt\" (lines 1, 2, 3, 4, 5, "
            "...)\n"
            "Passed over 1 line without a valid count in \"one.txt\" (line 2)\n");
}

TEST_F(CliTest, DashAndDevStdoutWriteTheOutputToAPipe) {
  const Outcome plain = Run({"--reference", "reference.txt", "--explore", "a.txt"});
  for (const char* output : {"-", "/dev/stdout"}) {
    // The pipe puts something other than a regular file behind standard output; the bytes must be
    // those of a run without --output.
    const Outcome toPipe =
        Run({"--reference", "reference.txt", "--explore", "a.txt", "--output", output}, " | cat");
    EXPECT_EQ(toPipe.status, 0) << output;
    EXPECT_EQ(toPipe.out, plain.out) << output;
    const Outcome batch = Run({"--reference", "reference.txt", "--explore", "a.txt", "b.txt",
                               "--contains", "--batch", "--output", output},
                              " | cat");
    // b.txt was not written by SetUp, so its block holds the no-data text.
    EXPECT_EQ(batch.out,
              kBom + "\r\na.txt\r\n" + kHouseLine + "\r\n\r\nb.txt\r\n" + kNoData + "\r\n")
        << output;
  }
  // "-" stands for standard output and must not be taken as a file name.
  EXPECT_FALSE(fs::exists(dir_.path() / "-"));
}

TEST_F(CliTest, AnOutputThatCannotBeCreatedStopsTheRunBeforeCounting) {
  for (const bool batch : {false, true}) {
    // gone.txt is there to show the order: had the corpus been read first, its "Passed over" line
    // would come before the error.
    std::vector<std::string> arguments = {"--reference",  "reference.txt", "gone.txt",
                                          "--explore",    "a.txt",         "--output",
                                          "missing/k.txt"};
    if (batch) arguments.push_back("--batch");
    const Outcome o = Run(arguments);
    EXPECT_EQ(o.status, 1);
    // A batch run names the output by its full path, an ordinary run as it was given.
    EXPECT_EQ(o.err, "Cannot create file \"" + (batch ? Path("missing/k.txt") : "missing/k.txt") +
                         "\". No such file or directory\n");
  }
}

TEST_F(CliTest, ARunWithNoResultsKeepsTheOldOutputFile) {
  dir_.Write("k.txt", "old");
  const Outcome o =
      Run({"--reference", "reference.txt", "--explore", "gone.txt", "--output", "k.txt"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(Read("k.txt"), "old");
  // The directory must also be free of leftovers under a hidden name, such as a temporary file for
  // the output would have.
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
  }
}

TEST_F(CliTest, AnErrorExitsWith1WithItsMessage) {
  const Outcome o = Run({"--reference", "reference.txt", "--explore", "a.txt", "--batch",
                         "--output", "missing/folder/k.txt"});
  EXPECT_EQ(o.status, 1);
  EXPECT_THAT(o.err, HasSubstr("missing/folder/k.txt"));
  // "Done!" closes a batch that ran through, so it may not follow an error.
  EXPECT_THAT(o.err, Not(HasSubstr("Done!")));
}

}  // namespace

namespace {

// Carriage return and the escape sequence that erases to the end of the line: the next text takes
// the place of the progress line.
const std::string kRedraw = "\r\x1b[K";

TEST_F(CliTest, DrawsTheProgressLineOnlyOnATerminal) {
  const std::vector<std::string> run = {"--reference", "reference.txt", "gone.txt", "--explore",
                                        "a.txt"};
  const std::string passedOver = "Passed over \"gone.txt\": no such file";
  const Outcome terminal = termsift::testing::RunCliOnTerminal(dir_, run);
  EXPECT_EQ(terminal.status, 0);
  // 100 times "house" and 900 times "filler", each with one separator byte, make 600 + 6300 = 6900
  // bytes. The missing gone.txt adds nothing to the size, nor to the "file 1 of 1" below.
  EXPECT_THAT(terminal.err,
              HasSubstr(kRedraw + "Counting the reference corpus: 0 % (0 B of 6.9 kB)"));
  EXPECT_THAT(terminal.err,
              HasSubstr(kRedraw + "Counting the reference corpus, file 1 of 1: 100 % ("));
  EXPECT_THAT(terminal.err, HasSubstr(kRedraw + "Computing the keywords: 100 % ("));
  // A message first clears the progress line, or it would be written behind it. On the terminal
  // its line feed arrives as CR LF; in the piped run below it is a plain LF.
  EXPECT_THAT(terminal.err, HasSubstr(kRedraw + passedOver + "\r\n"));
  // Cleared at the end, so that the shell's prompt starts on a clean line.
  EXPECT_THAT(terminal.err, EndsWith(")" + kRedraw));
  EXPECT_THAT(terminal.out, StartsWith(kBom));

  const Outcome piped = Run(run);
  EXPECT_EQ(piped.err, passedOver + "\n");
  EXPECT_EQ(piped.out, terminal.out);

  std::vector<std::string> forced = run;
  forced.push_back("--progress");
  // --progress draws the line even into a file. a.txt has 20 * 6 + 80 * 7 = 680 bytes.
  EXPECT_THAT(Run(forced).err,
              HasSubstr(kRedraw + "Counting the text to explore: 0 % (0 B of 680 B)"));

  std::vector<std::string> quiet = run;
  quiet.push_back("--quiet");
  // --quiet wins over --progress, even on a terminal, and silences the "Passed over" message too.
  quiet.push_back("--progress");
  const Outcome silent = termsift::testing::RunCliOnTerminal(dir_, quiet);
  EXPECT_EQ(silent.err, "");
  EXPECT_EQ(silent.out, terminal.out);
  // Errors are still told.
  const Outcome failed = Run({"--reference", "reference.txt", "--explore", "gone.txt", "--quiet"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, kNoData + "\n");
}

TEST_F(CliTest, CountDrawsTheProgressLineOnATerminal) {
  const Outcome terminal = termsift::testing::RunCliOnTerminal(dir_, {"count", "reference.txt"});
  EXPECT_EQ(terminal.status, 0);
  EXPECT_THAT(terminal.err, HasSubstr(kRedraw + "Counting the files: 0 % (0 B of 6.9 kB)"));
  EXPECT_THAT(terminal.err, HasSubstr(kRedraw + "Counting the files, file 1 of 1: 100 % ("));
  EXPECT_THAT(terminal.err, EndsWith(kRedraw));
  // Away from a terminal, count writes no progress line unasked.
  EXPECT_EQ(Run({"count", "reference.txt"}).err, "");
}

TEST_F(CliTest, WarnsOfALowLevelBeforeCountingAndGoesOn) {
  const Outcome o =
      Run({"--reference", "reference.txt", "gone.txt", "--explore", "a.txt", "--level", "0.05"});
  EXPECT_EQ(o.status, 0);
  // Before the first file is looked at.
  EXPECT_THAT(o.err, StartsWith("Warning: The confidence level 0.05 % is below 50 %"));
  EXPECT_THAT(o.err, EndsWith("Passed over \"gone.txt\": no such file\n"));
  EXPECT_THAT(o.out, StartsWith(kBom));
}

TEST_F(CliTest, WarnsOfAFileCountedTwice) {
  // The two spellings name the same file, so comparing the arguments as text would not find it.
  const Outcome o = Run({"--reference", "reference.txt", "a.txt", "--explore", "./a.txt"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err,
            "\"./a.txt\" is both a text to explore and part of the reference corpus, so its words "
            "are counted twice. If the reference corpus contains the text to explore, check \"The "
            "reference corpus contains the text to explore\".\n");
  // With --contains the overlap is expected and is subtracted, so there is nothing to warn of.
  EXPECT_EQ(Run({"--reference", "reference.txt", "a.txt", "--explore", "a.txt", "--contains"}).err,
            "");
}

}  // namespace
