/*
 * Checks what TerminalHost writes to its stream and what it answers about the run, with a string
 * stream in place of the terminal. The Chatter given to the host decides whether progress shows
 * and whether messages that do not end the run come out. FileReport builds the progress that the
 * tests feed in. Progress leaves an open line on the stream, which the next message or the end of
 * the host has to clear, so the order of calls shows in the expected bytes.
 */
#include "cli/terminalhost.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/run/progresstext.h"
#include "core/run/runmessages.h"

namespace termsift::cli {
namespace {

TEST(TerminalHostTest, TellsRunEndingMessagesFromOthers) {
  struct Case {
    const char* text;
    bool ends;
  };
  const Case cases[] = {
      {kNoInputMessage, true},
      {kNoDataMessage, true},
      {kExploredLargerMessage, true},
      {kDoneMessage, false},
      {"Significance level must be a number. Set to 5 % instead of x", false},
  };
  for (const Case& c : cases) {
    // Each message gets a new host, so that an answer of RunEndedEarly cannot carry over from the
    // case before.
    std::ostringstream messages;
    TerminalHost host(messages, Chatter::kMessages, "/out/k.txt");
    host.ShowMessage(c.text);
    EXPECT_EQ(messages.str(), std::string(c.text) + "\n");
    EXPECT_EQ(host.RunEndedEarly(), c.ends) << c.text;
  }
}

TEST(TerminalHostTest, WritesTheBatchOutputWhereTheUserSaid) {
  std::ostringstream messages;
  const TerminalHost host(messages, Chatter::kMessages, "/out/keywords.txt");
  EXPECT_EQ(host.BatchOutputPath(), "/out/keywords.txt");
  EXPECT_EQ(host.BatchOutputDirectory(), "/out");
}

// A report of a file's progress, 1 of 3 bytes done.
ProgressReport FileReport(std::string_view file) {
  ProgressReport report;
  report.step = "Step";
  report.file = file;
  report.fileNumber = 1;
  report.fileCount = 3;
  report.done = 1;
  report.total = 3;
  return report;
}

TEST(TerminalHostTest, ShowsProgressOnlyWhenAskedAndClearsItBeforeAMessage) {
  std::ostringstream plain;
  {
    TerminalHost host(plain, Chatter::kMessages, "k.txt");
    host.Progress(FileReport("a.txt"));
  }
  EXPECT_EQ(plain.str(), "");

  std::ostringstream terminal;
  {
    // The stream outlives the host because the host's end writes to it: the last "\r\x1b[K", which
    // returns to the line start and erases the line, follows b.txt with no message to cause it.
    TerminalHost host(terminal, Chatter::kWithProgress, "k.txt");
    host.Progress(FileReport("a.txt"));
    host.ShowMessage("Done!");
    host.Progress(FileReport("b.txt"));
  }
  EXPECT_EQ(terminal.str(),
            "\r\x1b[KStep, file 1 of 3: 33 % (1 B of 3 B)\r\x1b[KDone!\n"
            "\r\x1b[KStep, file 1 of 3: 33 % (1 B of 3 B)\r\x1b[K");
}

TEST(TerminalHostTest, QuietTellsOnlyWhatEndsTheRun) {
  std::ostringstream messages;
  TerminalHost host(messages, Chatter::kQuiet, "k.txt");
  host.Progress(FileReport("a.txt"));
  host.ShowMessage(kDoneMessage);
  host.EntryPassedOver("gone.txt", PassOverReason::kNoSuchFile);
  // Under kQuiet the answer is yes, and nothing is written to ask for it.
  EXPECT_TRUE(host.ConfirmLowLevel("5"));
  host.ShowMessage(kNoDataMessage);
  EXPECT_EQ(messages.str(), std::string(kNoDataMessage) + "\n");
  EXPECT_TRUE(host.RunEndedEarly());
}

TEST(TerminalHostTest, QuietWinsOverProgressWhichWinsOverNoTerminal) {
  EXPECT_EQ(ChatterFor(true, true, true), Chatter::kQuiet);
  // The second argument turns progress on even when the third is false, and the third does so by
  // itself.
  EXPECT_EQ(ChatterFor(false, true, false), Chatter::kWithProgress);
  EXPECT_EQ(ChatterFor(false, false, true), Chatter::kWithProgress);
  EXPECT_EQ(ChatterFor(false, false, false), Chatter::kMessages);
}

TEST(TerminalHostTest, ProgressLinesSayWhatIsKnown) {
  // 1234567890 of 2900000000 is 42.57 %, shown as 42: the percentage is cut, not rounded. Units go
  // by 1000.
  ProgressReport counting = FileReport("a.txt");
  counting.done = 1'234'567'890;
  counting.total = 2'900'000'000;
  counting.perSecond = 310'000'000;
  counting.secondsLeft = 125.4;
  ProgressReport statistics;
  statistics.step = "Computing";
  statistics.inBytes = false;
  statistics.done = 5;
  statistics.total = 20;
  ProgressReport empty;
  empty.step = "Counting";
  EXPECT_EQ(ProgressLine(counting),
            "Step, file 1 of 3: 42 % (1.2 GB of 2.9 GB, 310.0 MB/s, 2 min 05 s left)");
  EXPECT_EQ(ProgressLine(statistics), "Computing: 25 % (5 of 20 groups)");
  EXPECT_EQ(ProgressLine(empty), "Counting");
  EXPECT_EQ(ByteText(999), "999 B");
  // This is 999.95 thousand bytes, which would round to 1000.0, so the text moves up to the next
  // unit.
  EXPECT_EQ(ByteText(999'950), "1.0 MB");
  EXPECT_EQ(DurationText(7.4), "7 s");
  // 3725 s is 1 h, 2 min and 5 s; the seconds are dropped once hours are shown.
  EXPECT_EQ(DurationText(3725), "1 h 02 min");
}

TEST(TerminalHostTest, SaysWhatWasPassedOverOnOneLineEach) {
  std::ostringstream messages;
  TerminalHost host(messages, Chatter::kWithProgress, "k.txt");
  // The open progress line is cleared once, before the first notice; the later notices find none
  // to clear.
  host.Progress(FileReport("a.txt"));
  host.EntryPassedOver("gone.txt", PassOverReason::kNoSuchFile);
  // The line break in this name comes out as an escape, as do the tab and the stray byte FF below,
  // so a name cannot split its notice over two lines.
  host.EntryPassedOver("dir\n.d", PassOverReason::kDirectory);
  host.EntryPassedOver("/dev/null", PassOverReason::kNotRegularFile);
  const std::size_t one[] = {7};
  const std::size_t five[] = {1, 2, 4, 8, 9};
  host.LinesPassedOver("one.txt", 1, one);
  host.LinesPassedOver("five.txt", 5, five);
  // 300 lines are reported with five line numbers, hence the "..." after the fifth.
  host.LinesPassedOver("many\xFF.txt", 300, five);
  host.FileWarning("nul\t.txt",
                   "counted only up to byte 9, where a U+0000 character ends the text");
  EXPECT_EQ(messages.str(),
            "\r\x1b[KStep, file 1 of 3: 33 % (1 B of 3 B)\r\x1b[K"
            "Passed over \"gone.txt\": no such file\n"
            "Passed over \"dir\\n.d\": a directory\n"
            "Passed over \"/dev/null\": not a regular file\n"
            "Passed over 1 line without a valid count in \"one.txt\" (line 7)\n"
            "Passed over 5 lines without a valid count in \"five.txt\" (lines 1, 2, 4, 8, 9)\n"
            "Passed over 300 lines without a valid count in \"many\\xFF.txt\" (lines 1, 2, 4, 8, "
            "9, ...)\n"
            "\"nul\\t.txt\": counted only up to byte 9, where a U+0000 character ends the text\n");
}

}  // namespace
}  // namespace termsift::cli
