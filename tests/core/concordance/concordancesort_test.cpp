#include "core/concordance/concordancesort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/tempdir.h"

namespace termsift {
namespace {

TEST(ConcordanceOrderNamedTest, KnowsTheSevenNames) {
  EXPECT_EQ(ConcordanceOrderNamed("position"), ConcordanceOrder::kPosition);
  EXPECT_EQ(ConcordanceOrderNamed("2L"), ConcordanceOrder::k2L);
  EXPECT_EQ(ConcordanceOrderNamed("3R"), ConcordanceOrder::k3R);
  EXPECT_EQ(ConcordanceOrderNamed("1r"), std::nullopt);
  EXPECT_EQ(ConcordanceOrderNamed("4L"), std::nullopt);
}

TEST(ContextWordTest, CutsWordsAsTheFormatDoes) {
  const ConcordanceLine running{u"one, two-three ", u"sea", u" four\nFive six"};
  EXPECT_EQ(ContextWord(running, 0, true, 1, true), u"three");
  EXPECT_EQ(ContextWord(running, 0, true, 3, true), u"one");
  EXPECT_EQ(ContextWord(running, 0, true, 2, false), u"Five");
  EXPECT_EQ(ContextWord(running, 0, true, 3, false), u"six");
  EXPECT_EQ(ContextWord(running, 0, true, 3, true), u"one");
  EXPECT_EQ(ContextWord({u"", u"x", u""}, 0, true, 1, false), u"");
  const ConcordanceLine list{u"a b\tc\r\n", u"x", u" d e\tf"};
  EXPECT_EQ(ContextWord(list, 3, true, 1, true), u"b\tc");
  EXPECT_EQ(ContextWord(list, 4, true, 1, true), u"c");
  EXPECT_EQ(ContextWord(list, 4, true, 1, false), u" d e");
  EXPECT_EQ(ContextWord(list, 2, true, 1, true), u"a b\tc");
}

TEST(SortHitsTest, OrdersByTheContextWordThenByPosition) {
  const testing::TempDir dir;
  FileList files{dir.Write("a.txt", "sea bird. sea Apple. sea cat"),
                 dir.Write("b.txt", "sea apple. x sea")};
  HitList hits;
  FindHits(files, 0, true, u"sea", hits);
  ASSERT_EQ(hits.size(), 5U);
  ContextReader reader;
  EXPECT_EQ(SortHits(hits, 0, true, ConcordanceOrder::k1R, PlainWordLess, reader),
            (std::vector<std::uint32_t>{4, 1, 3, 0, 2}));
  EXPECT_EQ(SortHits(hits, 0, true, ConcordanceOrder::kPosition, PlainWordLess, reader),
            (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(SortHits(hits, 0, true, ConcordanceOrder::k1L, PlainWordLess, reader),
            (std::vector<std::uint32_t>{0, 3, 2, 1, 4}));
  EXPECT_TRUE(SortHits(hits, 0, true, ConcordanceOrder::k1R, PlainWordLess, reader, [] {
                return false;
              }).empty());
}

TEST(PlainWordLessTest, IgnoresCaseFirst) {
  EXPECT_TRUE(PlainWordLess(u"apple", u"Bird"));
  EXPECT_TRUE(PlainWordLess(u"Apple", u"apple"));
  EXPECT_FALSE(PlainWordLess(u"apple", u"apple"));
}

}  // namespace
}  // namespace termsift
