#pragma once

// The scanner of UTF-8 text, plain and Arabic, with its SSE2 kernel and the
// plain loop beside it. Part of the running-text reader (standardtext.cpp), its
// only includer: the unnamed namespace keeps the linkage, and so the machine
// code, of one file.

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/corpus/counts/wordsink.h"
#include "core/corpus/formats/scan/arabic.h"
#include "core/corpus/formats/scan/arabicshuffle.h"
#include "core/corpus/formats/scan/letters.h"
#include "core/corpus/formats/scan/wordends.h"
#include "core/corpus/hits/hitsink.h"

namespace termsift {
namespace {

// UTF-8 that has been checked to be strict (a file changed since may break it;
// that is read safely, if not meaningfully). Letters are below U+0800 or,
// lower-cased, from three-byte sequences; four-byte sequences are surrogate
// pairs and never letters.
template <bool kArabic>
class Utf8Scanner {
 public:
  explicit Utf8Scanner(const Letters& letters)
      : letters_(letters),
        kinds_(KindsFor(letters)),
        shuffle_(byteShufflesAllowed.load(std::memory_order_relaxed) && HasByteShuffle()) {}

  template <typename Sink>
  std::size_t Scan(const unsigned char* data, std::size_t size, bool atEnd, Sink& sink) const {
    if constexpr (kArabic) {
      if (shuffle_) {
        return ScanShuffled(data, size, atEnd, sink);
      }
    }
    return ScanWith<false>(data, size, atEnd, sink);
  }

 private:
#if defined(__SSE2__)
  // The scan on a processor with byte shuffles, everything it calls inlined
  // into it, so that AddArabicShuffled, which needs them, is inlined too.
  template <typename Sink>
  [[gnu::target("ssse3"), gnu::flatten]] std::size_t ScanShuffled(const unsigned char* data,
                                                                  std::size_t size, bool atEnd,
                                                                  Sink& sink) const {
    return ScanWith<true>(data, size, atEnd, sink);
  }
#else
  template <typename Sink>
  std::size_t ScanShuffled(const unsigned char* data, std::size_t size, bool atEnd,
                           Sink& sink) const {
    return ScanWith<false>(data, size, atEnd, sink);
  }
#endif

  template <bool kShuffle, typename Sink>
  [[gnu::always_inline]] std::size_t ScanWith(const unsigned char* data, std::size_t size,
                                              bool atEnd, Sink& sink) const {
    std::size_t wordStart = 0;
    bool inWord = false;
    // 64 bytes at a time, while three more bytes follow them, so that every
    // sequence that begins in a block ends in the chunk: a mask of the bytes
    // that belong to letters, then one step per word boundary.
    std::size_t block = 0;
    std::uint64_t previous = 0;  // the bit of the byte before the block
    std::uint64_t spill = 0;     // bytes at the start of the block of a sequence that is no letter
    for (; size >= 67 && block <= size - 67; block += 64) {
      std::uint64_t letters = 0;
      if (!SequenceLetters(data + block, spill, letters)) {
        // Each byte's bit by one table look-up on it and the next byte; a
        // continuation byte takes the bit of the byte before.
        letters = 0;
        for (std::size_t k = 0; k < 64; ++k) {
          const unsigned char* const p = data + block + k;
          std::uint64_t kind = kinds_[p[0] * 64 + (p[1] & 0x3F)];
          if (kind == kSlow) {
            kind = letters_.IsTextLetter(Unit(p, 3)) ? 1 : 0;
          }
          previous = (kind & 1) | ((kind >> 1) & previous);  // without a branch: kInherit is 2
          letters |= previous << k;
        }
        spill = 0;
      }
      previous = letters >> 63;
      ForEachWordEnd(letters, block, 64, inWord, wordStart,
                     [&](std::size_t begin, std::size_t end) {
                       AddWord<kShuffle>(data + begin, end - begin, data + size, sink);
                     });
    }
    // The rest character by character.
    std::size_t i = block;
    while (i < size) {
      const unsigned char lead = data[i];
      std::size_t length = 1;
      bool letter = false;
      if (lead < 0x80) {
        letter = letters_.IsTextLetter(lead);
      } else if (lead < 0xC0) {
        letter = inWord;  // the end of a sequence that began in the blocks
      } else {
        length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (size - i < length) {
          if (!atEnd) {
            break;
          }
          length = 1;
        } else if (length < 4) {
          letter = letters_.IsTextLetter(Unit(data + i, length));
        }
      }
      if (letter != inWord) {
        if (letter) {
          wordStart = i;
        } else {
          AddWord<kShuffle>(data + wordStart, i - wordStart, data + size, sink);
        }
        inWord = letter;
      }
      i += length;
    }
    if (i < size) {
      return size - (inWord ? wordStart : i);
    }
    if (inWord) {
      if (!atEnd) {
        return size - wordStart;
      }
      AddWord<kShuffle>(data + wordStart, size - wordStart, data + size, sink);
    }
    return 0;
  }

