#include "core/run/batchsummary.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/tempdir.h"

namespace termsift {
namespace {

// Every row holds the word type, the two tallies and the highest MR, whatever the word holds.
TEST(BatchSummaryTest, AWordTypeWithTabCrAndLfStaysOneField) {
  const testing::TempDir dir;
  const std::u16string word = u"a\tb\rc\nd";
  WordTable reference;
  reference.AddWord(u"plain");
  reference.AddWord(word);
  BatchSummary summary(dir.Path("summary.txt"));
  summary.FileProcessed();
  summary.FileProcessed();
  summary.Record(word, 2.5);
  summary.Record(word, 0.5);
  summary.Record(u"plain", 0.25);
  summary.Write(reference, true, u',');
  EXPECT_EQ(dir.Read("summary.txt"),
            "\xEF\xBB\xBF"
            "Type (2 files processed)\tFiles with MR above 1\tFiles with MR below 1\tHighest MR\r\n"
            "a\xE2\x90\x89"
            "b\xE2\x90\x8D"
            "c\xE2\x90\x8A"
            "d\t1\t1\t2,5\r\n"
            "plain\t0\t1\t0,25\r\n");
}

}  // namespace
}  // namespace termsift
