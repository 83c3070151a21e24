#include "gui/results/letterkeys.h"

#include <unicode/uset.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>

#include "gui/results/collationkey.h"

namespace termsift::gui {

namespace {

bool IsAsciiLetter(UChar32 c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

constexpr std::u16string_view kLetters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

struct SetCloser {
  void operator()(USet* set) const { uset_close(set); }
};
using Set = std::unique_ptr<USet, SetCloser>;

// The ASCII letters that may have collation elements of their own whatever their neighbours:
// none that is part of a contraction or context made of ASCII letters only (a word of other
// letters cannot contain it), and none that expands to several elements. Empty if the
// collator cannot tell.
std::u16string StandAloneLetters(const UCollator* collator) {
  const Set contractions(uset_openEmpty());
  const Set expansions(uset_openEmpty());
  UErrorCode status = U_ZERO_ERROR;
  ucol_getContractionsAndExpansions(collator, contractions.get(), expansions.get(), true, &status);
  if (U_FAILURE(status)) return {};
  std::u16string excluded;
  for (const char16_t letter : kLetters) {
    if (uset_contains(expansions.get(), letter)) excluded += letter;
  }
  const std::int32_t items = uset_getItemCount(contractions.get());
  for (std::int32_t i = 0; i < items; ++i) {
    UChar32 first = 0;
    UChar32 last = 0;
    std::u16string text(64, u'\0');
    UErrorCode itemStatus = U_ZERO_ERROR;
    const std::int32_t length = uset_getItem(contractions.get(), i, &first, &last, text.data(),
                                             static_cast<std::int32_t>(text.size()), &itemStatus);
    if (U_FAILURE(itemStatus)) return {};
    if (length == 0) {
      // A range of single characters.
      for (const char16_t letter : kLetters) {
        if (letter >= first && letter <= last) excluded += letter;
      }
      continue;
    }
    text.resize(static_cast<std::size_t>(length));
    if (std::all_of(text.begin(), text.end(), IsAsciiLetter)) excluded += text;
  }
  std::u16string letters;
  for (const char16_t letter : kLetters) {
    if (excluded.find(letter) == std::u16string::npos) letters += letter;
  }
  return letters;
}

std::vector<std::uint8_t> SortKey(const UCollator* collator, std::u16string_view text) {
  std::vector<std::uint8_t> key;
  AppendSortKey(collator, text, key);
  return key;
}

// Primary bytes 0 to 2 are the key's terminator and separators, never a letter's weight.
constexpr std::uint8_t kLowestPrimary = 3;

}  // namespace

LetterKeys::LetterKeys(const UCollator* collator) {
  const std::u16string letters = StandAloneLetters(collator);
  if (letters.empty()) return;
  // The keys of x, xx, xxx… for the first such letter x: as many bytes of its primary, then
  // what this length has after them.
  std::u16string repeated;
  std::uint8_t base = 0;
  for (std::size_t n = 1; n <= kMaxLetters; ++n) {
    repeated += letters[0];
    const std::vector<std::uint8_t> key = SortKey(collator, repeated);
    if (n == 1) base = key[0];
    if (base < kLowestPrimary || key.size() <= n + 1 || key[n] != 1 ||
        std::any_of(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(n),
                    [base](std::uint8_t byte) { return byte != base; })) {
      tails_.clear();
      tailStarts_.resize(1);
      return;
    }
    tails_.insert(tails_.end(), key.begin() + static_cast<std::ptrdiff_t>(n), key.end());
    tailStarts_.push_back(tails_.size());
  }
  const std::span<const std::uint8_t> tail1(tails_.data(), tailStarts_[1]);
  std::array<std::uint8_t, 128> primary{};
  for (const char16_t letter : letters) {
    const std::vector<std::uint8_t> key = SortKey(collator, std::u16string_view(&letter, 1));
    if (key[0] >= kLowestPrimary &&
        std::equal(key.begin() + 1, key.end(), tail1.begin(), tail1.end())) {
      primary[letter] = key[0];
    }
  }
  const std::span<const std::uint8_t> tail2(tails_.data() + tailStarts_[1],
                                            tailStarts_[2] - tailStarts_[1]);
  for (const char16_t first : letters) {
    for (const char16_t second : letters) {
      if (primary[first] == 0 || primary[second] == 0) continue;
      const char16_t pair[] = {first, second};
      const std::vector<std::uint8_t> key = SortKey(collator, std::u16string_view(pair, 2));
      if (key.size() != 2 + tail2.size() || key[0] != primary[first] || key[1] != primary[second] ||
          !std::equal(tail2.begin(), tail2.end(), key.begin() + 2)) {
        return;
      }
    }
  }
  primary_ = primary;
}

bool LetterKeys::Append(std::vector<std::uint8_t>& bytes, std::u16string_view text) const {
  // Without checked letters there are no lengths either.
  const std::size_t n = text.size();
  if (n == 0 || n >= tailStarts_.size()) return false;
  if (std::any_of(text.begin(), text.end(), [this](char16_t unit) {
        return unit >= primary_.size() || primary_[unit] == 0;
      })) {
    return false;
  }
  for (const char16_t unit : text) bytes.push_back(primary_[unit]);
  bytes.insert(bytes.end(), tails_.begin() + static_cast<std::ptrdiff_t>(tailStarts_[n - 1]),
               tails_.begin() + static_cast<std::ptrdiff_t>(tailStarts_[n]));
  return true;
}

}  // namespace termsift::gui