  static constexpr std::uint8_t kInherit = 2;
  static constexpr std::uint8_t kSlow = 3;

  using Kinds = std::array<std::uint8_t, 256 * 64>;

  // For a byte and the low six bits of the next: 1 when a letter begins there,
  // 0 when something else does, kInherit for a continuation byte, kSlow for a
  // three-byte sequence that may lower-case to a letter.
  static Kinds BuildKinds(const Letters& letters) {
    Kinds kinds{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
      for (std::size_t next = 0; next < 64; ++next) {
        std::uint8_t kind = 0;
        if (byte < 0x80) {
          kind = letters.IsTextLetter(static_cast<char16_t>(byte)) ? 1 : 0;
        } else if (byte < 0xC0) {
          kind = kInherit;
        } else if (byte < 0xE0) {
          kind = letters.IsTextLetter(static_cast<char16_t>(((byte & 0x1F) << 6) | next)) ? 1 : 0;
        } else if (byte < 0xF0) {
          kind = letters.lowerCase() ? kSlow : 0;  // without lower-casing, U+0800 on is no letter
        }
        kinds[byte * 64 + next] = kind;
      }
    }
    return kinds;
  }

  static const Kinds& KindsFor(const Letters& letters) {
    static const Kinds plain = BuildKinds(LettersFor(false));
    static const Kinds folded = BuildKinds(LettersFor(true));
    return letters.lowerCase() ? folded : plain;
  }

  // The unit of a two- or three-byte sequence.
  static char16_t Unit(const unsigned char* p, std::size_t length) {
    return length == 2 ? static_cast<char16_t>(((p[0] & 0x1F) << 6) | (p[1] & 0x3F))
                       : static_cast<char16_t>(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) |
                                               (p[2] & 0x3F));
  }

  // The letter mask of 64 bytes found sixteen at a time: ASCII letters, and
  // every byte above 0x7F taken for a letter first; then each sequence that
  // begins in the block and is no letter is taken out again (with the bytes it
  // has in the next block, left in `spill`). Arabic text has the two-byte
  // sequences of the Arabic block (leads 0xD8 to 0xDB) sorted by the ranges of
  // its letters, each by its lead and the next byte, and looks up only the
  // other sequences one by one; other text looks up every sequence. False where
  // sixteen bytes cannot be taken at a time.
  bool SequenceLetters(const unsigned char* data, std::uint64_t& spill,
                       std::uint64_t& letters) const {
#if defined(__SSE2__)
    const __m128i lowerBit = _mm_set1_epi8(0x20);
    const __m128i shift = _mm_set1_epi8(static_cast<char>(0x80 - 'a'));
    const __m128i bound = _mm_set1_epi8(static_cast<char>(0x80 + 26));
    const __m128i continuationEnd = _mm_set1_epi8(static_cast<char>(0xC0 ^ 0x80));
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    std::uint64_t high = 0;
    std::uint64_t continuation = 0;
    std::uint64_t arabic = 0;
    std::uint64_t arabicOthers = 0;  // leads of Arabic sequences that are no letters
    letters = 0;
    for (int part = 0; part < 4; ++part) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * part));
      const auto highPart = static_cast<std::uint32_t>(_mm_movemask_epi8(bytes));
      const __m128i offset = _mm_add_epi8(_mm_or_si128(bytes, lowerBit), shift);
      const auto ascii =
          static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(offset, bound)));
      // Bytes 0x80 to 0xBF: high, and below 0xC0 once the top bit is flipped to
      // order them.
      const auto belowLead = static_cast<std::uint32_t>(
          _mm_movemask_epi8(_mm_cmplt_epi8(_mm_xor_si128(bytes, flip), continuationEnd)));
      if constexpr (kArabic) {
        const __m128i next =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * part + 1));
        const __m128i arabicLead =
            _mm_cmpeq_epi8(_mm_and_si128(bytes, _mm_set1_epi8(static_cast<char>(0xFC))),
                           _mm_set1_epi8(static_cast<char>(0xD8)));
        // The unit less U+0600, from the lead's low two bits and the next
        // byte's low six.
        const __m128i unit = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(bytes, _mm_set1_epi8(3)), 6),
                                          _mm_and_si128(next, _mm_set1_epi8(0x3F)));
        const auto others = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_andnot_si128(ArabicLetterUnits(unit), arabicLead)));
        arabic |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(arabicLead))}
                  << (16 * part);
        arabicOthers |= std::uint64_t{others} << (16 * part);
      }
      high |= std::uint64_t{highPart} << (16 * part);
      continuation |= std::uint64_t{highPart & belowLead} << (16 * part);
      letters |= std::uint64_t{ascii & ~highPart} << (16 * part);
    }
    letters = (letters | high) & ~(spill | arabicOthers | (arabicOthers << 1));
    spill = arabicOthers >> 63;
    for (std::uint64_t leads = high & ~continuation & ~arabic; leads != 0; leads &= leads - 1) {
      const auto at = static_cast<unsigned>(std::countr_zero(leads));
      const unsigned char* const p = data + at;
      unsigned length = 4;
      bool letter = false;
      if (p[0] < 0xE0) {
        length = 2;
        letter = kinds_[p[0] * 64 + (p[1] & 0x3F)] == 1;
      } else if (p[0] < 0xF0) {
        length = 3;
        letter = letters_.lowerCase() && letters_.IsTextLetter(Unit(p, 3));
      }
      if (!letter) {
        const std::uint64_t bytes = (std::uint64_t{1} << length) - 1;
        letters &= ~(bytes << at);
        if (at + length > 64) {
          spill = bytes >> (64 - at);
        }
      }
    }
    return true;
