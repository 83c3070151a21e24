#pragma once

// The letter tables the scanners share, and a fast test for ASCII words.
// Part of the running-text reader (standardtext.cpp), its only includer: the
// unnamed namespace keeps the linkage, and so the machine code, of one file.

#include <array>
#include <cstdint>
#include <cstring>

#include "core/corpus/letters/casefold.h"
#include "core/corpus/letters/isletter.h"

namespace termsift {
namespace {

// The code unit that stands in the text for `unit` (lower-cased when asked),
// and whether it is a letter.
class Letters {
 public:
  explicit Letters(bool lowerCase) : lowerCase_(lowerCase), lower_(LowerCaseUnits()) {
    for (std::uint32_t unit = 0; unit < kSmall; ++unit) {
      const char16_t folded = Fold(static_cast<char16_t>(unit));
      if (IsLetter(folded)) {
        small_[unit / 64] |= std::uint64_t{1} << (unit % 64);
      }
    }
  }

  char16_t Fold(char16_t unit) const { return lowerCase_ ? lower_[unit] : unit; }

  // Whether the text's unit for `unit` is a letter.
  bool IsTextLetter(char16_t unit) const {
    return unit < kSmall ? (small_[unit / 64] >> (unit % 64)) & 1U : IsLetter(Fold(unit));
  }

  bool lowerCase() const { return lowerCase_; }

 private:
  static constexpr std::uint32_t kSmall = 0x800;

  bool lowerCase_;
  const char16_t* lower_;
  std::array<std::uint64_t, kSmall / 64> small_{};
};

// Whether the `length` bytes at `word` are ASCII; reads 16 bytes at once where
// `textEnd` allows.
[[gnu::always_inline]] inline bool IsAscii(const unsigned char* word, std::size_t length,
                                           const unsigned char* textEnd) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  if (length <= 16 && textEnd - word >= 16) {
    std::array<std::uint64_t, 2> halves{};
    std::memcpy(halves.data(), word, 16);
    const std::size_t bits = 8 * length;
    const std::uint64_t lowMask = bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
    const std::uint64_t highMask = bits <= 64    ? 0
                                   : bits >= 128 ? ~std::uint64_t{0}
                                                 : (std::uint64_t{1} << (bits - 64)) - 1;
    return (((halves[0] & lowMask) | (halves[1] & highMask)) & kHighBits) == 0;
  }
  std::uint64_t high = 0;
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, word + i, 8);
    high |= bytes;
  }
  for (; i < length; ++i) {
    high |= word[i];
  }
  return (high & kHighBits) == 0;
}

// The two sets of tables, made once.
const Letters& LettersFor(bool lowerCase) {
  static const Letters plain(false);
  static const Letters folded(true);
  return lowerCase ? folded : plain;
}

}  // namespace
}  // namespace termsift
