/*
 * Runs KeywordRun() from files on disk to its results, in both of its modes. An interactive run
 * pools the explored files into one text and shows the results through the host; a batch run
 * treats each file alone and writes a block per list entry to an output file. The fixture supplies
 * a reference of 1000 tokens, two equal samples and a recording host, and tests then change
 * settings_ and look at the messages, the results and the file. Hosts derived from RecordingHost
 * also record the order of events or stop the run partway.
 */
#include "core/run/keywordrun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/common/error.h"
#include "tests/core/run/recordinghost.h"
#include "tests/support/tempdir.h"

namespace termsift {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::RecordingHost;

const std::string kBom = "\xEF\xBB\xBF";
const char* const kLevelMessage = "Significance level must be a number. Set to 5 % instead of x";

class KeywordRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.directory = dir_.path();
    // Reference: 1000 tokens. A sample of 100 with "house" 20 times scores 20/17 for it.
    WriteWords("reference.txt", {{"house", 100}, {"filler", 900}});
    WriteWords("a.txt", {{"house", 20}, {"filler", 80}});
    WriteWords("b.txt", {{"house", 20}, {"filler", 80}});
    // The explored list is left empty: each test must name its own texts.
    settings_.referenceFiles = {Path("reference.txt")};
  }
  std::string Path(const std::string& name) const { return dir_.Path(name); }
  void WriteWords(const std::string& name,
                  const std::vector<std::pair<std::string, int>>& counts) const {
    dir_.WriteWords(name, counts);
  }
  std::string BatchFile() const { return dir_.Read(kBatchOutputFileName); }

  // The batch output file as lines, after checking its byte-order mark and line ends.
  std::vector<std::string> BatchLines() const {
    const std::string bytes = BatchFile();
    EXPECT_TRUE(bytes.starts_with(kBom));
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    std::vector<std::string> lines;
    std::size_t start = kBom.size();
    // Splits at each CR LF after the byte-order mark and keeps empty lines, which separate the
    // blocks. Text after the last line end would be dropped, which is why the file's ending is
    // checked first.
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(bytes.substr(start, end - start));
    }
    return lines;
  }

  // Returns what KeywordRun() returns, the number of texts reported on.
  std::size_t Run() { return KeywordRun(settings_, results_, host_); }

  testing::TempDir dir_;
  RunSettings settings_;
  ResultList results_;
  RecordingHost host_;
};

// 20/17 to 15 significant digits, which holds when the reference contains the sample. Merging the
// sample into the reference gives another value.
const std::string kHouseLine = "house\t1.17647058823529";

TEST_F(KeywordRunTest, AnEmptyListStopsTheRunWithItsMessage) {
  for (const bool batch : {false, true}) {
    // One list stays empty while the other gets entries, so that each list is tested as the empty
    // one.
    for (const bool exploredEmpty : {true, false}) {
      RecordingHost host(dir_.path());
      RunSettings settings;
      settings.batchMode = batch;
      (exploredEmpty ? settings.referenceFiles : settings.exploredFiles) = {"gone", ""};
      ResultList results;
      KeywordRun(settings, results, host);
      if (batch) {
        EXPECT_THAT(host.messages, ElementsAre(kNoInputMessage, kDoneMessage));
      } else {
        EXPECT_THAT(host.messages, ElementsAre(kNoInputMessage));
      }
      // The run stops before tidying, so the other list keeps its missing file and its empty
      // entry.
      EXPECT_THAT((exploredEmpty ? settings.referenceFiles : settings.exploredFiles),
                  ElementsAre("gone", ""));
      ASSERT_TRUE(results.Data.has_value());
      EXPECT_THAT(*results.Data, IsEmpty());
      EXPECT_FALSE(fs::exists(dir_.path() / kBatchOutputFileName));
    }
  }
}

