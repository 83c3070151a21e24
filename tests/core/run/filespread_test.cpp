/*
 * Checks the counts per file that a run adds to its results when countFiles is on: in how many
 * files of each side a word type occurs, and how evenly it is spread over the explored texts (DP).
 * The fixture writes six small files, Run() does a whole keyword run over them, and Of() looks up
 * one word in the table that results. Run() discards the previous results, so a test that compares
 * two runs must keep what it needs from the first.
 */
#include "core/run/filespread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/common/inputfile.h"
#include "core/run/keywordrun.h"
#include "tests/core/run/recordinghost.h"
#include "tests/support/tempdir.h"

namespace termsift {
namespace {

using testing::RecordingHost;

// Three texts to explore of 10 tokens each and three reference files of 100.
class FileSpreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.WriteWords("a.txt", {{"sea", 4}, {"land", 6}});
    dir_.WriteWords("b.txt", {{"land", 10}});
    dir_.WriteWords("c.txt", {{"sky", 10}});
    dir_.WriteWords("r1.txt", {{"land", 50}, {"filler", 50}});
    dir_.WriteWords("r2.txt", {{"sea", 10}, {"filler", 90}});
    dir_.WriteWords("r3.txt", {{"filler", 100}});
    settings_.exploredFiles = {Path("a.txt"), Path("b.txt"), Path("c.txt")};
    settings_.referenceFiles = {Path("r1.txt"), Path("r2.txt"), Path("r3.txt")};
    // Without this the less frequent word types would have no rows, and the test that expects four
    // would fail.
    settings_.positiveOnly = false;
    settings_.countFiles = true;
  }
  std::string Path(const std::string& name) const { return dir_.Path(name); }
  void Run() {
    // Clears the old results first, so that a dispersion table left from an earlier run cannot
    // pass for one made by this run.
    results_ = {};
    KeywordRun(settings_, results_, host_);
    ASSERT_TRUE(results_.Data.has_value());
  }
  // Needs a run that counted the files: dispersion is null otherwise.
  Dispersion Of(std::u16string_view word) const { return results_.dispersion->Of(word); }

  testing::TempDir dir_;
  RunSettings settings_;
  ResultList results_;
  RecordingHost host_;
};

TEST_F(FileSpreadTest, GivesRangesAndDpOfEveryWordType) {
  Run();
  ASSERT_NE(results_.dispersion, nullptr);
  EXPECT_EQ(results_.dispersion->FilesText(), 3);
  EXPECT_EQ(results_.dispersion->FilesReference(), 3);
  ASSERT_EQ(results_.Data->size(), 4u);
  // sea: all 4 in a third of the tokens, DP 1/2 (2/3 + 1/3 + 1/3); land: 6 and 10 of 16 in two
  // thirds, DP 1/2 (1/24 + 7/24 + 1/3).
  const struct {
    std::u16string word;
    double rangeText, rangeReference, dp;
  } expected[] = {{u"sea", 1, 1, 2.0 / 3},
                  {u"land", 2, 1, 1.0 / 3},
                  {u"sky", 1, 0, 2.0 / 3},
                  {u"filler", 0, 3, kNotCounted}};
  // "sky" mirrors "sea": all its tokens are in one text of three, so DP is 1/2 (1/3 + 1/3 + 2/3) =
  // 2/3. "filler" is in no explored text and has no DP; NaN is unequal even to itself, hence the
  // isnan branch.
  for (const auto& e : expected) {
    const Dispersion d = Of(e.word);
    EXPECT_EQ(d.rangeText, e.rangeText);
    EXPECT_EQ(d.rangeReference, e.rangeReference);
    if (std::isnan(e.dp)) {
      EXPECT_TRUE(std::isnan(d.dpText));
    } else {
      EXPECT_DOUBLE_EQ(d.dpText, e.dp);
    }
  }
}

