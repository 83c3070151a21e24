#include "gui/results/alphabeticalsort.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using termsift::ResultData;
using termsift::ResultEntry;
using termsift::gui::SortAlphabetically;

// Each entry remembers its starting position in F, so the result shows how ties were ordered.
ResultData Entries(const std::vector<std::u16string>& texts) {
  ResultData data;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    ResultEntry entry{texts[i], {}};
    entry.record.F = static_cast<std::uint32_t>(i);
    data.push_back(std::move(entry));
  }
  return data;
}

std::vector<std::pair<std::u16string, std::uint32_t>> TextsAndPositions(const ResultData& data) {
  std::vector<std::pair<std::u16string, std::uint32_t>> result;
  for (const ResultEntry& entry : data) result.emplace_back(entry.text, entry.record.F);
  return result;
}

std::vector<std::u16string> Texts(const ResultData& data) {
  std::vector<std::u16string> result;
  for (const ResultEntry& entry : data) result.push_back(entry.text);
  return result;
}

// The order Qt's own collator gives, letter case ignored, ties in their original order.
ResultData SortedByQCollator(ResultData data, const QLocale& locale, bool descending = false) {
  QCollator collator(locale);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(data.begin(), data.end(), [&](const auto& a, const auto& b) {
    const int order = collator.sortKey(QString::fromStdU16String(a.text))
                          .compare(collator.sortKey(QString::fromStdU16String(b.text)));
    return descending ? order > 0 : order < 0;
  });
  return data;
}

// Words that probe what a collation can get wrong: case, accents and canonically equivalent
// spellings (also with marks out of canonical order), language-specific letters (ch, č, ř, å, ö,
// ß), punctuation and digits, other scripts, characters beyond the BMP, a few characters with a
// long collation key, the empty text, and long shared beginnings that only the full keys tell
// apart.
std::vector<std::u16string> VariedWords() {
  std::vector<std::u16string> words;
  for (const std::u16string_view group :
       {u"zebra APPLE hrad banana apple chata Apple Chata CH ch h i ı İ I ij ĳ",
        u"cz čaj Čaj cukr dům ř rz s š Šaty zz öl ol Öl oz ångström Ångström angstrom",
        u"école ÉCOLE e\u0301cole ecole Ecole ėcole æsir aesir Æsir straße STRASSE strasse",
        u"\u1eadx \u1ead a\u0323\u0302x a\u0302\u0323x ax \u00e2x \ufdfa\ufdfa\ufdfa \ufdfa",
        u"co-op|coop|co op|o'clock|oclock|_under|~tilde|-dash|3rd|10th|2nd",
        u"Ωmega ωmega альфа Альфа бета 日本 中文 한국 ไทย 𝔸lpha 😀smile",
        u"internationalisation internationalization Internationalisation "
        u"internationalisations internationa"}) {
    // The group with spaces inside its words separates them by bars.
    const char16_t separator = group.find(u'|') == std::u16string_view::npos ? u' ' : u'|';
    for (std::size_t start = 0; start <= group.size();) {
      const std::size_t end = std::min(group.find(separator, start), group.size());
      words.emplace_back(group.substr(start, end - start));
      start = end + 1;
    }
  }
  words.emplace_back();
  // Random words over a small mixed alphabet, many with a common long beginning.
  const std::u16string alphabet = u"aAáÁcCčČhHeEéěrřRŘsSšzZ -'0";
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 14);
  for (int i = 0; i < 3000; ++i) {
    std::u16string word = i % 3 == 0 ? u"prefixprefix" : u"";
    for (int k = length(random); k > 0; --k) word += alphabet[letter(random)];
    words.push_back(word);
  }
  return words;
}

struct LocaleCase {
  const char* name;
  QLocale locale;
};

void PrintTo(const LocaleCase& test, std::ostream* out) {
  *out << test.name;
}

class AgreesWithQCollator : public testing::TestWithParam<LocaleCase> {};

TEST_P(AgreesWithQCollator, OnVariedWords) {
  const QLocale& locale = GetParam().locale;
  ResultData data = Entries(VariedWords());
  const ResultData expected = SortedByQCollator(data, locale);
  SortAlphabetically(data, locale);
  EXPECT_EQ(TextsAndPositions(data), TextsAndPositions(expected));
}

// Words of ASCII letters only, in both cases, short and long, many alike in their beginnings
// or spelling a contraction, among the varied words: the keys made from letters order with the
// collator's keys of the others as QCollator's keys do, in both directions.
TEST_P(AgreesWithQCollator, OnLetterWordsAmongOthersInEitherDirection) {
  std::vector<std::u16string> words = VariedWords();
  const std::u16string letters = u"aAbBcChHiIlLsSzZ";
  std::mt19937 random(9);
  std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
  std::uniform_int_distribution<int> length(1, 60);
  for (int i = 0; i < 3000; ++i) {
    std::u16string word = i % 4 == 0 ? u"Understand" : u"";
    for (int k = length(random); k > 0; --k) word += letters[letter(random)];
    words.push_back(word);
  }
  std::shuffle(words.begin(), words.end(), random);
  const QLocale& locale = GetParam().locale;
  for (const bool descending : {false, true}) {
    ResultData data = Entries(words);
    const ResultData expected = SortedByQCollator(data, locale, descending);
    SortAlphabetically(data, locale, descending);
    EXPECT_EQ(TextsAndPositions(data), TextsAndPositions(expected)) << "descending " << descending;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Locales, AgreesWithQCollator,
    testing::Values(LocaleCase{"English", QLocale(QLocale::English, QLocale::UnitedStates)},
                    LocaleCase{"Czech", QLocale(QLocale::Czech, QLocale::Czechia)},
                    LocaleCase{"German", QLocale(QLocale::German, QLocale::Germany)},
                    LocaleCase{"Swedish", QLocale(QLocale::Swedish, QLocale::Sweden)},
                    LocaleCase{"Turkish", QLocale(QLocale::Turkish, QLocale::Turkey)},
                    LocaleCase{"Thai", QLocale(QLocale::Thai, QLocale::Thailand)},
                    LocaleCase{"SerbianLatin",
                               QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia)},
                    LocaleCase{
                        "ChineseTraditional",
                        QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan)}),
    [](const testing::TestParamInfo<LocaleCase>& param) { return std::string(param.param.name); });