// Tidying completes names that lack their ending and drops empty entries and missing files, in the
// caller's own settings.
TEST_F(KeywordRunTest, InteractiveRunTidiesBothListsAndShowsTheResults) {
  settings_.referenceFiles = {"", Path("reference")};
  settings_.exploredFiles = {Path("gone.txt"), Path("a"), ""};
  settings_.referenceContainsExplored = true;
  Run();
  EXPECT_THAT(settings_.referenceFiles, ElementsAre(Path("reference.txt")));
  EXPECT_THAT(settings_.exploredFiles, ElementsAre(Path("a.txt")));
  EXPECT_THAT(host_.messages, IsEmpty());
  EXPECT_EQ(host_.resultsShown, 1);
  // The text is part of the reference, so D stays 1000 and F is the rest of the reference: 100 -
  // 20 = 80. "filler" has no row, being less frequent in the text (80 of 100) than in the rest
  // (820 of 900).
  EXPECT_EQ(results_.D, 1000u);
  EXPECT_EQ(results_.Subd, 100u);
  ASSERT_EQ(results_.Data->size(), 1u);
  EXPECT_EQ((*results_.Data)[0].text, u"house");
  EXPECT_EQ((*results_.Data)[0].record.F, 80u);
  EXPECT_FALSE(fs::exists(dir_.path() / kBatchOutputFileName));
}

TEST_F(KeywordRunTest, InteractiveRunMergesTheExploredText) {
  settings_.exploredFiles = {Path("a.txt")};
  settings_.positiveOnly = false;
  Run();
  // Here the text is added to the reference: D is 1000 + 100, and F is the full reference count
  // with nothing subtracted.
  EXPECT_EQ(results_.D, 1100u);
  EXPECT_EQ(results_.Subd, 100u);
  ASSERT_EQ(results_.Data->size(), 2u);
  for (const ResultEntry& entry : *results_.Data) {
    EXPECT_EQ(entry.record.F, entry.text == u"house" ? 100u : 900u);
  }
}

TEST_F(KeywordRunTest, InteractiveRunWithoutDataLeavesTheResultsAlone) {
  // A text with a single word type counts as no data, just like an empty entry or a missing file.
  WriteWords("single.txt", {{"same", 50}});
  const std::vector<FileList> exploredLists = {{""}, {Path("single.txt")}, {Path("gone.txt")}};
  for (const FileList& explored : exploredLists) {
    RecordingHost host(dir_.path());
    ResultList results;
    // Stands for the results of an earlier run, which must survive a run that finds nothing.
    results.Ensure().push_back({u"old", {}});
    results.D = 7;
    settings_.exploredFiles = explored;
    KeywordRun(settings_, results, host);
    EXPECT_THAT(host.messages, ElementsAre(kNoDataMessage));
    EXPECT_EQ(host.resultsShown, 0);
    EXPECT_EQ(results.Data->size(), 1u);
    EXPECT_EQ(results.D, 7u);
  }
  // The results were left alone, but the list was still tidied: the missing file of the last round
  // is gone from it.
  EXPECT_THAT(settings_.exploredFiles, IsEmpty());
}

// A text of 1200 tokens cannot be part of a reference of 1000. Unlike a file without data, it is
// noticed after both sides were counted, and still no results are stored.
TEST_F(KeywordRunTest, InteractiveRunRefusesAnExploredTextLargerThanTheReference) {
  WriteWords("big.txt", {{"house", 600}, {"filler", 600}});
  settings_.exploredFiles = {Path("big.txt")};
  settings_.referenceContainsExplored = true;
  Run();
  EXPECT_THAT(host_.messages, ElementsAre(kExploredLargerMessage));
  EXPECT_EQ(host_.resultsShown, 0);
  EXPECT_THAT(*results_.Data, IsEmpty());
  EXPECT_EQ(results_.D, 0u);
}

TEST_F(KeywordRunTest, BatchRunOverOnlyALineBreakWritesTheNoDataLine) {
  settings_.batchMode = true;
  settings_.exploredFiles = {""};
  Run();
  // The first line end is the empty line that opens the file, the second is the empty name of the
  // entry, and then comes its message.
  EXPECT_EQ(BatchFile(), kBom + "\r\n\r\n" + kNoDataMessage + "\r\n");
  EXPECT_THAT(host_.messages, ElementsAre(kDoneMessage));
  EXPECT_THAT(settings_.exploredFiles, ElementsAre(""));
}

