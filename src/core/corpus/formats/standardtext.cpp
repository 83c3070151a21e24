#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

#include "core/corpus/counts/wordsink.h"
#include "core/corpus/formats/readers.h"
#include "core/corpus/hits/hitsink.h"
#include "core/corpus/input/decoding.h"
#include "core/corpus/input/filebytes.h"
#include "core/corpus/input/readshortfall.h"
#include "core/corpus/letters/casefold.h"
#include "core/corpus/letters/isletter.h"
#include "core/corpus/parallel/parallelcount.h"

// Running text is scanned on the bytes of the file as they are read, in every encoding: the
// letters are found on the bytes and only the words are decoded (and lower-cased) into UTF-16.
// The result is that of decoding the whole text first and then testing it unit by unit.
namespace termsift {

namespace {

std::atomic<bool> byteShufflesAllowed{true};

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

// The code unit that stands in the text for `unit` (lower-cased when asked), and whether it is
// a letter.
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

// Whether the `length` bytes at `word` are ASCII; reads 16 bytes at once where `textEnd` allows.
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

constexpr bool IsArabicMark(char16_t unit) {
  return unit == 0x0640 || (unit >= 0x064B && unit <= 0x065E);
}

constexpr char16_t UnifiedAlef(char16_t unit) {
  return unit == 0x0622 || unit == 0x0623 || unit == 0x0625 || unit == 0x0671 ? char16_t{0x0627}
                                                                              : unit;
}

// The offset of the first zero code unit of two bytes, or `size` when there is none.
std::size_t FindZeroUnit(const unsigned char* data, std::size_t size) {
  constexpr std::uint64_t kLowUnits = 0x0001000100010001ULL;
  constexpr std::uint64_t kHighUnits = 0x8000800080008000ULL;
  std::size_t i = 0;
  // Four units at a time while none is zero (the test may flag a unit in vain, never miss one).
  for (; i + 8 <= size; i += 8) {
    std::uint64_t units;
    std::memcpy(&units, data + i, 8);
    if (((units - kLowUnits) & ~units & kHighUnits) != 0) {
      break;
    }
  }
  for (; i + 1 < size; i += 2) {
    if ((data[i] | data[i + 1]) == 0) {
      return i;
    }
  }
  return size;
}

// Reads the text of a file after its first `skip` bytes, chunk by chunk, up to its first
// zero code unit of `unitSize` bytes, and hands every chunk to scan(data, size, atEnd), which
// returns how many bytes at its end belong to a word or character that goes on in the next.
// The file offset of the zero code unit where the text ended, if it did.
template <typename Scan>
std::optional<std::uint64_t> ScanText(FileChunks& chunks, std::size_t skip, std::size_t unitSize,
                                      Scan scan) {
  std::string_view bytes = chunks.bytes();
  bytes.remove_prefix(std::min(skip, bytes.size()));
  while (true) {
    const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t zero = bytes.size();
    if (unitSize == 1) {
      if (const void* nul = std::memchr(data, 0, bytes.size())) {
        zero = static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - data);
      }
    } else {
      zero = FindZeroUnit(data, bytes.size());
    }
    if (zero < bytes.size()) {
      scan(data, zero, true);
      return chunks.offset() + static_cast<std::uint64_t>(bytes.data() - chunks.bytes().data()) +
             zero;
    }
    const std::size_t keep = scan(data, bytes.size(), chunks.atEnd());
    if (chunks.atEnd()) {
      return std::nullopt;
    }
    chunks.Next(keep);
    bytes = chunks.bytes();
  }
}

// Steps through the words of a block of `length` (at most 64) positions from `block`, whose
// letters are the bits of `letters`: add(begin, end) for each word that ends in it; a word that
// reaches its end stays open in `inWord` and `wordStart`. Starts and ends are taken in pairs, so
// that no branch depends on the text.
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

// Windows-1252 has one code unit per byte: 64 bytes at a time give a mask of their letters,
// then one step per word boundary, so the per-byte work has no branches.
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
  // The letter mask of 64 ASCII bytes, sixteen at a time; false when a byte is not ASCII.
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
      // (byte | 0x20) - 'a' below 26, as a signed compare after moving the range down by 0x80.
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

// UTF-8 that has been checked to be strict (a file changed since may break it; that is read
// safely, if not meaningfully). Letters are below U+0800 or, lower-cased, from three-byte
// sequences; four-byte sequences are surrogate pairs and never letters.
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
  // The scan on a processor with byte shuffles, everything it calls inlined into it, so that
  // AddArabicShuffled, which needs them, is inlined too.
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
    // 64 bytes at a time, while two more bytes follow them: a mask of the bytes that belong to
    // letters, then one step per word boundary.
    std::size_t block = 0;
    std::uint64_t previous = 0;  // the bit of the byte before the block
    std::uint64_t spill = 0;     // bytes at the start of the block of a sequence that is no letter
    for (; size >= 66 && block <= size - 66; block += 64) {
      std::uint64_t letters = 0;
      if (!SequenceLetters(data + block, spill, letters)) {
        // Each byte's bit by one table look-up on it and the next byte; a continuation byte
        // takes the bit of the byte before.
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

  // For a byte and the low six bits of the next: 1 when a letter begins there, 0 when something
  // else does, kInherit for a continuation byte, kSlow for a three-byte sequence that may
  // lower-case to a letter.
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

  // An Arabic word whose word type takes at most 16 bytes of UTF-8 goes by those bytes, made
  // here without decoding it; false, adding nothing, for a longer one or one of more than
  // kArabicBytes bytes. Letters are one- and two-byte sequences when nothing is lower-cased.
  template <typename Sink>
  static bool AddArabicBytes(const unsigned char* word, std::size_t length, Sink& sink) {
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

  static constexpr std::size_t kArabicBytes = 48;

  using ArabicKept = std::array<std::array<unsigned char, 2>, 0x800>;

  // For each unit below U+0800, the two bytes of UTF-8 that stand for it in an Arabic word: alef
  // forms unified, zeros for a mark, which is left out.
  static constexpr ArabicKept BuildArabicKept() {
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

  static constexpr ArabicKept kArabicKept = BuildArabicKept();

#if defined(__SSE2__)
  // An Arabic word of at most sixteen characters, all from U+0600 to U+06FF (which lower-casing
  // leaves alone), whose word type takes at most 16 bytes of UTF-8: keyed by those bytes, made
  // sixteen bytes at a time with byte shuffles and no branch on its characters. False, adding
  // nothing, for any other word, or where 32 bytes from `word` cannot be read.
  template <typename Sink>
  [[gnu::target("ssse3")]] static bool AddArabicShuffled(const unsigned char* word,
                                                         std::size_t length,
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
    const auto arabicLanes = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_packs_epi16(arabic(first), arabic(second))));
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
        second,
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShuffles.keep[kept >> 8].data())));
    const __m128i key = UnifiedAlefLanes(_mm_or_si128(
        low, _mm_shuffle_epi8(high, _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                        kShuffles.after[kShuffles.counts[firstKept]].data())))));
    std::array<unsigned char, 16> bytes;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes.data()), key);
    sink.AddUtf8(bytes.data(), size, bytes.data() + bytes.size());
    return true;
  }

  // 0xFFFF in the lanes of tatweel and the marks U+064B..U+065E.
  static __m128i ArabicMarkLanes(__m128i lanes) {
    const __m128i second = _mm_srli_epi16(lanes, 8);
    const __m128i lead =
        _mm_cmpeq_epi16(_mm_and_si128(lanes, _mm_set1_epi16(0xFF)), _mm_set1_epi16(0xD9));
    const __m128i mark = _mm_or_si128(_mm_cmpeq_epi16(second, _mm_set1_epi16(0x80)),
                                      _mm_and_si128(_mm_cmpgt_epi16(second, _mm_set1_epi16(0x8A)),
                                                    _mm_cmplt_epi16(second, _mm_set1_epi16(0x9F))));
    return _mm_and_si128(lead, mark);
  }

  // The lanes with every alef form made plain alef.
  static __m128i UnifiedAlefLanes(__m128i lanes) {
    const auto is = [&](int bytes) {
      return _mm_cmpeq_epi16(lanes, _mm_set1_epi16(static_cast<short>(bytes)));
    };
    const __m128i forms =
        _mm_or_si128(_mm_or_si128(is(0xA2D8), is(0xA3D8)), _mm_or_si128(is(0xA5D8), is(0xB1D9)));
    return _mm_or_si128(_mm_andnot_si128(forms, lanes),
                        _mm_and_si128(forms, _mm_set1_epi16(static_cast<short>(0xA7D8))));
  }
