#pragma once

#include <unicode/ucol.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace termsift::gui {

// Collation keys of words made only of ASCII letters, put together from each letter's primary
// weight instead of by the collator. The collator is checked first, and a word gets its key
// this way only where the checks show that the collator would make the very same bytes:
// - no contraction, context or expansion involves the word's letters, so each letter has its
//   own collation elements whatever its neighbours;
// - each letter's own key is one primary byte followed by what the key of the first such
//   letter x has there, so each letter has one primary weight and the secondary weights of x;
// - the key of every two letters is their two primary bytes and what "xx" has after them, so no
//   letter's primary is compressed against the one before it.
// A key's primary level is then the letters' bytes in order, and what follows it is what a word
// of as many x's has there, which the collator itself gives for each length.
class LetterKeys {
 public:
  explicit LetterKeys(const UCollator* collator);

  // Appends the key of `text` and returns true, or returns false with `bytes` unchanged when
  // `text` is empty, longer than kMaxLetters or has a unit other than a checked letter.
  bool Append(std::vector<std::uint8_t>& bytes, std::u16string_view text) const;

  // Longer words go to the collator.
  static constexpr std::size_t kMaxLetters = 48;

 private:
  // A letter's primary byte, 0 for a unit that gets no key here.
  std::array<std::uint8_t, 128> primary_{};
  // What follows the primary level in the key of n letters: bytes [tailStarts_[n - 1],
  // tailStarts_[n]).
  std::vector<std::uint8_t> tails_;
  std::vector<std::size_t> tailStarts_{0};
};

}  // namespace termsift::gui