TEST_F(KeywordRunTest, BatchRunWritesOneEntryPerLine) {
  settings_.batchMode = true;
  settings_.referenceContainsExplored = true;
  settings_.confidenceLevel = "x";
  settings_.exploredFiles = {Path("a"), "", Path("gone.txt"), Path("b.txt")};
  Run();
  // Each block is an empty line, the name and then word lines or a message. The entry "" therefore
  // shows as two empty lines in a row. Names are written completed, so "a" becomes a.txt.
  EXPECT_THAT(BatchLines(),
              ElementsAre("", Path("a.txt"), kHouseLine, "", "", kNoDataMessage, "",
                          Path("gone.txt"), kNoDataMessage, "", Path("b.txt"), kHouseLine));
  // A batch run leaves the list as it was given, unlike an interactive run, because each entry
  // must get its block.
  EXPECT_THAT(settings_.exploredFiles, ElementsAre(Path("a"), "", Path("gone.txt"), Path("b.txt")));
  // The level is read once, before anything is counted.
  EXPECT_THAT(host_.messages, ElementsAre(kLevelMessage, kDoneMessage));
  EXPECT_EQ(host_.resultsShown, 0);
  EXPECT_THAT(*results_.Data, IsEmpty());
}

TEST_F(KeywordRunTest, BatchFileStartsWithTheMarkAndAnEmptyLine) {
  settings_.batchMode = true;
  settings_.referenceContainsExplored = true;
  settings_.exploredFiles = {Path("a.txt")};
  Run();
  EXPECT_EQ(BatchFile(), kBom + "\r\n" + Path("a.txt") + "\r\n" + kHouseLine + "\r\n");
}

TEST_F(KeywordRunTest, ABlockMayHoldNoWordLine) {
  // Same proportions as the reference: nothing is relatively more frequent.
  WriteWords("even.txt", {{"house", 10}, {"filler", 90}});
  settings_.batchMode = true;
  settings_.referenceContainsExplored = true;
  settings_.exploredFiles = {Path("even.txt")};
  Run();
  // The name stands alone: the text did have data, so the no-data message would be wrong here.
  EXPECT_EQ(BatchFile(), kBom + "\r\n" + Path("even.txt") + "\r\n");
}

TEST_F(KeywordRunTest, BatchRunGrowsTheReferenceByEveryMergedFile) {
  for (const bool contains : {false, true}) {
    ResultList results;
    RunSettings settings = settings_;
    settings.batchMode = true;
    settings.referenceContainsExplored = contains;
    settings.exploredFiles = {Path("a.txt"), Path("gone.txt"), Path("b.txt")};
    // Makes b.txt smaller than a.txt, so that Subd shows which of the two was counted last.
    WriteWords("b.txt", {{"house", 5}, {"filler", 45}});
    KeywordRun(settings, results, host_);
    // Merged texts add up over the run: 1000 + 100 + 50 = 1150, with nothing for the missing file.
    // A reference that contains the texts stays at 1000.
    EXPECT_EQ(results.D, contains ? 1000u : 1150u) << contains;
    EXPECT_EQ(results.Subd, 50u) << contains;
  }
}

TEST_F(KeywordRunTest, BatchRunWithoutAnyDataWritesANoDataLinePerLine) {
  // A reference with one word type leaves nothing to compare, so even the texts that exist get the
  // no-data line.
  WriteWords("single.txt", {{"same", 50}});
  settings_.referenceFiles = {Path("single.txt")};
  settings_.batchMode = true;
  settings_.exploredFiles = {Path("a.txt"), Path("b.txt"), ""};
  Run();
  EXPECT_THAT(BatchLines(), ElementsAre("", Path("a.txt"), kNoDataMessage, "", Path("b.txt"),
                                        kNoDataMessage, "", "", kNoDataMessage));
}

// The message that an interactive run gives to the host goes into the block of the text here, and
// the next text is still handled.
TEST_F(KeywordRunTest, BatchRunPutsTheLargerThanMessageInTheFileAndGoesOn) {
  WriteWords("big.txt", {{"house", 600}, {"filler", 600}});
  settings_.batchMode = true;
  settings_.referenceContainsExplored = true;
  settings_.exploredFiles = {Path("big.txt"), Path("a.txt")};
  Run();
  EXPECT_THAT(BatchLines(), ElementsAre("", Path("big.txt"), kExploredLargerMessage, "",
                                        Path("a.txt"), kHouseLine));
}