// Each file is counted alone in the encoding chosen for its list, as the list was.
TEST_F(FileSpreadTest, FilesInAChosenEncodingAreCountedInIt) {
  Run();
  // The shared pointer keeps the first table alive after the next Run() resets results_.
  const std::shared_ptr<const DispersionTable> plain = results_.dispersion;
  for (const char* name : {"a.txt", "b.txt", "c.txt", "r1.txt", "r2.txt", "r3.txt"}) {
    std::string wide;
    for (const char byte : ReadFileBytes(Path(name))) {
      // An ASCII character in UTF-16LE is its own byte followed by a zero byte, so this widens the
      // files without changing their words.
      wide += byte;
      wide += '\0';
    }
    dir_.Write(name, wide);
  }
  // The encoding name is accepted in either case.
  settings_.exploredEncoding = "utf-16le";
  settings_.referenceEncoding = "UTF-16LE";
  Run();
  for (const std::u16string word : {u"sea", u"land", u"sky", u"filler"}) {
    const Dispersion d = Of(word);
    const Dispersion expected = plain->Of(word);
    EXPECT_EQ(d.rangeText, expected.rangeText);
    EXPECT_EQ(d.rangeReference, expected.rangeReference);
    EXPECT_EQ(std::isnan(d.dpText), std::isnan(expected.dpText));
    if (!std::isnan(expected.dpText)) {
      EXPECT_DOUBLE_EQ(d.dpText, expected.dpText);
    }
  }
}

TEST_F(FileSpreadTest, TheFilesAreCountedOnlyWhenAskedAndTheRowsStayTheSame) {
  Run();
  // A copy, because the next Run() replaces results_.
  const ResultData counted = *results_.Data;
  settings_.countFiles = false;
  Run();
  EXPECT_EQ(results_.dispersion, nullptr);
  ASSERT_EQ(results_.Data->size(), counted.size());
  for (std::size_t i = 0; i < counted.size(); ++i) {
    EXPECT_EQ((*results_.Data)[i].text, counted[i].text);
    EXPECT_EQ((*results_.Data)[i].record.F, counted[i].record.F);
    EXPECT_EQ((*results_.Data)[i].record.LPR, counted[i].record.LPR);
  }
}

// a.txt is on both sides, so the reference is counted as the two other files and "sea" is found
// there in r2.txt alone. With a single text the expected and the actual share are both 1, so DP is
// 0.
TEST_F(FileSpreadTest, AReferenceThatContainsTheTextLeavesItsFilesOut) {
  settings_.referenceFiles = {Path("r1.txt"), Path("r2.txt"), Path("a.txt")};
  settings_.exploredFiles = {Path("a.txt")};
  settings_.referenceContainsExplored = true;
  Run();
  ASSERT_NE(results_.dispersion, nullptr);
  EXPECT_EQ(results_.dispersion->FilesText(), 1);
  EXPECT_EQ(results_.dispersion->FilesReference(), 2);
  EXPECT_EQ(Of(u"sea").rangeText, 1);
  EXPECT_EQ(Of(u"sea").rangeReference, 1);
  EXPECT_EQ(Of(u"sea").dpText, 0);
}

TEST_F(FileSpreadTest, AFrequencyListHasNoFilesToCount) {
  // These are the summed counts of r1.txt to r3.txt, with filler 50 + 90 + 100 = 240. The sums do
  // not tell which file a word came from, so the reference side is NaN, not 0, while the explored
  // side is still counted.
  dir_.Write("list.txt", "land\t50\nsea\t10\nfiller\t240\n");
  settings_.referenceFiles = {Path("list.txt")};
  settings_.referenceFormat = 5;
  Run();
  ASSERT_NE(results_.dispersion, nullptr);
  EXPECT_TRUE(std::isnan(results_.dispersion->FilesReference()));
  EXPECT_TRUE(std::isnan(Of(u"sea").rangeReference));
  EXPECT_EQ(Of(u"sea").rangeText, 1);
  EXPECT_EQ(results_.dispersion->FilesText(), 3);
}

// "sea" in a.txt and "Sea" in b.txt make a range of 2 under the lower-case form. The lookup itself
// does not fold case, so asking for "Sea" finds nothing and gives NaN.
TEST_F(FileSpreadTest, CaseVariantsInDifferentFilesAreOneWordTypeWhenCaseIsIgnored) {
  dir_.WriteWords("b.txt", {{"Sea", 2}, {"land", 8}});
  settings_.caseSensitive = false;
  Run();
  EXPECT_EQ(Of(u"sea").rangeText, 2);
  EXPECT_TRUE(std::isnan(Of(u"Sea").rangeText));
}

TEST_F(FileSpreadTest, ABatchRunCountsNoFilesAlone) {
  settings_.batchMode = true;
  // A batch run writes its output file to the host's directory. countFiles is still on from
  // SetUp(), yet no table is made.
  host_.directory = dir_.path();
  Run();
  EXPECT_EQ(results_.dispersion, nullptr);
}

}  // namespace
}  // namespace termsift
