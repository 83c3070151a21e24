/*
 * Checks how the hits of a search are put in order by a word of their context. FindHits fills a
 * HitList, a ContextReader fetches the text around a hit, ContextWord cuts one word out of it, and
 * SortHits combines these into a list of hit indices. Small texts have their order written out by
 * hand. For large ones the expected result comes from a plainer route, such as reading hit by hit
 * or reading an uncompressed copy. Hits that compare equal keep their order of position.
 */
#include "core/concordance/concordancesort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "tests/support/tempdir.h"

namespace termsift {
namespace {

TEST(ConcordanceOrderNamedTest, KnowsTheSevenNames) {
  EXPECT_EQ(ConcordanceOrderNamed("position"), ConcordanceOrder::kPosition);
  EXPECT_EQ(ConcordanceOrderNamed("2L"), ConcordanceOrder::k2L);
  EXPECT_EQ(ConcordanceOrderNamed("3R"), ConcordanceOrder::k3R);
  // The names are matched with their case, so a small "r" is unknown.
  EXPECT_EQ(ConcordanceOrderNamed("1r"), std::nullopt);
  EXPECT_EQ(ConcordanceOrderNamed("4L"), std::nullopt);
}

TEST(ContextWordTest, CutsWordsAsTheFormatDoes) {
  // Words are counted outwards from the node: on the left, 1 is "three" and 3 is "one". The comma
  // and the hyphen both separate words here.
  const ConcordanceLine running{u"one, two-three ", u"sea", u" four\nFive six"};
  EXPECT_EQ(ContextWord(running, 0, true, 1, true), u"three");
  EXPECT_EQ(ContextWord(running, 0, true, 3, true), u"one");
  EXPECT_EQ(ContextWord(running, 0, true, 2, false), u"Five");
  EXPECT_EQ(ContextWord(running, 0, true, 3, false), u"six");
  EXPECT_EQ(ContextWord(running, 0, true, 3, true), u"one");
  EXPECT_EQ(ContextWord({u"", u"x", u""}, 0, true, 1, false), u"");
  // The second argument changes what separates words. With 3 the space does and the tab does not,
  // giving "b\tc"; with 4 the tab does, giving "c" and keeping the space in " d e"; with 2 the
  // whole line is one word.
  const ConcordanceLine list{u"a b\tc\r\n", u"x", u" d e\tf"};
  EXPECT_EQ(ContextWord(list, 3, true, 1, true), u"b\tc");
  EXPECT_EQ(ContextWord(list, 4, true, 1, true), u"c");
  EXPECT_EQ(ContextWord(list, 4, true, 1, false), u" d e");
  EXPECT_EQ(ContextWord(list, 2, true, 1, true), u"a b\tc");
}

TEST(SortHitsTest, OrdersByTheContextWordThenByPosition) {
  const testing::TempDir dir;
  // Hits 0 to 2 are in a.txt, 3 and 4 in b.txt. By the next word, hit 4 has none and comes first,
  // then Apple (1), apple (3), bird (0) and cat (2). By the previous word, hits 0 and 3 both start
  // a file, so they tie on an empty word and stay in order.
  FileList files{dir.Write("a.txt", "sea bird. sea Apple. sea cat"),
                 dir.Write("b.txt", "sea apple. x sea")};
  HitList hits;
  FindHits(files, 0, true, u"sea", hits);
  ASSERT_EQ(hits.size(), 5U);
  const std::string automatic(kAutoEncoding);
  EXPECT_EQ(SortHits(hits, 0, true, ConcordanceOrder::k1R, PlainWordLess, automatic),
            (std::vector<std::uint32_t>{4, 1, 3, 0, 2}));
  EXPECT_EQ(SortHits(hits, 0, true, ConcordanceOrder::kPosition, PlainWordLess, automatic),
            (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(SortHits(hits, 0, true, ConcordanceOrder::k1L, PlainWordLess, automatic),
            (std::vector<std::uint32_t>{0, 3, 2, 1, 4}));
  // A callback that returns false stops the sort, and the result is empty rather than partly
  // ordered.
  EXPECT_TRUE(
      SortHits(hits, 0, true, ConcordanceOrder::k1R, PlainWordLess, automatic, [](std::size_t) {
        return false;
      }).empty());
}

// Files of a few MiB whose hits straddle the pieces a forward read takes, with words of every
// length around them.
std::vector<std::string> LargeFiles(const testing::TempDir& dir) {
  std::vector<std::string> files;
  for (const int seed : {1, 2}) {
    std::string text;
    unsigned state = static_cast<unsigned>(seed);
    // 3 << 19 is 1,572,864 bytes for each file.
    while (text.size() < (std::size_t{3} << 19)) {
      // Unsigned arithmetic wraps around by definition, so the same text is made on each run.
      state = state * 1103515245U + 12345U;
      const unsigned pick = (state >> 16) % 7;
      // A filler word is one letter from b to g repeated 1 to 9 times, so it can never be "sea" by
      // chance.
      text += pick == 0 ? "sea" : std::string(1 + (state >> 8) % 9, static_cast<char>('a' + pick));
      text += (state >> 4) % 5 == 0 ? "\n" : " ";
    }
    files.push_back(dir.Write("large" + std::to_string(seed) + ".txt", text));
  }
  return files;
}

TEST(SortHitsTest, ReadingForwardGivesTheSameLinesAndOrderAsReadingEachHit) {
  const testing::TempDir dir;
  HitList hits;
  FindHits(LargeFiles(dir), 0, true, u"sea", hits);
  ASSERT_GT(hits.size(), 50000U);
  // The two readers get the same hits in the same order and differ only in their read pattern.
  ContextReader eachHit;
  ContextReader forward(std::string(kAutoEncoding), ReadPattern::kForward);
  std::vector<std::u16string> words;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const HitList::File& file = hits.files()[hits.FileOf(i)];
    const ConcordanceLine line = eachHit.Read(file.name, *file.layout, hits[i], {160, false});
    const ConcordanceLine ahead = forward.Read(file.name, *file.layout, hits[i], {160, false});
    ASSERT_EQ(ahead.left, line.left) << i;
    ASSERT_EQ(ahead.node, line.node) << i;
    ASSERT_EQ(ahead.right, line.right) << i;
    words.push_back(ContextWord(line, 0, true, 2, false));
  }
  // Starting from ascending indices, a stable sort leaves hits with equal words in order of
  // position, the tie rule SortHits has to follow.
  std::vector<std::uint32_t> expected(hits.size());
  std::iota(expected.begin(), expected.end(), 0U);
  std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
    return PlainWordLess(words[a], words[b]);
  });
  EXPECT_EQ(
      SortHits(hits, 0, true, ConcordanceOrder::k2R, PlainWordLess, std::string(kAutoEncoding)),
      expected);
}

// The decoded text of a compressed file is read in pieces too, kept behind as reads go on and
// read again from the start for a hit before them.
TEST(ContextReaderTest, ReadsALargeCompressedFileAsItsPlainCopy) {
  const testing::TempDir dir;
  const std::string plain = LargeFiles(dir)[0];
  // The -k option keeps the plain file, which is still needed for comparison, and the packed one
  // appears beside it with .gz added.
  ASSERT_EQ(std::system(("gzip -k '" + plain + "'").c_str()), 0);
  HitList plainHits;
  HitList packedHits;
  FindHits({plain}, 0, true, u"sea", plainHits);
  FindHits({plain + ".gz"}, 0, true, u"sea", packedHits);
  ASSERT_EQ(packedHits.size(), plainHits.size());
  std::vector<std::size_t> order(plainHits.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // After one pass forward the order jumps to the last hit, back to the first, ahead to the middle
  // and back to the second, so the packed reader has to return to text it has passed.
  order.insert(order.end(), {plainHits.size() - 1, 0, plainHits.size() / 2, 1});
  ContextReader plainReader;
  ContextReader packedReader;
  for (const std::size_t i : order) {
    const ConcordanceLine expected =
        plainReader.Read(plain, *plainHits.files()[0].layout, plainHits[i], {160, false});
    const ConcordanceLine line = packedReader.Read(plain + ".gz", *packedHits.files()[0].layout,
                                                   packedHits[i], {160, false});
    ASSERT_EQ(line.left, expected.left) << i;
    ASSERT_EQ(line.right, expected.right) << i;
  }
}

TEST(SortHitsTest, TellsHowManyHitsAreRead) {
  const testing::TempDir dir;
  HitList hits;
  FindHits(LargeFiles(dir), 0, true, u"sea", hits);
  std::vector<std::size_t> told;
  const std::vector<std::uint32_t> sorted =
      SortHits(hits, 0, true, ConcordanceOrder::k1L, PlainWordLess, std::string(kAutoEncoding),
               [&told](std::size_t read) {
                 told.push_back(read);
                 return true;
               });
  EXPECT_EQ(sorted.size(), hits.size());
  // An assertion that ends the test, since back() on an empty vector is undefined.
  ASSERT_FALSE(told.empty());
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  // The last number told is below the total, so a caller cannot wait for the full count as a sign
  // of the end.
  EXPECT_LT(told.back(), hits.size());
}

TEST(PlainWordLessTest, IgnoresCaseFirst) {
  // By code unit "B" comes before "a", so this holds only when case is ignored. Case then decides
  // between Apple and apple, and equal words give false, as a sort requires.
  EXPECT_TRUE(PlainWordLess(u"apple", u"Bird"));
  EXPECT_TRUE(PlainWordLess(u"Apple", u"apple"));
  EXPECT_FALSE(PlainWordLess(u"apple", u"apple"));
}

}  // namespace
}  // namespace termsift