TEST_F(KeywordRunTest, ASecondBatchRunReplacesTheFile) {
  settings_.batchMode = true;
  settings_.referenceContainsExplored = true;
  settings_.exploredFiles = {Path("a.txt"), Path("b.txt")};
  Run();
  settings_.exploredFiles = {Path("gone.txt")};
  Run();
  // Nothing of the two blocks from the first run may remain; appending would leave them in front.
  EXPECT_THAT(BatchLines(), ElementsAre("", Path("gone.txt"), kNoDataMessage));
}

TEST_F(KeywordRunTest, CountsTheTextsItReportedOn) {
  WriteWords("big.txt", {{"house", 600}, {"filler", 600}});
  struct Case {
    bool batch;
    FileList explored;
    std::size_t reported;
  };
  // A text counts as reported when it was compared with the reference. Missing files, empty
  // entries and a text larger than the reference do not count, though each gets a block in batch
  // mode.
  const Case cases[] = {
      {false, {Path("a.txt")}, 1},
      {false, {Path("gone.txt")}, 0},
      {false, {Path("big.txt")}, 0},
      {true, {Path("a.txt"), Path("gone.txt"), Path("b.txt")}, 2},
      {true, {Path("gone.txt"), "", Path("big.txt")}, 0},
  };
  for (const Case& c : cases) {
    settings_.batchMode = c.batch;
    settings_.referenceContainsExplored = true;
    settings_.exploredFiles = c.explored;
    EXPECT_EQ(Run(), c.reported) << c.explored.front();
  }
}

TEST_F(KeywordRunTest, BatchNamesAreWrittenVisiblyOnOneLine) {
  // A line break and a byte that is not valid UTF-8. The file is opened by its real name, but
  // written raw the name would split its line and spoil the encoding of the output, so both are
  // escaped.
  const std::string odd = "odd\n\xFF.txt";
  WriteWords(odd, {{"house", 20}, {"filler", 80}});
  settings_.batchMode = true;
  settings_.referenceContainsExplored = true;
  settings_.exploredFiles = {Path(odd)};
  Run();
  EXPECT_THAT(BatchLines(), ElementsAre("", Path("odd\\n\\xFF.txt"), kHouseLine));
}

// Reports every file it is asked to read.
class FileRecordingHost : public RecordingHost {
 public:
  using RecordingHost::RecordingHost;
  void BeforeFile(const std::string& name) override { files.push_back(name); }
  std::vector<std::string> files;
};

TEST_F(KeywordRunTest, AnUncreatableBatchFileStopsTheRunBeforeAnyCounting) {
  // The folder does not exist, so creating the output file fails. That must happen before the
  // counting, which can take long.
  FileRecordingHost host(dir_.path() / "missing");
  settings_.batchMode = true;
  settings_.exploredFiles = {Path("a.txt")};
  try {
    KeywordRun(settings_, results_, host);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot create file \"" + (dir_.path() / "missing" / kBatchOutputFileName).string() +
                  "\". No such file or directory");
  }
  EXPECT_THAT(host.files, IsEmpty());
}

// Asks the run to stop before it opens the file `stopAt`.
class CancellingHost : public RecordingHost {
 public:
  using RecordingHost::RecordingHost;
  // Once set, cancel stays set, so a later run with the same host is stopped as well even if it
  // does not reach stopAt.
  void BeforeFile(const std::string& name) override { cancel = cancel || name == stopAt; }
  bool CancelRequested() override { return cancel; }
  std::string stopAt;
  bool cancel = false;
};

