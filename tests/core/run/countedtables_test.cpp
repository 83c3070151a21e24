// A run given tables counted beforehand, as other programs (the Python module) give them.
#include <gtest/gtest.h>

#include <string>

#include "core/corpus/zmer.h"
#include "core/run/keywordrun.h"
#include "tests/core/run/recordinghost.h"
#include "tests/support/tempdir.h"

namespace termsift {
namespace {

// Holds the files both ways of running start from: 1000 reference tokens and a text of 100.
class CountedTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.WriteWords("reference.txt", {{"house", 100}, {"filler", 900}});
    dir_.WriteWords("a.txt", {{"house", 20}, {"filler", 80}});
  }
  testing::TempDir dir_;
};

TEST_F(CountedTablesTest, TablesCountedBeforehandGiveTheRunOfTheirFiles) {
  // With positiveOnly off the less frequent "filler" is compared too, not just "house".
  for (const bool all : {false, true}) {
    RunSettings fromFiles;
    // The name without its ending is completed by the run; the direct zmer() calls below are given
    // the full names.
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
    // The settings hold plain pointers, so both tables must outlive the run. The file lists stay
    // empty, which must not count as missing input here.
    fromTables.referenceTable = &reference;
    fromTables.exploredTable = &explored;
    fromTables.positiveOnly = !all;
    ResultList results;
    KeywordRun(fromTables, results, host);

    EXPECT_EQ(results.D, expected.D);
    EXPECT_EQ(results.Subd, expected.Subd);
    // Stops the test on a size mismatch, since the loop indexes both lists by the same position.
    ASSERT_EQ(results.Data->size(), expected.Data->size());
    for (std::size_t i = 0; i < results.Data->size(); ++i) {
      EXPECT_EQ((*results.Data)[i].text, (*expected.Data)[i].text);
      EXPECT_EQ((*results.Data)[i].record.LPR, (*expected.Data)[i].record.LPR);
    }
    // The tables stay as they were: the run merged into copies.
    EXPECT_EQ(reference.CountOf(u"house"), 100U);
    // The run may tidy the file lists in its settings, but must not fill them when it was given
    // tables.
    EXPECT_TRUE(fromTables.referenceFiles.empty());
  }
}

}  // namespace
}  // namespace termsift