struct OrderCase {
  const char* name;
  QLocale locale;
  std::vector<std::u16string> input;
  std::vector<std::u16string> sorted;
};

void PrintTo(const OrderCase& test, std::ostream* out) {
  *out << test.name;
}

class KnownOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(KnownOrder, IsKept) {
  const OrderCase& test = GetParam();
  ResultData data = Entries(test.input);
  SortAlphabetically(data, test.locale);
  EXPECT_EQ(Texts(data), test.sorted);
}

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kCzech(QLocale::Czech, QLocale::Czechia);

INSTANTIATE_TEST_SUITE_P(
    Cases, KnownOrder,
    testing::Values(
        // Texts differing only in case, or spelt with a combining accent, tie and keep their order.
        OrderCase{"EnglishCaseTies",
                  kEnglish,
                  {u"b", u"APPLE", u"apple", u"B", u"Apple"},
                  {u"APPLE", u"apple", u"Apple", u"b", u"B"}},
        OrderCase{"EnglishCaseTiesReversed",
                  kEnglish,
                  {u"Apple", u"B", u"apple", u"APPLE", u"b"},
                  {u"Apple", u"apple", u"APPLE", u"B", u"b"}},
        OrderCase{"EnglishAccentsAfterCaseTies",
                  kEnglish,
                  {u"\u00e9cole", u"Ecole", u"e\u0301cole", u"ecole", u"\u00c9COLE", u"f"},
                  {u"Ecole", u"ecole", u"\u00e9cole", u"e\u0301cole", u"\u00c9COLE", u"f"}},
        OrderCase{"EnglishLongSharedBeginning",
                  kEnglish,
                  {u"internationalizing", u"internationalization", u"Internationalisation",
                   u"internationalisation", u"internationa"},
                  {u"internationa", u"Internationalisation", u"internationalisation",
                   u"internationalization", u"internationalizing"}},
        OrderCase{"CzechLetters",
                  kCzech,
                  {u"zebra", u"chata", u"hrad", u"\u010daj", u"cukr", u"d\u016fm", u"Chata",
                   u"\u0159ada", u"rz", u"\u0161aty", u"s"},
                  {u"cukr", u"\u010daj", u"d\u016fm", u"hrad", u"chata", u"Chata", u"rz",
                   u"\u0159ada", u"s", u"\u0161aty", u"zebra"}},
        // The C locale orders case-folded code units: punctuation falls between the letters'
        // capitals and small letters, unlike any linguistic order.
        OrderCase{"CCodeUnits",
                  QLocale::c(),
                  {u"~", u"a", u"B", u"_", u"A", u"b"},
                  {u"_", u"a", u"A", u"B", u"b", u"~"}}),
    [](const testing::TestParamInfo<OrderCase>& param) { return std::string(param.param.name); });

// The C locale's order, made the plainest way: each text folded by Qt, the folded texts
// compared unit by unit, a stable sort.
ResultData SortedByFoldedText(ResultData data, bool descending) {
  const auto folded = [](const ResultEntry& entry) {
    return QString::fromStdU16String(entry.text).toCaseFolded().toStdU16String();
  };
  std::stable_sort(data.begin(), data.end(), [&](const ResultEntry& a, const ResultEntry& b) {
    return descending ? folded(b) < folded(a) : folded(a) < folded(b);
  });
  return data;
}

// Every ASCII character, letters in both cases, and a few beyond ASCII whose folding differs
// from simple lowering (ß, the fi ligature, final sigma, a character beyond the BMP), many
// texts tying once folded.
TEST(SortAlphabetically, TheCLocaleOrdersAsFoldedTextsInEitherDirection) {
  std::u16string units;
  for (char16_t unit = 0; unit < 0x80; ++unit) units += unit;
  units += u"ÄäßẞﬁΣσς𝐀";
  std::mt19937 random(5);
  std::uniform_int_distribution<std::size_t> unit(0, units.size() - 1);
  std::uniform_int_distribution<int> length(0, 6);
  std::uniform_int_distribution<int> ascii(0, 3);
  std::vector<std::u16string> texts;
  for (int i = 0; i < 4000; ++i) {
    std::u16string text;
    for (int k = length(random); k > 0; --k) {
      text += ascii(random) == 0 ? units[unit(random)] : static_cast<char16_t>(u'a' + k % 3);
      if (ascii(random) == 0 && text.back() >= u'a' && text.back() <= u'z') text.back() -= 32;
    }
    texts.push_back(text);
  }
  for (const bool descending : {false, true}) {
    ResultData data = Entries(texts);
    const ResultData expected = SortedByFoldedText(data, descending);
    SortAlphabetically(data, QLocale::c(), descending);
    EXPECT_EQ(TextsAndPositions(data), TextsAndPositions(expected));
  }
}

TEST(SortAlphabetically, LeavesAnEmptyListEmpty) {
  ResultData data;
  SortAlphabetically(data, kEnglish);
  EXPECT_TRUE(data.empty());
}

}  // namespace