#else
  template <typename Sink>
  static bool AddArabicShuffled(const unsigned char*, std::size_t, const unsigned char*, Sink&) {
    return false;
  }
#endif

  static bool HasByteShuffle() {
#if defined(__SSE2__)
    return __builtin_cpu_supports("ssse3");
#else
    return false;
#endif
  }

  // Byte shuffles for eight 16-bit lanes: for each set of lanes to keep, the shuffle that moves
  // them to the front (zeros after them) and their count; and the shuffle that moves lanes back
  // by a count of lanes.
  struct Shuffles {
    std::array<std::array<unsigned char, 16>, 256> keep{};
    std::array<unsigned char, 256> counts{};
    std::array<std::array<unsigned char, 16>, 9> after{};
  };

  static constexpr Shuffles BuildShuffles() {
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

  static constexpr Shuffles kShuffles = BuildShuffles();

  // The letter mask of 64 bytes found sixteen at a time: ASCII letters, and every byte above
  // 0x7F taken for a letter first; then each sequence that begins in the block and is no letter
  // is taken out again (with the bytes it has in the next block, left in `spill`). Arabic text
  // has the two-byte sequences of the Arabic block (leads 0xD8 to 0xDB) sorted by the ranges of
  // its letters, each by its lead and the next byte, and looks up only the other sequences one
  // by one; other text looks up every sequence. False where sixteen bytes cannot be taken at a
  // time.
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
      // Bytes 0x80 to 0xBF: high, and below 0xC0 once the top bit is flipped to order them.
      const auto belowLead = static_cast<std::uint32_t>(
          _mm_movemask_epi8(_mm_cmplt_epi8(_mm_xor_si128(bytes, flip), continuationEnd)));
      if constexpr (kArabic) {
        const __m128i next =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * part + 1));
        const __m128i arabicLead =
            _mm_cmpeq_epi8(_mm_and_si128(bytes, _mm_set1_epi8(static_cast<char>(0xFC))),
                           _mm_set1_epi8(static_cast<char>(0xD8)));
        // The unit less U+0600, from the lead's low two bits and the next byte's low six.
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

