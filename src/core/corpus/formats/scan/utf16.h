#pragma once

// The scanner of UTF-16 text in either byte order, with its SSE2 kernel and the
// plain loop beside it. Part of the running-text reader (standardtext.cpp), its
// only includer: the unnamed namespace keeps the linkage, and so the machine
// code, of one file.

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

namespace termsift {
namespace {

// UTF-16 in either byte order; a lone last byte is no unit.
template <bool kBigEndian>
class Utf16Scanner {
 public:
  explicit Utf16Scanner(const Letters& letters) : letters_(letters) {}

  template <typename Sink>
  std::size_t Scan(const unsigned char* data, std::size_t size, bool atEnd, Sink& sink) const {
    const std::size_t units = size / 2;
    std::size_t wordStart = 0;
    bool inWord = false;
    // 64 units at a time: a mask of their letters, then one step per word
    // boundary.
    std::size_t block = 0;
    for (; block + 64 <= units; block += 64) {
      std::uint64_t letters = 0;
      if (!AsciiLetters(data + 2 * block, letters)) {
        letters = 0;
        for (std::size_t k = 0; k < 64; ++k) {
          letters |= std::uint64_t{letters_.IsTextLetter(UnitAt(data, block + k))} << k;
        }
      }
      ForEachWordEnd(letters, block, 64, inWord, wordStart,
                     [&](std::size_t begin, std::size_t end) { Add(data, begin, end, sink); });
    }
    for (std::size_t i = block; i < units; ++i) {
      const bool letter = letters_.IsTextLetter(UnitAt(data, i));
      if (letter != inWord) {
        if (letter) {
          wordStart = i;
        } else {
          Add(data, wordStart, i, sink);
        }
        inWord = letter;
      }
    }
    if (atEnd) {
      if (inWord) {
        Add(data, wordStart, units, sink);
      }
      return 0;
    }
    return size - 2 * (inWord ? wordStart : units);
  }

 private:
  static char16_t UnitAt(const unsigned char* data, std::size_t index) {
    const unsigned char first = data[2 * index];
    const unsigned char second = data[2 * index + 1];
    return kBigEndian ? static_cast<char16_t>((first << 8) | second)
                      : static_cast<char16_t>(first | (second << 8));
  }

  // The letter mask of 64 ASCII units, eight at a time; false when a unit is
  // not ASCII.
  static bool AsciiLetters(const unsigned char* data, std::uint64_t& letters) {
#if defined(__SSE2__)
    const __m128i notAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i lowerBit = _mm_set1_epi16(0x20);
    const __m128i a = _mm_set1_epi16('a');
    const __m128i count = _mm_set1_epi16(26);
    const __m128i below = _mm_set1_epi16(-1);
    std::uint32_t ascii = 0xFFFFFFFF;
    letters = 0;
    for (int part = 0; part < 4; ++part) {
      __m128i masks[2];
      std::uint32_t asciiParts = 0;
      for (int half = 0; half < 2; ++half) {
        __m128i units =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 32 * part + 16 * half));
        if (kBigEndian) {
          units = _mm_or_si128(_mm_slli_epi16(units, 8), _mm_srli_epi16(units, 8));
        }
        const __m128i isAscii =
            _mm_cmpeq_epi16(_mm_and_si128(units, notAscii), _mm_setzero_si128());
        asciiParts |= static_cast<std::uint32_t>(_mm_movemask_epi8(isAscii)) << (16 * half);
        // (unit | 0x20) - 'a' from 0 to 25; an ASCII unit keeps this within
        // signed range.
        const __m128i offset = _mm_sub_epi16(_mm_or_si128(units, lowerBit), a);
        masks[half] = _mm_and_si128(
            isAscii, _mm_and_si128(_mm_cmplt_epi16(offset, count), _mm_cmpgt_epi16(offset, below)));
      }
      ascii &= asciiParts;
      letters |= std::uint64_t{static_cast<std::uint32_t>(
                     _mm_movemask_epi8(_mm_packs_epi16(masks[0], masks[1])))}
                 << (16 * part);
    }
    return ascii == 0xFFFFFFFF;
#else
    (void)data;
    (void)letters;
    return false;
#endif
  }

  template <typename Sink>
  void Add(const unsigned char* data, std::size_t begin, std::size_t end, Sink& sink) const {
    const std::size_t length = end - begin;
    LocateWord(sink, data + 2 * begin, 2 * length);
    if (length <= 16) {
      // Short ASCII words, most of the tokens, go by their key alone.
      std::array<std::uint64_t, 2> halves{};
      char16_t high = 0;
      for (std::size_t i = 0; i < length; ++i) {
        const char16_t unit = UnitAt(data, begin + i);
        high |= unit;
        halves[i / 8] |= std::uint64_t{static_cast<unsigned char>(unit)} << (8 * (i % 8));
      }
      if (high < 0x80) {
        sink.AddAsciiKey(halves[0], halves[1]);
        return;
      }
    }
    char16_t* const units = sink.Space(length);
    for (std::size_t i = 0; i < length; ++i) {
      units[i] = letters_.Fold(UnitAt(data, begin + i));
    }
    sink.Commit(units, length);
  }

  const Letters& letters_;
};

}  // namespace
}  // namespace termsift