#else
    (void)data;
    (void)spill;
    (void)letters;
    return false;
#endif
  }

  // Under `kShuffle`, most Arabic words are keyed by AddArabicShuffled; the
  // others go to Add, kept out of the scan loop.
  template <bool kShuffle, typename Sink>
  [[gnu::always_inline]] void AddWord(const unsigned char* word, std::size_t length,
                                      const unsigned char* textEnd, Sink& sink) const {
    LocateWord(sink, word, length);
    if constexpr (kShuffle) {
      if (word[0] < 0x80 || !AddArabicShuffled(word, length, textEnd, sink)) {
        AddOutOfLine(word, length, textEnd, sink);
      }
    } else {
      Add(word, length, textEnd, sink);
    }
  }

  template <typename Sink>
  [[gnu::noinline]] void AddOutOfLine(const unsigned char* word, std::size_t length,
                                      const unsigned char* textEnd, Sink& sink) const {
    Add(word, length, textEnd, sink);
  }

  // A word holds letters only: one-, two- and three-byte sequences.
  template <typename Sink>
  void Add(const unsigned char* word, std::size_t length, const unsigned char* textEnd,
           Sink& sink) const {
    if (word[0] < 0x80 && IsAscii(word, length, textEnd)) {
      sink.AddAscii(word, length, textEnd);
      return;
    }
    if (!letters_.lowerCase()) {
      if constexpr (!kArabic) {
        sink.AddUtf8(word, length,
                     textEnd);  // the bytes are the word type's own
        return;
      } else if (AddArabicBytes(word, length, sink)) {
        return;
      }
    }
    char16_t* const units = sink.Space(length);
    std::size_t count = 0;
    for (std::size_t i = 0; i < length;) {
      const unsigned char lead = word[i];
      const std::size_t sequence = lead < 0x80 ? 1 : lead >= 0xE0 ? 3 : 2;
      if (sequence > length - i) {
        break;  // only in a file that changed while it was read
      }
      const char16_t unit = letters_.Fold(sequence == 1 ? lead : Unit(word + i, sequence));
      i += sequence;
      if constexpr (kArabic) {
        if (IsArabicMark(unit)) {
          continue;
        }
        units[count++] = UnifiedAlef(unit);
      } else {
        units[count++] = unit;
      }
    }
    if (count > 0) {
      sink.Commit(units, count);
    }
  }

  const Letters& letters_;
  const Kinds& kinds_;
  bool shuffle_;  // whether AddArabicShuffled may run
};

}  // namespace
}  // namespace termsift
