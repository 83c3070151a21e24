#pragma once

// The key of a short Arabic word made with SSSE3 byte shuffles, sixteen bytes
// at once, where the processor has them; AddArabicBytes (arabic.h) and the
// scanner's decoding are the fallback. Part of the running-text reader
// (standardtext.cpp), its only includer: the unnamed namespace keeps the
// linkage, and so the machine code, of one file.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

#include "core/corpus/counts/wordsink.h"
#include "core/corpus/formats/scan/arabic.h"
#include "core/corpus/hits/hitsink.h"

namespace termsift {
namespace {

// Whether the scan may take byte shuffles where the processor has them; tests
// turn them off.
std::atomic<bool> byteShufflesAllowed{true};

// Whether the processor has SSSE3's byte shuffles.
bool HasByteShuffle() {
#if defined(__SSE2__)
  return __builtin_cpu_supports("ssse3");
#else
  return false;
#endif
}

// Byte shuffles for eight 16-bit lanes: for each set of lanes to keep, the
// shuffle that moves them to the front (zeros after them) and their count; and
// the shuffle that moves lanes back by a count of lanes.
struct Shuffles {
  std::array<std::array<unsigned char, 16>, 256> keep{};
  std::array<unsigned char, 256> counts{};
  std::array<std::array<unsigned char, 16>, 9> after{};
};

constexpr Shuffles BuildShuffles() {
  Shuffles shuffles;
  for (std::size_t set = 0; set < 256; ++set) {
    std::array<unsigned char, 16>& keep = shuffles.keep[set];
    keep.fill(0x80);  // a shuffle index with its top bit set gives zero
    unsigned char count = 0;
    for (unsigned char lane = 0; lane < 8; ++lane) {
      if ((set >> lane) & 1) {
        keep[2 * count] = static_cast<unsigned char>(2 * lane);
        keep[2 * count + 1] = static_cast<unsigned char>(2 * lane + 1);
        ++count;
      }
    }
    shuffles.counts[set] = count;
  }
  for (std::size_t count = 0; count <= 8; ++count) {
    for (std::size_t byte = 0; byte < 16; ++byte) {
      shuffles.after[count][byte] =
          byte >= 2 * count ? static_cast<unsigned char>(byte - 2 * count) : 0x80;
    }
  }
  return shuffles;
}

constexpr Shuffles kShuffles = BuildShuffles();

#if defined(__SSE2__)
// An Arabic word of at most sixteen characters, all from U+0600 to U+06FF
// (which lower-casing leaves alone), whose word type takes at most 16 bytes of
// UTF-8: keyed by those bytes, made sixteen bytes at a time with byte shuffles
// and no branch on its characters. False, adding nothing, for any other word,
// or where 32 bytes from `word` cannot be read.
template <typename Sink>
[[gnu::target("ssse3")]] bool AddArabicShuffled(const unsigned char* word, std::size_t length,
                                                const unsigned char* textEnd, Sink& sink) {
  if (length > 32 || length % 2 != 0 || textEnd - word < 32) {
    return false;
  }
  const std::size_t characters = length / 2;
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(word));
  const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(word + 16));
  // Characters as 16-bit lanes, the lead byte low.
  const __m128i arabicLead = _mm_set1_epi16(0xD8);
  const auto arabic = [&](__m128i lanes) {
    return _mm_cmpeq_epi16(_mm_and_si128(lanes, _mm_set1_epi16(0xFC)), arabicLead);
  };
  const std::uint32_t inWord = (std::uint32_t{1} << characters) - 1;
  const auto arabicLanes =
      static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(arabic(first), arabic(second))));
  if ((arabicLanes & inWord) != inWord) {
    return false;
  }
  const auto marks = static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_packs_epi16(ArabicMarkLanes(first), ArabicMarkLanes(second))));
  const std::uint32_t kept = ~marks & inWord;
  const std::uint32_t firstKept = kept & 0xFF;
  const std::size_t size = 2 * (kShuffles.counts[firstKept] + kShuffles.counts[kept >> 8]);
  if (size > 16) {
    return false;
  }
  if (size == 0) {
    return true;
  }
  const __m128i low = _mm_shuffle_epi8(
      first, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShuffles.keep[firstKept].data())));
  const __m128i high = _mm_shuffle_epi8(
      second, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShuffles.keep[kept >> 8].data())));
  const __m128i key = UnifiedAlefLanes(_mm_or_si128(
      low, _mm_shuffle_epi8(high, _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                      kShuffles.after[kShuffles.counts[firstKept]].data())))));
  std::array<unsigned char, 16> bytes;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes.data()), key);
  sink.AddUtf8(bytes.data(), size, bytes.data() + bytes.size());
  return true;
}
#else
template <typename Sink>
bool AddArabicShuffled(const unsigned char*, std::size_t, const unsigned char*, Sink&) {
  return false;
}
#endif

}  // namespace
}  // namespace termsift
