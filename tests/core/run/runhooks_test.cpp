// A run given tables counted beforehand, and a batch run that hands its rows to the host instead
// of writing the batch file: what other programs (the Python module) build on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/common/utf.h"
#include "core/corpus/zmer.h"
#include "core/run/keywordrun.h"
#include "tests/core/run/recordinghost.h"
#include "tests/support/tempdir.h"

namespace termsift {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// A host that wants the rows of a batch and names no batch file.
class RowsHost : public testing::RecordingHost {
 public:
  // An empty path and the true from WantsBatchRows go together: the rows then have only
  // BatchFileDone to go to.
  std::filesystem::path BatchOutputPath() const override { return {}; }
  bool WantsBatchRows() const override { return true; }
  // Flattens each call into one string, so that a test compares order, rows and totals in a single
  // match. An entry becomes text/FSub/F, and N and n close the block.
  void BatchFileDone(const std::string& name, const ResultList* results,
                     std::string_view whyNone) override {
    std::string block = name + ":";
    // `results` is null for a file that gave no rows, and then only `whyNone` is added; it must be
    // tested before `Data` is reached.
    if (results) {
      for (const ResultEntry& entry : *results->Data) {
        block += " " + ToUtf8(entry.text) + "/" + std::to_string(entry.record.FSub) + "/" +
                 std::to_string(entry.record.F);
      }
      block += " N=" + std::to_string(results->D) + " n=" + std::to_string(results->Subd);
    } else {
      block += " " + std::string(whyNone);
    }
    blocks.push_back(block);
  }
  std::vector<std::string> blocks;
};

class RunHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shares decide the outcome: house is 10% of the 1000 reference tokens and 20% of the 100
    // in a.txt, so it is overused there, while filler drops from 90% to 80%.
    dir_.WriteWords("reference.txt", {{"house", 100}, {"filler", 900}});
    dir_.WriteWords("a.txt", {{"house", 20}, {"filler", 80}});
    dir_.WriteWords("one.txt", {{"house", 3}});
  }
  testing::TempDir dir_;
};

TEST_F(RunHooksTest, TablesCountedBeforehandGiveTheRunOfTheirFiles) {
  for (const bool all : {false, true}) {
    RunSettings fromFiles;
    // The name lacks its ".txt", which the run has to complete to find the file; the tables below
    // are counted from the full name.
    fromFiles.referenceFiles = {dir_.Path("reference")};
    fromFiles.exploredFiles = {dir_.Path("a.txt")};
    fromFiles.positiveOnly = !all;
    ResultList expected;
    testing::RecordingHost host;
    KeywordRun(fromFiles, expected, host);

    WordTable reference;
    WordTable explored;
    FileList referenceFiles = {dir_.Path("reference.txt")};
    FileList exploredFiles = {dir_.Path("a.txt")};
    zmer(reference, referenceFiles, 0, true);
    zmer(explored, exploredFiles, 0, true);
    RunSettings fromTables;
    // The settings hold plain pointers, so both tables have to outlive the call of KeywordRun. The
    // file lists stay empty.
    fromTables.referenceTable = &reference;
    fromTables.exploredTable = &explored;
    fromTables.positiveOnly = !all;
    ResultList results;
    KeywordRun(fromTables, results, host);

    EXPECT_EQ(results.D, expected.D);
    EXPECT_EQ(results.Subd, expected.Subd);
    // A fatal check, since the loop below indexes both lists by the size of one.
    ASSERT_EQ(results.Data->size(), expected.Data->size());
    for (std::size_t i = 0; i < results.Data->size(); ++i) {
      EXPECT_EQ((*results.Data)[i].text, (*expected.Data)[i].text);
      EXPECT_EQ((*results.Data)[i].record.LPR, (*expected.Data)[i].record.LPR);
    }
    // The tables stay as they were: the run merged into copies.
    EXPECT_EQ(reference.CountOf(u"house"), 100U);
    EXPECT_TRUE(fromTables.referenceFiles.empty());
  }
}

TEST_F(RunHooksTest, ABatchHandsItsRowsToAHostThatWantsThemAndWritesNoFile) {
  RunSettings settings;
  settings.referenceFiles = {dir_.Path("reference.txt")};
  // One file with rows, one named without its extension and holding a single word type, and one
  // that does not exist.
  settings.exploredFiles = {dir_.Path("a.txt"), dir_.Path("one"), dir_.Path("gone.txt")};
  settings.batchMode = true;
  ResultList results;
  RowsHost host;
  // Set although no file is expected: the check at the end looks in this directory, where a batch
  // file written by default would land.
  host.directory = dir_.path();

  // Three files are given, but only a.txt yields results, so the run returns 1.
  EXPECT_EQ(KeywordRun(settings, results, host), 1U);

  // Blocks come in the order of the explored files, under completed names. N is 1000 + 100 tokens,
  // whereas the 100 after house is its count in the reference alone, not the sum of 120.
  EXPECT_THAT(host.blocks, ElementsAre(dir_.Path("a.txt") + ": house/20/100 N=1100 n=100",
                                       dir_.Path("one.txt") + ": " + kNoDataMessage,
                                       dir_.Path("gone.txt") + ": " + kNoDataMessage));
  EXPECT_FALSE(fs::exists(dir_.path() / kBatchOutputFileName));
}

}  // namespace
}  // namespace termsift
