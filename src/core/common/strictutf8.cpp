#include "core/common/strictutf8.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace termsift {

namespace {

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the run from `begin` of whole blocks of 16 bytes, none past `end`, made only of
// ASCII and two-byte sequences (lead C2 to DF, one continuation byte), ending at a sequence
// boundary: most text below U+0800 checks sixteen bytes at a time this way. 0 when the first
// block fails. `ascii` becomes false when the run holds a byte above 0x7F.
std::size_t TwoByteRun(const unsigned char* const begin, const unsigned char* const end,
                       bool& ascii) {
#if defined(__SSE2__)
  const unsigned char* p = begin;
  // Compared after flipping the top bit, so that signed compares order the bytes as unsigned.
  const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i leadLow = _mm_set1_epi8(static_cast<char>(0xC2 ^ 0x80));
  const __m128i leadHigh = _mm_set1_epi8(static_cast<char>(0xDF ^ 0x80));
  const __m128i continuationHigh = _mm_set1_epi8(static_cast<char>(0xBF ^ 0x80));
  std::uint32_t pending = 0;  // the last byte of the previous block was a lead
  std::uint32_t anyHigh = 0;
  const unsigned char* boundary = begin;
  while (end - p >= 16) {
    const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i bytes = _mm_xor_si128(raw, flip);
    const auto high = static_cast<std::uint32_t>(_mm_movemask_epi8(raw));
    const auto notLead = static_cast<std::uint32_t>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmplt_epi8(bytes, leadLow), _mm_cmpgt_epi8(bytes, leadHigh))));
    const auto pastContinuation =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(bytes, continuationHigh)));
    const std::uint32_t lead = ~notLead & 0xFFFF;
    const std::uint32_t continuation = high & ~pastContinuation;
    if (continuation != (((lead << 1) | pending) & 0xFFFF) ||
        (high & ~(lead | continuation)) != 0) {
      break;
    }
    anyHigh |= high;
    pending = lead >> 15;
    p += 16;
    if (pending == 0) {
      boundary = p;
    }
  }
  if (boundary > begin && anyHigh != 0) {
    ascii = false;
  }
  return static_cast<std::size_t>(boundary - begin);
#else
  (void)begin;
  (void)end;
  (void)ascii;
  return 0;
#endif
}

}  // namespace

Utf8Prefix StrictUtf8Prefix(std::string_view bytes) {
  const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* p = begin;
  const unsigned char* const end = p + bytes.size();
  bool ascii = true;
  const unsigned char* scalarUntil = begin;
  const auto stop = [&](bool invalid) {
    return Utf8Prefix{static_cast<std::size_t>(p - begin), invalid, ascii};
  };
  while (p < end) {
    if (p >= scalarUntil && end - p >= 16) {
      const std::size_t whole = TwoByteRun(p, end, ascii);
      if (whole > 0) {
        p += whole;
        continue;
      }
      scalarUntil = p + 16;  // text of longer sequences: not sixteen bytes at a time for a while
    }
    const unsigned char lead = *p;
    if (lead < 0x80) {
      ++p;
      continue;
    }
    ascii = false;
    // The range of the second byte rules out overlong forms, surrogates and values past U+10FFFF.
    int length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return stop(true);
    }
    if (end - p < length) {
      return stop(false);
    }
    if (p[1] < low || p[1] > high) {
      return stop(true);
    }
    for (int k = 2; k < length; ++k) {
      if (!IsContinuation(p[k])) {
        return stop(true);
      }
    }
    p += length;
  }
  return stop(false);
}

bool IsStrictUtf8(std::string_view bytes) {
  const Utf8Prefix prefix = StrictUtf8Prefix(bytes);
  return !prefix.invalid && prefix.length == bytes.size();
}

}  // namespace termsift
