#pragma once

// The words of a block of 64 positions, from the mask of its letters.
// Part of the running-text reader (standardtext.cpp), its only includer: the
// unnamed namespace keeps the linkage, and so the machine code, of one file.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace termsift {
namespace {

// Steps through the words of a block of `length` (at most 64) positions from
// `block`, whose letters are the bits of `letters`: add(begin, end) for each
// word that ends in it; a word that reaches its end stays open in `inWord` and
// `wordStart`. Starts and ends are taken in pairs, so that no branch depends on
// the text.
template <typename Add>
[[gnu::always_inline]] inline void ForEachWordEnd(std::uint64_t letters, std::size_t block,
                                                  std::size_t length, bool& inWord,
                                                  std::size_t& wordStart, Add add) {
  const std::uint64_t before = (letters << 1) | (inWord ? 1U : 0U);
  const std::uint64_t inBlock = length < 64 ? (std::uint64_t{1} << length) - 1 : ~std::uint64_t{0};
  std::uint64_t starts = letters & ~before & inBlock;
  std::uint64_t ends = ~letters & before & inBlock;
  if (inWord && ends != 0) {
    add(wordStart, block + static_cast<std::size_t>(std::countr_zero(ends)));
    ends &= ends - 1;
  }
  while (ends != 0) {
    add(block + static_cast<std::size_t>(std::countr_zero(starts)),
        block + static_cast<std::size_t>(std::countr_zero(ends)));
    starts &= starts - 1;
    ends &= ends - 1;
  }
  if (starts != 0) {
    wordStart = block + static_cast<std::size_t>(std::countr_zero(starts));
  }
  inWord = ((letters >> (length - 1)) & 1) != 0;
}

}  // namespace
}  // namespace termsift