TEST_F(KeywordRunTest, ACancelledRunKeepsWhatWasFinished) {
  settings_.exploredFiles = {Path("a.txt"), Path("b.txt")};
  settings_.batchMode = true;
  CancellingHost host(dir_.path());
  host.stopAt = Path("b.txt");
  EXPECT_THROW(KeywordRun(settings_, results_, host), RunCancelled);
  // The block of a.txt was complete before b.txt was due, so it stays in the file. The value is
  // 20/18, not 20/17, because the text was merged into the reference here.
  EXPECT_THAT(BatchLines(), ElementsAre("", Path("a.txt"), "house\t1.11111111111111"));
  EXPECT_THAT(host.messages, IsEmpty());

  settings_.batchMode = false;
  // A cancelled interactive run must not replace the results already on show, as an unfinished
  // count would be misleading.
  results_.Data.emplace().push_back(ResultEntry{u"earlier", {}});
  EXPECT_THROW(KeywordRun(settings_, results_, host), RunCancelled);
  ASSERT_EQ(results_.Data->size(), 1u);
  EXPECT_EQ(results_.Data->front().text, u"earlier");
  EXPECT_EQ(host.resultsShown, 0);
}

TEST_F(KeywordRunTest, AnUnwritableBatchFileEndsTheRunWithoutDone) {
  RecordingHost host(dir_.path() / "missing" / "folder");
  settings_.batchMode = true;
  settings_.exploredFiles = {Path("a.txt")};
  EXPECT_THROW(KeywordRun(settings_, results_, host), Error);
  // The done message would tell the user that an output file was written.
  EXPECT_THAT(host.messages, IsEmpty());
}

// Keeps, in order, the messages, the files read and the questions about the level.
class OrderHost : public RecordingHost {
 public:
  using RecordingHost::RecordingHost;
  // Puts file reads into the same list as messages and questions, so that one comparison checks
  // their order too.
  void BeforeFile(const std::string& name) override { messages.push_back("read " + name); }
  bool ConfirmLowLevel(std::string_view level) override {
    messages.push_back("asked " + std::string(level));
    return goOn;
  }
  bool goOn = true;
};

TEST_F(KeywordRunTest, TheLevelIsCheckedBeforeAnyFileIsRead) {
  struct Case {
    const char* level;
    bool goOn;
    std::vector<std::string> first;  // what the host hears before the first file
    bool counted;
  };
  // A number below 50 is asked about, as 49.9 and 50 show. An unusable text is answered with a
  // message and the fallback instead, and the run goes on without a question. Saying no ends the
  // run before any file is read.
  const Case cases[] = {
      {"x", true, {kLevelMessage}, true},
      {"101",
       true,
       {"Significance level must be between 0 and 100. Set to 5 % instead of 101"},
       true},
      {"0.05", true, {"asked 0.05"}, true},
      {"0.05", false, {"asked 0.05"}, false},
      {"49.9", true, {"asked 49.9"}, true},
      {"50", true, {}, true},
  };
  for (const Case& c : cases) {
    for (const bool batch : {false, true}) {
      SCOPED_TRACE(std::string(c.level) + (batch ? " batch" : ""));
      // Removes the file of an earlier round, so that finding one at the end proves that this
      // round wrote it.
      fs::remove(dir_.path() / kBatchOutputFileName);
      OrderHost host(dir_.path());
      host.goOn = c.goOn;
      RunSettings settings = settings_;
      settings.exploredFiles = {Path("a.txt")};
      settings.confidenceLevel = c.level;
      settings.batchMode = batch;
      ResultList results;
      KeywordRun(settings, results, host);
      std::vector<std::string> expected = c.first;
      if (c.counted) {
        expected.push_back("read " + Path("reference.txt"));
        expected.push_back("read " + Path("a.txt"));
        // An interactive run ends by showing its results instead of giving a done message.
        if (batch) expected.push_back(kDoneMessage);
      }
      EXPECT_EQ(host.messages, expected);
      EXPECT_EQ(host.resultsShown, c.counted && !batch ? 1 : 0);
      // A run that was not wanted leaves the batch file of the run before alone.
      EXPECT_EQ(fs::exists(dir_.path() / kBatchOutputFileName), c.counted && batch);
    }
  }
}