#if defined(__SSE2__)
  // 0xFF where U+0600 plus the byte is a letter: U+0621..U+065E, U+066E..U+066F, U+0671..U+06D3
  // but U+0674, U+06EE..U+06EF, U+06FA..U+06FF.
  static __m128i ArabicLetterUnits(__m128i unit) {
    const __m128i flipped = _mm_xor_si128(unit, _mm_set1_epi8(static_cast<char>(0x80)));
    const auto above = [&](int byte) {
      return _mm_cmpgt_epi8(flipped, _mm_set1_epi8(static_cast<char>(byte ^ 0x80)));
    };
    const auto below = [&](int byte) {
      return _mm_cmplt_epi8(flipped, _mm_set1_epi8(static_cast<char>(byte ^ 0x80)));
    };
    const __m128i letters = _mm_and_si128(above(0x20), below(0x5F));
    const __m128i later = _mm_andnot_si128(_mm_cmpeq_epi8(unit, _mm_set1_epi8(0x74)),
                                           _mm_and_si128(above(0x70), below(0xD4)));
    const __m128i pairs =
        _mm_cmpeq_epi8(_mm_and_si128(unit, _mm_set1_epi8(0x7E)), _mm_set1_epi8(0x6E));
    return _mm_or_si128(_mm_or_si128(letters, later), _mm_or_si128(pairs, above(0xF9)));
  }
#endif

  // Under `kShuffle`, most Arabic words are keyed by AddArabicShuffled; the others go to Add,
  // kept out of the scan loop.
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
        sink.AddUtf8(word, length, textEnd);  // the bytes are the word type's own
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
    // 64 units at a time: a mask of their letters, then one step per word boundary.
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

  // The letter mask of 64 ASCII units, eight at a time; false when a unit is not ASCII.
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
        // (unit | 0x20) - 'a' from 0 to 25; an ASCII unit keeps this within signed range.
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
        sink.AddAsciiKey(halves);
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

// Counts the text with `scanner` into the sink, finishing it even when reading fails; the file
// offset of the zero code unit where the text ended, if it did.
template <typename Scanner>
std::optional<std::uint64_t> CountWith(const Scanner& scanner, FileChunks& chunks, std::size_t skip,
                                       std::size_t unitSize, WordSink& sink) {
  std::optional<std::uint64_t> endedAtZero;
  try {
    endedAtZero = ScanText(chunks, skip, unitSize,
                           [&](const unsigned char* data, std::size_t size, bool atEnd) {
                             return scanner.Scan(data, size, atEnd, sink);
                           });
  } catch (...) {
    sink.Finish();
    throw;
  }
  sink.Finish();
  return endedAtZero;
}

