#include "cli/terminalhost.h"

#include <gtest/gtest.h>

#include <sstream>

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
    std::ostringstream messages;
    TerminalHost host(messages, false, "/out/k.txt");
    host.ShowMessage(c.text);
    EXPECT_EQ(messages.str(), std::string(c.text) + "\n");
    EXPECT_EQ(host.RunEndedEarly(), c.ends) << c.text;
  }
}

TEST(TerminalHostTest, WritesTheBatchOutputWhereTheUserSaid) {
  std::ostringstream messages;
  const TerminalHost host(messages, false, "/out/keywords.txt");
  EXPECT_EQ(host.BatchOutputPath(), "/out/keywords.txt");
  EXPECT_EQ(host.BatchOutputDirectory(), "/out");
}

TEST(TerminalHostTest, ShowsProgressOnlyWhenAskedAndClearsItBeforeAMessage) {
  std::ostringstream quiet;
  {
    TerminalHost host(quiet, false, "k.txt");
    host.Progress("a.txt", 1, 3);
  }
  EXPECT_EQ(quiet.str(), "");

  std::ostringstream terminal;
  {
    TerminalHost host(terminal, true, "k.txt");
    host.Progress("a.txt", 1, 3);
    host.ShowMessage("Done!");
    host.Progress("b.txt", 2, 3);
  }
  EXPECT_EQ(terminal.str(), "\r\x1b[Ka.txt (1/3)\r\x1b[KDone!\n\r\x1b[Kb.txt (2/3)\r\x1b[K");
}

TEST(TerminalHostTest, SaysWhatWasPassedOverOnOneLineEach) {
  std::ostringstream messages;
  TerminalHost host(messages, true, "k.txt");
  host.Progress("a.txt", 1, 3);
  host.EntryPassedOver("gone.txt", PassOverReason::kNoSuchFile);
  host.EntryPassedOver("dir\n.d", PassOverReason::kDirectory);
  host.EntryPassedOver("/dev/null", PassOverReason::kNotRegularFile);
  const std::size_t one[] = {7};
  const std::size_t five[] = {1, 2, 4, 8, 9};
  host.LinesPassedOver("one.txt", 1, one);
  host.LinesPassedOver("five.txt", 5, five);
  host.LinesPassedOver("many\xFF.txt", 300, five);
  host.FileWarning("nul\t.txt",
                   "counted only up to byte 9, where a U+0000 character ends the text");
  EXPECT_EQ(messages.str(),
            "\r\x1b[Ka.txt (1/3)\r\x1b[K"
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
