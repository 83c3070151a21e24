#include "corpus/wordtable.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_files.h"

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
  EXPECT_EQ(table.Find(u"Word")->H, 3U);
  EXPECT_EQ(table.Find(u"")->H, 2U);
  EXPECT_EQ(table.Find(u"WORD"), nullptr);
  EXPECT_EQ(table.Find(u"Wor"), nullptr);
}

TEST(WordTableTest, FindsNothingInAnEmptyOrClearedTable) {
  WordTable table;
  EXPECT_EQ(table.Find(u"x"), nullptr);
  EXPECT_TRUE(table.empty());
  table.AddWord(u"x");
  table.clear();
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.Find(u"x"), nullptr);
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
    ASSERT_EQ(table.Find(entry.word), &entry.cell);
    ++i;
  }
  EXPECT_EQ(table.Find(key(kWords)), nullptr);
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

}  // namespace
}  // namespace termsift