// The file whose text is counted, and where to.
struct TextCount {
  WordTable& table;
  ShortWordCounter& shortWords;
  const std::string& file;
  bool lowerCase;
  unsigned threads;
};

// Counts the text after the first `skip` bytes with `scanner`. A large text is cut after line
// ends (`lineEnd`, one code unit) into pieces counted on several threads at once. Says where a
// zero code unit ended the text, if one did.
template <typename Scanner>
ReadShortfall CountText(const Scanner& scanner, std::optional<FileChunks>& chunks, std::size_t skip,
                        std::string_view lineEnd, const TextCount& count) {
  const std::vector<std::uint64_t> cuts =
      count.threads > 1 && !chunks->atEnd()
          ? CutsAfterLineEnds(count.file, skip, lineEnd, count.threads)
          : std::vector<std::uint64_t>{};
  const auto shortfall = [](std::optional<std::uint64_t> zero) {
    return zero ? ReadShortfall{ReadShortfall::Kind::kZeroUnit, *zero} : ReadShortfall{};
  };
  if (cuts.empty()) {
    WordSink sink(count.table, count.shortWords, count.file, count.lowerCase);
    return shortfall(CountWith(scanner, *chunks, skip, lineEnd.size(), sink));
  }
  chunks.reset();  // every piece reads through chunks of its own
  return shortfall(CountPiecesInParallel(
      count.table, count.shortWords, count.file, skip, cuts,
      [&](WordTable& table, ShortWordCounter& shortWords, FileChunks& pieceChunks) {
        WordSink sink(table, shortWords, count.file, count.lowerCase);
        return CountWith(scanner, pieceChunks, 0, lineEnd.size(), sink);
      }));
}

// Hands the running text in `chunks` to use(scanner, skip, lineEnd, encoding), the chunks
// rewound, and returns what it returns: the byte-order mark decides; without one, UTF-8 when the
// bytes are strict UTF-8 throughout, else Windows-1252. A file marked as UTF-8 that is not is
// passed over, which the shortfall says.
template <typename Use>
ReadShortfall WithStandardText(FileChunks& chunks, const Letters& letters, Use use) {
  const std::string_view head = chunks.bytes();
  if (head.starts_with(kUtf16LittleEndianMark)) {
    return use(Utf16Scanner<false>(letters), kUtf16LittleEndianMark.size(),
               std::string_view("\n\0", 2), TextEncoding::kUtf16LittleEndian);
  }
  if (head.starts_with(kUtf16BigEndianMark)) {
    return use(Utf16Scanner<true>(letters), kUtf16BigEndianMark.size(), std::string_view("\0\n", 2),
               TextEncoding::kUtf16BigEndian);
  }
  const bool marked = head.starts_with(kUtf8Mark);
  const std::size_t skip = marked ? kUtf8Mark.size() : 0;
  const FileUtf8Check utf8 = CheckUtf8File(chunks, skip);
  chunks.Rewind();
  if (utf8.kind == FileUtf8::kUtf8) {
    return use(Utf8Scanner<false>(letters), skip, "\n", TextEncoding::kUtf8);
  }
  if (utf8.kind == FileUtf8::kAscii || !marked) {
    // Without a mark, bytes that are not UTF-8 are Windows-1252; ASCII reads the same either way,
    // and fastest this way.
    return use(Windows1252Scanner(letters), skip, "\n",
               utf8.kind == FileUtf8::kAscii ? TextEncoding::kUtf8 : TextEncoding::kWindows1252);
  }
  return {ReadShortfall::Kind::kInvalidUtf8, utf8.firstInvalid};
}

// As WithStandardText for Arabic text, which is UTF-8 after an optional byte-order mark.
template <typename Use>
ReadShortfall WithArabicText(FileChunks& chunks, const Letters& letters, Use use) {
  const std::size_t skip = chunks.bytes().starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
  const FileUtf8Check utf8 = CheckUtf8File(chunks, skip);
  if (utf8.kind == FileUtf8::kInvalid) {
    return {ReadShortfall::Kind::kInvalidUtf8, utf8.firstInvalid};
  }
  chunks.Rewind();
  return use(Utf8Scanner<true>(letters), skip, "\n", TextEncoding::kUtf8);
}

UnitLayout LayoutOf(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf16LittleEndian:
      return UnitLayout::kLittleEndian16;
    case TextEncoding::kUtf16BigEndian:
      return UnitLayout::kBigEndian16;
    default:
      return UnitLayout::kBytes;
  }
}