TEST_F(KeywordRunTest, AReferenceSaidToContainTheTextMustHoldItsCounts) {
  // "zebra" is nowhere in the reference; "house" is there 100 times, not 150.
  WriteWords("zebra.txt", {{"house", 20}, {"zebra", 5}, {"filler", 75}});
  // With 200 tokens this text is smaller than the reference, so comparing the totals would not
  // notice it; the count of "house" alone gives it away.
  WriteWords("houses.txt", {{"filler", 50}, {"house", 150}});
  settings_.referenceContainsExplored = true;
  const std::string zebra =
      "The reference corpus does not contain the text to explore: \"zebra\" occurs 5 times in "
      "the text to explore but 0 times in the reference corpus. Uncheck \"The reference corpus "
      "contains the text to explore\".";
  const std::string house =
      "The reference corpus does not contain the text to explore: \"house\" occurs 150 times in "
      "the text to explore but 100 times in the reference corpus. Uncheck \"The reference "
      "corpus contains the text to explore\".";
  settings_.exploredFiles = {Path("zebra.txt")};
  // An entry from before, which the refused run must leave in place.
  results_.Ensure().push_back({u"old", {}});
  Run();
  EXPECT_THAT(host_.messages, ElementsAre(zebra));
  EXPECT_EQ(host_.resultsShown, 0);
  ASSERT_EQ(results_.Data->size(), 1u);
  EXPECT_EQ(results_.Data->front().text, u"old");

  settings_.batchMode = true;
  settings_.exploredFiles = {Path("a.txt"), Path("zebra.txt"), Path("houses.txt")};
  host_.messages.clear();
  // Three texts are listed but just a.txt is reported on; the other two get the explanation in
  // their block, and the host hears nothing but the done message.
  EXPECT_EQ(Run(), 1u);
  EXPECT_THAT(BatchLines(), ElementsAre("", Path("a.txt"), kHouseLine, "", Path("zebra.txt"), zebra,
                                        "", Path("houses.txt"), house));
  EXPECT_THAT(host_.messages, ElementsAre(kDoneMessage));

  // Unchecked, the explored counts are added to the reference: nothing to check.
  settings_.referenceContainsExplored = false;
  settings_.batchMode = false;
  settings_.exploredFiles = {Path("zebra.txt")};
  // The host collects messages over several runs, so they are cleared before the next check.
  host_.messages.clear();
  Run();
  EXPECT_THAT(host_.messages, IsEmpty());
  // The first count of shown results in this test: the refused run and the batch run showed none.
  EXPECT_EQ(host_.resultsShown, 1);
}

TEST_F(KeywordRunTest, AFileInBothListsIsToldAsCountedTwice) {
  // link.txt is a.txt under a second name, so comparing names would miss the match; the two
  // entries have to be recognised as one file.
  fs::create_hard_link(Path("a.txt"), Path("link.txt"));
  const std::string twice =
      "\"" + Path("link") +
      ".txt\" is both a text to explore and part of the reference corpus, so its words are "
      "counted twice. If the reference corpus contains the text to explore, check \"The "
      "reference corpus contains the text to explore\".";
  for (const bool batch : {false, true}) {
    for (const bool contains : {false, true}) {
      SCOPED_TRACE(std::to_string(batch) + std::to_string(contains));
      OrderHost host(dir_.path());
      RunSettings settings = settings_;
      settings.referenceFiles = {Path("reference.txt"), Path("a.txt")};
      // The entry lacks its ending, while the message names link.txt: the names are completed
      // before the two lists are compared.
      settings.exploredFiles = {Path("b.txt"), Path("link")};
      settings.batchMode = batch;
      settings.referenceContainsExplored = contains;
      ResultList results;
      KeywordRun(settings, results, host);
      ASSERT_FALSE(host.messages.empty());
      // Told before the first file is read, and the run goes on.
      EXPECT_EQ(host.messages.front(), contains ? "read " + Path("reference.txt") : twice);
      // Told once per run, and not at all when the reference is said to contain the text, since
      // being in both lists is then expected.
      EXPECT_EQ(std::count(host.messages.begin(), host.messages.end(), twice), contains ? 0 : 1);
      // The warning does not stop the run: it goes on to the last explored file, and in batch mode
      // to the done message.
      EXPECT_EQ(host.messages.back(), batch ? kDoneMessage : "read " + Path("link.txt"));
    }
  }
}

}  // namespace
}  // namespace termsift
