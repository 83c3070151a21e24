#include "core/corpus/counts/wordtable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/core/corpus/temp_files.h"

namespace termsift {
namespace {

using testing::Contents;
using Counts = std::vector<std::pair<std::string, Count>>;

constexpr Count kMax = kMaxCount;

TEST(WordTableTest, CountsExactKeysInTheOrderTheyEntered) {
  WordTable table;
  for (const std::u16string_view word :
       {u"Word", u"word", u"Word", u"", u"Word ", u"a\r\nb", u"", u"Word"}) {
    EXPECT_TRUE(table.AddWord(word));
  }
  EXPECT_EQ(Contents(table),
            (Counts{{"Word", 3}, {"word", 1}, {"", 2}, {"Word ", 1}, {"a\r\nb", 1}}));
  EXPECT_EQ(table.CountOf(u"Word"), 3U);
  EXPECT_EQ(table.CountOf(u""), 2U);
  EXPECT_EQ(table.CountOf(u"WORD"), 0U);
  EXPECT_EQ(table.CountOf(u"Wor"), 0U);
}

TEST(WordTableTest, FindsNothingInAnEmptyOrClearedTable) {
  WordTable table;
  EXPECT_EQ(table.CountOf(u"x"), 0U);
  EXPECT_TRUE(table.empty());
  table.AddWord(u"x");
  table.clear();
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.CountOf(u"x"), 0U);
  table.AddCount(u"y", 7);
  EXPECT_EQ(Contents(table), (Counts{{"y", 7}}));
}

TEST(WordTableTest, KeepsEveryKeyWhileGrowing) {
  WordTable table;
  constexpr int kWords = 100000;
  // Long keys that share a prefix and differ only in their last code units.
  const std::u16string prefix = u"a shared beginning of many keys ";
  auto key = [&prefix](int i) {
    std::u16string word = prefix;
    for (; i > 0; i /= 7) word += static_cast<char16_t>(u'0' + i % 7);
    return word;
  };
  for (int i = 0; i < kWords; ++i) {
    ASSERT_TRUE(table.AddCount(key(i), static_cast<std::uint32_t>(i + 1)));
  }
  for (int i = 0; i < kWords; i += 2) {
    ASSERT_TRUE(table.AddWord(key(i)));
  }
  ASSERT_EQ(table.size(), static_cast<std::size_t>(kWords));
  int i = 0;
  for (const WordTable::Entry& entry : table) {
    ASSERT_EQ(entry.word, key(i));
    ASSERT_EQ(entry.cell.H, static_cast<std::uint32_t>(i + 1 + (i % 2 == 0 ? 1 : 0)));
    ASSERT_EQ(table.Position(entry.word), static_cast<std::size_t>(i));
    ++i;
  }
  EXPECT_EQ(table.Position(key(kWords)), table.size());
}

// Keys that end alike and differ only in their first code units, of every short length, so that
// a lookup that compared words by their ends alone would take one for another.
TEST(WordTableTest, TellsApartKeysThatEndAlike) {
  WordTable table;
  constexpr int kWords = 150000;
  auto key = [](int i) {
    std::u16string word;
    for (; i > 0; i /= 40) word += static_cast<char16_t>(u'0' + i % 40);
    return word + u"-end";
  };
  for (int i = 0; i < kWords; ++i) {
    ASSERT_TRUE(table.AddCount(key(i), static_cast<std::uint32_t>(i + 1)));
  }
  for (int i = 0; i < kWords; i += 3) {
    ASSERT_TRUE(table.AddWord(key(i)));
  }
  ASSERT_EQ(table.size(), static_cast<std::size_t>(kWords));
  for (int i = 0; i < kWords; ++i) {
    ASSERT_EQ(table.CountOf(key(i)), static_cast<std::uint32_t>(i + 1 + (i % 3 == 0 ? 1 : 0)));
  }
  EXPECT_EQ(table.CountOf(key(kWords)), 0U);
  EXPECT_EQ(table.CountOf(u"end"), 0U);
}

// Makes a table's lookup worth building on several threads from `types` word types a thread, for
// one test.
class FewTypesPerThread {
 public:
  explicit FewTypesPerThread(std::size_t types) { detail::SetFewestTypesPerThread(types); }
  ~FewTypesPerThread() { detail::SetFewestTypesPerThread(std::size_t{1} << 18); }
};

// Tables of many word types, joined, take their entries in the order given and find every word
// type again, also when the lookup is built on a thread a part.
TEST(WordTableTest, InterleavesPartsAndFindsEveryWordType) {
  const FewTypesPerThread few(1000);
  constexpr std::size_t kWords = 20480;
  const auto key = [](std::size_t i) {
    std::u16string word = u"w";
    for (; i > 0; i /= 10) word += static_cast<char16_t>(u'0' + i % 10);
    return word;
  };
  for (const std::size_t partCount : {1U, 2U, 3U, 8U}) {
    std::vector<WordTable> parts(partCount);
    std::vector<std::uint8_t> from;
    for (std::size_t i = 0; i < kWords; ++i) {
      const std::size_t part = (i * 7 / 5) % partCount;
      ASSERT_TRUE(parts[part].AddCount(key(i), i % 5 + 1));
      from.push_back(static_cast<std::uint8_t>(part));
    }
    WordTable table = WordTable::Interleave(parts, from);
    ASSERT_EQ(table.size(), kWords) << partCount << " parts";
    for (std::size_t i = 0; i < kWords; ++i) {
      ASSERT_EQ(table[i].word, key(i)) << partCount << " parts";
      ASSERT_EQ(table[i].cell.H, i % 5 + 1) << partCount << " parts";
      ASSERT_EQ(table.Position(key(i)), i) << partCount << " parts";
    }
    EXPECT_EQ(table.LargestCount(), 5U);
    EXPECT_EQ(table.Position(key(kWords)), kWords);
    ASSERT_TRUE(table.AddWord(key(kWords)));
    ASSERT_TRUE(table.AddWord(key(3)));
    EXPECT_EQ(table.Position(key(kWords)), kWords);
    EXPECT_EQ(table.CountOf(key(3)), 5U);
    for (const WordTable& part : parts) {
      EXPECT_TRUE(part.empty());
    }
  }
}

TEST(WordTableTest, RefusesACountPastTheLargestValueAndChangesNothing) {
  WordTable table;
  EXPECT_TRUE(table.AddCount(u"full", kMax));
  EXPECT_FALSE(table.AddWord(u"full"));
  EXPECT_FALSE(table.AddCount(u"full", 1));
  EXPECT_TRUE(table.AddCount(u"near", kMax - 5));
  EXPECT_FALSE(table.AddCount(u"near", 6));
  EXPECT_TRUE(table.AddCount(u"near", 5));
  EXPECT_FALSE(table.AddWord(u"near"));
  EXPECT_EQ(Contents(table), (Counts{{"full", kMax}, {"near", kMax}}));
}

// A word's length is kept in one code unit up to a bound and in more past it: lengths on both
// sides of that bound keep their words whole, beside counts as large as any can be.
TEST(WordTableTest, KeepsWordsOfEveryLengthBesideTheLargestCounts) {
  WordTable table;
  std::vector<std::u16string> words;
  for (const std::size_t length : {2047, 65534, 65535, 65536, 70000, 1, 1048576}) {
    words.emplace_back(length, static_cast<char16_t>(u'a' + words.size()));
    words.back().back() = u'\xFFFF';
    ASSERT_TRUE(table.AddCount(words.back(), kMax - 1));
  }
  for (const std::u16string& word : words) {
    ASSERT_TRUE(table.AddWord(word));
    ASSERT_FALSE(table.AddWord(word));
  }
  ASSERT_EQ(table.size(), words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    EXPECT_EQ(table[i].word, words[i]);
    EXPECT_EQ(table[i].cell.H, kMax);
    EXPECT_EQ(table.CountOf(words[i]), kMax);
  }
  EXPECT_EQ(table.CountOf(std::u16string_view(words[3]).substr(1)), 0U);
}

// Counts are kept in 32 bits up to a bound and apart past it: counts that cross it by adding
// keep their sums, in the table and in one joined from tables that hold them.
TEST(WordTableTest, KeepsCountsOnBothSidesOf32Bits) {
  constexpr Count k32 = Count{1} << 32;
  const Count starts[] = {k32 - 3, k32 - 2, k32 - 1, k32, 1, kMax - 1};
  std::vector<WordTable> parts(2);
  Counts expected[2];
  for (std::size_t p = 0; p < 2; ++p) {
    for (std::size_t i = 0; i < std::size(starts); ++i) {
      const std::string word = std::string(1, static_cast<char>('a' + p)) + std::to_string(i);
      const std::u16string word16(word.begin(), word.end());
      ASSERT_TRUE(parts[p].AddCount(word16, starts[i]));
      ASSERT_EQ(parts[p].AddWord(word16), starts[i] < kMax);
      ASSERT_EQ(parts[p].AddWord(word16), starts[i] + 1 < kMax);
      expected[p].emplace_back(word, std::min(starts[i] + 2, kMax));
      EXPECT_EQ(parts[p].CountOf(word16), expected[p].back().second);
    }
    EXPECT_EQ(Contents(parts[p]), expected[p]);
    EXPECT_EQ(parts[p].LargestCount(), kMax);
  }
  const std::uint8_t from[] = {1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1};
  Counts joinedExpected;
  std::size_t next[2] = {0, 0};
  for (const std::uint8_t p : from) {
    joinedExpected.push_back(expected[p][next[p]++]);
  }
  const WordTable joined = WordTable::Interleave(parts, from);
  EXPECT_EQ(Contents(joined), joinedExpected);
  EXPECT_EQ(joined.CountOf(u"b2"), k32 + 1);
  EXPECT_EQ(joined.LargestCount(), kMax);
}

// The i-th of `count` word types whose text fills many blocks of the text store: each begins
// with `first`, they are of every small length, so that some end exactly where a block would,
// and two in the middle are longer than the block they would go into. For `first` = 'x', one of
// them is the empty word.
constexpr std::size_t kManyBlocksOfWords = 30000;
std::u16string ManyBlocksWord(char16_t first, std::size_t i) {
  constexpr std::size_t kMiddle = kManyBlocksOfWords / 2;
  if (i == kMiddle) {
    return first == u'x' ? std::u16string() : std::u16string(1, first);
  }
  if (i == kMiddle + 1) {
    return std::u16string((std::size_t{1} << 21) + 3, first);
  }
  if (i == kMiddle + 2) {
    return std::u16string(std::size_t{1} << 20, static_cast<char16_t>(first + 1));
  }
  std::u16string word(1 + i % 61, first);
  for (std::size_t rest = i; rest > 0 && word.size() > 1; rest /= 26) {
    word[1 + rest % (word.size() - 1)] = static_cast<char16_t>(u'a' + rest % 26);
  }
  word += static_cast<char16_t>(0x4E00 + i % 4096);
  word += static_cast<char16_t>(0x4E00 + i / 4096);
  return word;
}

TEST(WordTableTest, KeepsWordsWhoseTextFillsManyBlocks) {
  WordTable table;
  for (std::size_t i = 0; i < kManyBlocksOfWords; ++i) {
    ASSERT_TRUE(table.AddCount(ManyBlocksWord(u'x', i), i + 1));
  }
  ASSERT_EQ(table.size(), kManyBlocksOfWords);
  for (std::size_t i = 0; i < kManyBlocksOfWords; ++i) {
    const std::u16string word = ManyBlocksWord(u'x', i);
    ASSERT_EQ(table[i].word, word) << i;
    ASSERT_EQ(table[i].cell.H, i + 1);
    ASSERT_EQ(table.Position(word), i);
  }
}

TEST(WordTableTest, InterleavesTablesOfManyBlocksInTheGivenOrder) {
  std::vector<WordTable> parts(2);
  const char16_t firsts[2] = {u'x', u'y'};
  for (std::size_t i = 0; i < kManyBlocksOfWords; ++i) {
    ASSERT_TRUE(parts[0].AddCount(ManyBlocksWord(firsts[0], i), 2 * i + 1));
    ASSERT_TRUE(parts[1].AddCount(ManyBlocksWord(firsts[1], i), 2 * i + 2));
  }
  // The two tables' word types alternate in runs of changing length.
  std::vector<std::uint8_t> from;
  std::vector<std::size_t> taken;
  std::size_t next[2] = {0, 0};
  for (std::size_t run = 1; next[0] < kManyBlocksOfWords || next[1] < kManyBlocksOfWords; ++run) {
    std::uint8_t part = run % 2;
    if (next[part] == kManyBlocksOfWords) part = 1 - part;
    for (std::size_t k = 0; k <= run % 7 && next[part] < kManyBlocksOfWords; ++k) {
      from.push_back(part);
      taken.push_back(next[part]++);
    }
  }
  const WordTable joined = WordTable::Interleave(parts, from);
  ASSERT_EQ(joined.size(), from.size());
  for (std::size_t i = 0; i < from.size(); ++i) {
    const std::u16string word = ManyBlocksWord(firsts[from[i]], taken[i]);
    ASSERT_EQ(joined[i].word, word) << i;
    ASSERT_EQ(joined[i].cell.H, 2 * taken[i] + 1 + from[i]);
    ASSERT_EQ(joined.Position(word), i);
  }
  EXPECT_TRUE(parts[0].empty());
  EXPECT_TRUE(parts[1].empty());
}

}  // namespace
}  // namespace termsift