// Finds the hits of the text with `scanner`, the same scan that counts it, on one thread.
template <typename Scanner>
void FindWith(const Scanner& scanner, FileChunks& chunks, const TextLayout& layout,
              std::string_view lineEnd, std::u16string_view wordType, bool lowerCase,
              const OnHit& onHit) {
  HitSink sink(wordType, lowerCase, LayoutOf(layout.encoding), layout.start, onHit);
  ScanText(chunks, static_cast<std::size_t>(layout.start), lineEnd.size(),
           [&](const unsigned char* data, std::size_t size, bool atEnd) {
             sink.BeginChunk(data);
             const std::size_t keep = scanner.Scan(data, size, atEnd, sink);
             sink.EndChunk(size - keep);
             return keep;
           });
}

}  // namespace

namespace detail {
void AllowByteShuffles(bool allowed) {
  byteShufflesAllowed.store(allowed, std::memory_order_relaxed);
}
}  // namespace detail

ReadShortfall CountStandardTextFile(WordTable& table, ShortWordCounter& shortWords,
                                    const std::string& file, bool caseSensitive, unsigned threads) {
  std::optional<FileChunks> chunks(std::in_place, file);
  const TextCount count{table, shortWords, file, !caseSensitive, threads};
  return WithStandardText(
      *chunks, LettersFor(!caseSensitive),
      [&](const auto& scanner, std::size_t skip, std::string_view lineEnd,
          TextEncoding /*encoding*/) { return CountText(scanner, chunks, skip, lineEnd, count); });
}

ReadShortfall CountArabicTextFile(WordTable& table, ShortWordCounter& shortWords,
                                  const std::string& file, bool caseSensitive, unsigned threads) {
  std::optional<FileChunks> chunks(std::in_place, file);
  return WithArabicText(
      *chunks, LettersFor(!caseSensitive),
      [&](const auto& scanner, std::size_t skip, std::string_view lineEnd, TextEncoding) {
        return CountText(scanner, chunks, skip, lineEnd,
                         TextCount{table, shortWords, file, !caseSensitive, threads});
      });
}

std::u16string ArabicWordType(std::u16string_view letters) {
  std::u16string word;
  for (const char16_t unit : letters) {
    if (!IsArabicMark(unit)) {
      word += UnifiedAlef(unit);
    }
  }
  return word;
}

std::optional<TextLayout> FindStandardTextHits(const std::string& file, bool caseSensitive,
                                               std::u16string_view wordType, const OnHit& onHit) {
  FileChunks chunks(file);
  std::optional<TextLayout> layout;
  WithStandardText(
      chunks, LettersFor(!caseSensitive),
      [&](const auto& scanner, std::size_t skip, std::string_view lineEnd, TextEncoding encoding) {
        layout = TextLayout{encoding, skip};
        FindWith(scanner, chunks, *layout, lineEnd, wordType, !caseSensitive, onHit);
        return ReadShortfall{};
      });
  return layout;
}

std::optional<TextLayout> FindArabicTextHits(const std::string& file, bool caseSensitive,
                                             std::u16string_view wordType, const OnHit& onHit) {
  FileChunks chunks(file);
  std::optional<TextLayout> layout;
  WithArabicText(
      chunks, LettersFor(!caseSensitive),
      [&](const auto& scanner, std::size_t skip, std::string_view lineEnd, TextEncoding encoding) {
        layout = TextLayout{encoding, skip};
        FindWith(scanner, chunks, *layout, lineEnd, wordType, !caseSensitive, onHit);
        return ReadShortfall{};
      });
  return layout;
}

void ReadStandardText(WordTable& table, const FileList& files, bool caseSensitive,
                      ReadObserver& observer, unsigned threads) {
  ShortWordCounter shortWords(table);
  for (const std::string& file : files) {
    observer.BeforeFile(file);
    ReportShortfall(observer, file,
                    CountStandardTextFile(table, shortWords, file, caseSensitive, threads));
  }
}

void ReadArabicText(WordTable& table, const FileList& files, bool caseSensitive,
                    ReadObserver& observer, unsigned threads) {
  ShortWordCounter shortWords(table);
  for (const std::string& file : files) {
    observer.BeforeFile(file);
    ReportShortfall(observer, file,
                    CountArabicTextFile(table, shortWords, file, caseSensitive, threads));
  }
}

}  // namespace termsift
