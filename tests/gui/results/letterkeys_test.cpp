/*
 * Compares sort keys that LetterKeys builds from single letters with the keys the collator makes
 * for the whole word. LetterWords supplies the words, and each locale in the list at the end runs
 * them through its own collator. A word may also be refused, and then the key must stay as it was.
 * A second test feeds words that have to be refused.
 */
#include "gui/results/letterkeys.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "gui/results/collationkey.h"

namespace {

using termsift::gui::AppendSortKey;
using termsift::gui::LetterKeys;
using termsift::gui::OpenCollator;

struct LocaleCase {
  const char* name;
  QLocale locale;
  // Whether every word of ASCII letters up to the longest length gets its key from the letters.
  bool allLetters;
};

// GoogleTest finds this by argument-dependent lookup, so a failure names the locale instead of
// dumping the bytes of the struct.
void PrintTo(const LocaleCase& test, std::ostream* out) {
  *out << test.name;
}

class LetterKeysOf : public testing::TestWithParam<LocaleCase> {};

// Words of ASCII letters in both cases, many of them spelling the contractions and special
// letters of the locales below (ch, dzs, aa, ll, rh, I), of every length around the longest.
std::vector<std::u16string> LetterWords() {
  const std::u16string letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const std::vector<std::u16string> pieces{u"ch", u"Ch", u"CH", u"dzs", u"ddzs", u"aa",
                                           u"Aa", u"ll", u"rh", u"I",   u"i",    u"ng"};
  std::mt19937 random(3);
  std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> shape(0, 4);
  std::vector<std::u16string> words;
  // Runs two lengths past the limit, so refused words are covered as well as accepted ones, and
  // starts at the empty word.
  for (std::size_t length = 0; length <= LetterKeys::kMaxLetters + 2; ++length) {
    for (int i = 0; i < 300; ++i) {
      std::u16string word;
      while (word.size() < length) {
        if (shape(random) == 0) {
          word += pieces[piece(random)];
        } else {
          word += letters[letter(random)];
        }
      }
      // A piece can overshoot the length: at length 4, "abc" plus "dzs" has six letters and is cut
      // to "abcd".
      word.resize(length);
      words.push_back(word);
    }
  }
  return words;
}

// Every key made from the letters is byte for byte the collator's own.
TEST_P(LetterKeysOf, EqualTheCollatorsKeys) {
  const termsift::gui::Collator collator = OpenCollator(GetParam().locale);
  ASSERT_TRUE(collator);
  const LetterKeys letters(collator.get());
  std::size_t made = 0;
  for (const std::u16string& word : LetterWords()) {
    // The key starts with a byte of its own, which shows that Append adds after what is there and
    // that a refusal leaves the key untouched.
    std::vector<std::uint8_t> key{7};
    if (!letters.Append(key, word)) {
      EXPECT_EQ(key, std::vector<std::uint8_t>{7});
      // A refusal is accepted for the empty word, for a word over the limit, and in locales where
      // allLetters is false.
      EXPECT_FALSE(GetParam().allLetters && !word.empty() &&
                   word.size() <= LetterKeys::kMaxLetters);
      continue;
    }
    ++made;
    std::vector<std::uint8_t> expected{7};
    AppendSortKey(collator.get(), word, expected);
    EXPECT_EQ(key, expected) << QString::fromStdU16String(word).toStdString();
  }
  // Without this the test would pass for a locale in which every word is refused.
  EXPECT_GT(made, 0u);
}

// Words of other characters, or too long, go to the collator.
TEST(LetterKeys, MakeNoKeyOfOtherWords) {
  const termsift::gui::Collator collator = OpenCollator(QLocale(QLocale::English));
  ASSERT_TRUE(collator);
  const LetterKeys letters(collator.get());
  // The last word is plain letters but one over the limit; those between it and the empty word
  // each hold a character that is no ASCII letter.
  for (const std::u16string& word :
       {std::u16string(), std::u16string(u"co-op"), std::u16string(u"caf\u00e9"),
        std::u16string(u"a1"), std::u16string(u"zz\U0001d400"), std::u16string(u"a b"),
        std::u16string(LetterKeys::kMaxLetters + 1, u'a')}) {
    std::vector<std::uint8_t> key;
    EXPECT_FALSE(letters.Append(key, word));
    EXPECT_TRUE(key.empty());
  }
}

// The names become part of the test names, where GoogleTest takes no spaces, hence FrenchCanada.
INSTANTIATE_TEST_SUITE_P(
    Locales, LetterKeysOf,
    testing::Values(LocaleCase{"English", QLocale(QLocale::English, QLocale::UnitedStates), true},
                    LocaleCase{"German", QLocale(QLocale::German, QLocale::Germany), true},
                    LocaleCase{"Swedish", QLocale(QLocale::Swedish, QLocale::Sweden), true},
                    LocaleCase{"FrenchCanada", QLocale(QLocale::French, QLocale::Canada), true},
                    LocaleCase{"Czech", QLocale(QLocale::Czech, QLocale::Czechia), false},
                    LocaleCase{"Danish", QLocale(QLocale::Danish, QLocale::Denmark), false},
                    LocaleCase{"Hungarian", QLocale(QLocale::Hungarian, QLocale::Hungary), false},
                    LocaleCase{"Welsh", QLocale(QLocale::Welsh, QLocale::UnitedKingdom), false},
                    LocaleCase{"Turkish", QLocale(QLocale::Turkish, QLocale::Turkey), false},
                    LocaleCase{"Lithuanian", QLocale(QLocale::Lithuanian, QLocale::Lithuania),
                               false},
                    LocaleCase{"Spanish", QLocale(QLocale::Spanish, QLocale::Spain), true},
                    LocaleCase{"Russian", QLocale(QLocale::Russian, QLocale::Russia), false},
                    LocaleCase{"Japanese", QLocale(QLocale::Japanese, QLocale::Japan), false}),
    [](const testing::TestParamInfo<LocaleCase>& param) { return std::string(param.param.name); });

}  // namespace
