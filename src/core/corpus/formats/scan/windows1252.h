#pragma once

// The scanner of Windows-1252 text (and ASCII), with its SSE2 kernel and the
// plain loop beside it. Part of the running-text reader (standardtext.cpp), its
// only includer: the unnamed namespace keeps the linkage, and so the machine
// code, of one file.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/corpus/counts/wordsink.h"
#include "core/corpus/formats/scan/letters.h"
#include "core/corpus/formats/scan/wordends.h"
#include "core/corpus/hits/hitsink.h"
#include "core/corpus/input/decoding.h"

namespace termsift {
namespace {

// Windows-1252 has one code unit per byte: 64 bytes at a time give a mask of
// their letters, then one step per word boundary, so the per-byte work has no
// branches.
class Windows1252Scanner {
 public:
  explicit Windows1252Scanner(const Letters& letters) {
    for (std::size_t byte = 0; byte < 256; ++byte) {
      const char16_t unit = letters.Fold(Windows1252Unit(static_cast<unsigned char>(byte)));
      units_[byte] = unit;
      letters_[byte] = IsLetter(unit) ? 1 : 0;
    }
  }

  template <typename Sink>
  std::size_t Scan(const unsigned char* data, std::size_t size, bool atEnd, Sink& sink) const {
    std::size_t wordStart = 0;
    bool inWord = false;
    for (std::size_t block = 0; block < size; block += 64) {
      const std::size_t length = std::min<std::size_t>(64, size - block);
      std::uint64_t letters = 0;
      if (length < 64 || !AsciiLetters(data + block, letters)) {
        letters = 0;
        for (std::size_t i = 0; i < length; ++i) {
          letters |= std::uint64_t{letters_[data[block + i]]} << i;
        }
      }
      ForEachWordEnd(letters, block, length, inWord, wordStart,
                     [&](std::size_t begin, std::size_t end) {
                       Add(data + begin, end - begin, data + size, sink);
                     });
    }
    if (!inWord) {
      return 0;
    }
    if (!atEnd) {
      return size - wordStart;
    }
    Add(data + wordStart, size - wordStart, data + size, sink);
    return 0;
  }

 private:
  // The letter mask of 64 ASCII bytes, sixteen at a time; false when a byte is
  // not ASCII.
  static bool AsciiLetters(const unsigned char* data, std::uint64_t& letters) {
#if defined(__SSE2__)
    const __m128i lowerBit = _mm_set1_epi8(0x20);
    const __m128i shift = _mm_set1_epi8(static_cast<char>(0x80 - 'a'));
    const __m128i bound = _mm_set1_epi8(static_cast<char>(0x80 + 26));
    std::uint64_t high = 0;
    letters = 0;
    for (int part = 0; part < 4; ++part) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * part));
      high |= static_cast<std::uint32_t>(_mm_movemask_epi8(bytes));
      // (byte | 0x20) - 'a' below 26, as a signed compare after moving the
      // range down by 0x80.
      const __m128i offset = _mm_add_epi8(_mm_or_si128(bytes, lowerBit), shift);
      const auto mask =
          static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(offset, bound)));
      letters |= std::uint64_t{mask} << (16 * part);
    }
    return high == 0;
#else
    (void)data;
    (void)letters;
    return false;
#endif
  }

  template <typename Sink>
  void Add(const unsigned char* word, std::size_t length, const unsigned char* textEnd,
           Sink& sink) const {
    LocateWord(sink, word, length);
    if (IsAscii(word, length, textEnd)) {
      sink.AddAscii(word, length, textEnd);
      return;
    }
    char16_t* const units = sink.Space(length);
    for (std::size_t i = 0; i < length; ++i) {
      units[i] = units_[word[i]];
    }
    sink.Commit(units, length);
  }

  std::array<char16_t, 256> units_{};
  std::array<std::uint8_t, 256> letters_{};
};

}  // namespace
}  // namespace termsift
