#pragma once

// Arabic words as format 1 counts them: marks left out, alef forms made plain
// alef, each rule in plain code and beside it, with SSE2, on the lanes of a
// vector. Part of the running-text reader (standardtext.cpp), its only
// includer: the unnamed namespace keeps the linkage, and so the machine code,
// of one file.

#include <array>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/corpus/counts/wordsink.h"
#include "core/corpus/hits/hitsink.h"

namespace termsift {
namespace {

// Tatweel, the vowel marks U+064B..U+065F, superscript alef and the Quranic
// marks, which an Arabic word leaves out.
constexpr bool IsArabicMark(char16_t unit) {
  return unit == 0x0640 || unit == 0x0670 || (unit >= 0x064B && unit <= 0x065F) ||
         (unit >= 0x0610 && unit <= 0x061A) || (unit >= 0x06D6 && unit <= 0x06DC) ||
         (unit >= 0x06DF && unit <= 0x06ED && unit != 0x06E9);
}

#if defined(__SSE2__)
// 0xFFFF in the lanes of the marks of IsArabicMark, for lanes that hold a
// two-byte sequence of the Arabic block, its lead byte low.
__m128i ArabicMarkLanes(__m128i lanes) {
  // The unit less U+0600, from the lead's low two bits and the next byte's low six.
  const __m128i unit = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(lanes, _mm_set1_epi16(3)), 6),
                                    _mm_and_si128(_mm_srli_epi16(lanes, 8), _mm_set1_epi16(0x3F)));
  const auto is = [&](short offset) { return _mm_cmpeq_epi16(unit, _mm_set1_epi16(offset)); };
  const auto within = [&](short first, short last) {
    return _mm_and_si128(_mm_cmpgt_epi16(unit, _mm_set1_epi16(static_cast<short>(first - 1))),
                         _mm_cmplt_epi16(unit, _mm_set1_epi16(static_cast<short>(last + 1))));
  };
  const __m128i vowels = _mm_or_si128(_mm_or_si128(is(0x40), is(0x70)), within(0x4B, 0x5F));
  const __m128i quranic = _mm_or_si128(_mm_or_si128(within(0x10, 0x1A), within(0xD6, 0xDC)),
                                       _mm_andnot_si128(is(0xE9), within(0xDF, 0xED)));
  return _mm_or_si128(vowels, quranic);
}
#endif

// Alef with madda, with hamza above or below, and alef wasla as plain alef.
constexpr char16_t UnifiedAlef(char16_t unit) {
  return unit == 0x0622 || unit == 0x0623 || unit == 0x0625 || unit == 0x0671 ? char16_t{0x0627}
                                                                              : unit;
}

#if defined(__SSE2__)
// The lanes with every alef form made plain alef.
__m128i UnifiedAlefLanes(__m128i lanes) {
  const auto is = [&](int bytes) {
    return _mm_cmpeq_epi16(lanes, _mm_set1_epi16(static_cast<short>(bytes)));
  };
  const __m128i forms =
      _mm_or_si128(_mm_or_si128(is(0xA2D8), is(0xA3D8)), _mm_or_si128(is(0xA5D8), is(0xB1D9)));
  return _mm_or_si128(_mm_andnot_si128(forms, lanes),
                      _mm_and_si128(forms, _mm_set1_epi16(static_cast<short>(0xA7D8))));
}

// 0xFF where U+0600 plus the byte is a letter: U+0610..U+061A, U+0621..U+065F,
// U+066E..U+06D3 but U+0674, U+06D6..U+06DC, U+06DF..U+06EF but U+06E9,
// U+06FA..U+06FF (IsLetter of core/corpus/letters/isletter.h, for sixteen
// units of the Arabic block at once).
__m128i ArabicLetterUnits(__m128i unit) {
  const __m128i flipped = _mm_xor_si128(unit, _mm_set1_epi8(static_cast<char>(0x80)));
  const auto above = [&](int byte) {
    return _mm_cmpgt_epi8(flipped, _mm_set1_epi8(static_cast<char>(byte ^ 0x80)));
  };
  const auto below = [&](int byte) {
    return _mm_cmplt_epi8(flipped, _mm_set1_epi8(static_cast<char>(byte ^ 0x80)));
  };
  const auto equal = [&](int byte) {
    return _mm_cmpeq_epi8(unit, _mm_set1_epi8(static_cast<char>(byte)));
  };
  const __m128i early = _mm_or_si128(_mm_and_si128(above(0x0F), below(0x1B)),
                                     _mm_and_si128(above(0x20), below(0x60)));
  const __m128i middle = _mm_andnot_si128(equal(0x74), _mm_and_si128(above(0x6D), below(0xD4)));
  const __m128i late =
      _mm_or_si128(_mm_and_si128(above(0xD5), below(0xDD)),
                   _mm_andnot_si128(equal(0xE9), _mm_and_si128(above(0xDE), below(0xF0))));
  return _mm_or_si128(_mm_or_si128(early, middle), _mm_or_si128(late, above(0xF9)));
}
#endif

// The longest Arabic word AddArabicBytes takes, in bytes of the text.
constexpr std::size_t kArabicBytes = 48;

using ArabicKept = std::array<std::array<unsigned char, 2>, 0x800>;

// For each unit below U+0800, the two bytes of UTF-8 that stand for it in an
// Arabic word: alef forms unified, zeros for a mark, which is left out.
constexpr ArabicKept BuildArabicKept() {
  ArabicKept kept{};
  for (std::size_t unit = 0; unit < kept.size(); ++unit) {
    if (!IsArabicMark(static_cast<char16_t>(unit))) {
      const char16_t letter = UnifiedAlef(static_cast<char16_t>(unit));
      kept[unit] = {static_cast<unsigned char>(0xC0 | (letter >> 6)),
                    static_cast<unsigned char>(0x80 | (letter & 0x3F))};
    }
  }
  return kept;
}

constexpr ArabicKept kArabicKept = BuildArabicKept();

// An Arabic word whose word type takes at most 16 bytes of UTF-8 goes by those
// bytes, made here without decoding it; false, adding nothing, for a longer one
// or one of more than kArabicBytes bytes. Letters are one- and two-byte
// sequences when nothing is lower-cased.
template <typename Sink>
bool AddArabicBytes(const unsigned char* word, std::size_t length, Sink& sink) {
  if (length > kArabicBytes) {
    return false;
  }
  // Room for every byte of the word, so that only the end needs checking.
  std::array<unsigned char, kArabicBytes> bytes{};
  std::size_t size = 0;
  for (std::size_t i = 0; i < length;) {
    const unsigned char lead = word[i];
    if (lead < 0x80) {
      bytes[size++] = lead;
      ++i;
      continue;
    }
    if (length - i < 2 || lead >= 0xE0) {
      return false;  // only in a file that changed while it was read
    }
    const std::array<unsigned char, 2>& kept =
        kArabicKept[((lead & 0x1F) << 6) | (word[i + 1] & 0x3F)];
    std::memcpy(bytes.data() + size, kept.data(), 2);
    size += kept[0] != 0 ? 2 : 0;
    i += 2;
  }
  if (size > 16) {
    return false;
  }
  if (size > 0) {
    sink.AddUtf8(bytes.data(), size, bytes.data() + bytes.size());
  }
  return true;
}

}  // namespace
}  // namespace termsift
