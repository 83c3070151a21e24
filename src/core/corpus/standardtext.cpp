#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "corpus/casefold.h"
#include "corpus/countoverflow.h"
#include "corpus/decoding.h"
#include "corpus/filebytes.h"
#include "corpus/isletter.h"
#include "corpus/readers.h"
#include "corpus/shortwordcounter.h"

namespace termsift {

namespace {

// Collects words as views and hands them to the table in batches, whose lookups overlap.
class WordBatch {
 public:
  explicit WordBatch(WordTable& table) : table_(table) { words_.reserve(kSize); }

  // `word` must stay valid until the next Flush().
  void Add(std::u16string_view word, const std::string& file) {
    words_.push_back(word);
    if (words_.size() == kSize) {
      Flush(file);
    }
  }

  void Flush(const std::string& file) {
    const std::size_t added = table_.AddWords(words_);
    if (added < words_.size()) {
      ThrowCountOverflow(words_[added], file);
    }
    words_.clear();
  }

 private:
  static constexpr std::size_t kSize = 64;
  WordTable& table_;
  std::vector<std::u16string_view> words_;
};

// Windows-1252 text has one code unit per byte, so words are found on the bytes themselves and
// only the words are widened: the letter test and the (folded) code unit of each byte value
// come from two tables made from the same functions that decide them for UTF-16 text. Short
// ASCII words, most of the tokens, are counted by their bytes alone.
class Windows1252Words {
 public:
  Windows1252Words(WordTable& table, bool lowerCase)
      : table_(table), shortWords_(table), lowerCase_(lowerCase) {
    for (std::size_t byte = 0; byte < 256; ++byte) {
      char16_t unit = Windows1252Unit(static_cast<unsigned char>(byte));
      if (lowerCase) {
        unit = LowerCase(unit);
      }
      units_[byte] = unit;
      letters_[byte] = IsLetter(unit) ? 1 : 0;
      // The byte keys stand for code units only while ASCII bytes keep to ASCII units (A to Z
      // folding to a to z) and no other byte becomes an ASCII unit.
      const bool folds = lowerCase && byte >= 'A' && byte <= 'Z';
      keysHold_ = keysHold_ && (byte < 0x80 ? unit == (folds ? byte + 0x20 : byte) : unit >= 0x80);
    }
  }

  void Count(std::string_view bytes, const std::string& file) {
    try {
      Scan(bytes, file);
    } catch (...) {
      shortWords_.Flush();
      throw;
    }
    shortWords_.Flush();
  }

 private:
  void Scan(std::string_view bytes, const std::string& file) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t wordStart = 0;
    bool inWord = false;
    // 64 bytes at a time: a mask of their letters, then one step per word boundary, so the
    // per-byte work has no branches.
    for (std::size_t block = 0; block < size; block += 64) {
      const std::size_t length = std::min<std::size_t>(64, size - block);
      std::uint64_t letters = 0;
      for (std::size_t i = 0; i < length; ++i) {
        letters |= std::uint64_t{letters_[data[block + i]]} << i;
      }
      std::uint64_t boundaries = letters ^ ((letters << 1) | (inWord ? 1U : 0U));
      while (boundaries != 0) {
        const std::size_t at = block + static_cast<std::size_t>(std::countr_zero(boundaries));
        boundaries &= boundaries - 1;
        if (!inWord) {
          wordStart = at;
        } else {
          Add(data + wordStart, at - wordStart, data + size, file);
        }
        inWord = !inWord;
      }
    }
    if (inWord) {
      Add(data + wordStart, size - wordStart, data + size, file);
    }
  }

  void Add(const unsigned char* word, std::size_t length, const unsigned char* textEnd,
           const std::string& file) {
    const ShortWordCounter::Key key =
        keysHold_ && length <= 16 ? ShortKey(word, length, textEnd) : ShortWordCounter::Key{};
    if (key.low != 0) {
      switch (shortWords_.Count(key)) {
        case ShortWordCounter::Result::kCounted:
          return;
        case ShortWordCounter::Result::kOverflow:
          ThrowCountOverflow(Widen(word, length), file);
        case ShortWordCounter::Result::kUnknown:
          break;
      }
    }
    const std::u16string_view wide = Widen(word, length);
    if (!table_.AddWord(wide)) {
      ThrowCountOverflow(wide, file);
    }
    if (key.low != 0 && !shortWords_.Full()) {
      shortWords_.Remember(key, table_.Position(wide));
    }
  }

  // The word's bytes, lower-cased when asked, zero-padded to 128 bits; zero when a byte is not
  // ASCII.
  ShortWordCounter::Key ShortKey(const unsigned char* word, std::size_t length,
                                 const unsigned char* textEnd) const {
    std::array<std::uint64_t, 2> halves{};
    if (textEnd - word >= 16) {
      std::memcpy(halves.data(), word, 16);
      if (length < 16) {
        const std::size_t bits = 8 * length;
        halves[1] &= bits <= 64 ? 0 : (std::uint64_t{1} << (bits - 64)) - 1;
        if (bits < 64) {
          halves[0] &= (std::uint64_t{1} << bits) - 1;
        }
      }
    } else {
      for (std::size_t i = 0; i < length; ++i) {
        halves[i / 8] |= std::uint64_t{word[i]} << (8 * (i % 8));
      }
    }
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    if (((halves[0] | halves[1]) & kHighBits) != 0) {
      return {};
    }
    if (lowerCase_) {
      // Bytes from 'A' to 'Z' get 0x20 added, eight at once.
      for (std::uint64_t& half : halves) {
        const std::uint64_t atLeastA = half + 0x3F3F3F3F3F3F3F3FULL;
        const std::uint64_t pastZ = half + 0x2525252525252525ULL;
        half |= ((atLeastA & ~pastZ) & kHighBits) >> 2;
      }
    }
    return {halves[0], halves[1]};
  }

  std::u16string_view Widen(const unsigned char* word, std::size_t length) {
    wide_.resize(length);
    for (std::size_t i = 0; i < length; ++i) {
      wide_[i] = units_[word[i]];
    }
    return wide_;
  }

  WordTable& table_;
  ShortWordCounter shortWords_;
  bool lowerCase_;
  bool keysHold_ = true;
  std::array<char16_t, 256> units_{};
  std::array<std::uint8_t, 256> letters_{};
  std::u16string wide_;
};

void CountLineWords(std::u16string_view line, WordBatch& batch, const std::string& file) {
  const char16_t* unit = line.data();
  const char16_t* const end = unit + line.size();
  while (true) {
    while (unit != end && !IsLetter(*unit)) {
      ++unit;
    }
    if (unit == end) {
      break;
    }
    const char16_t* const start = unit;
    while (unit != end && IsLetter(*unit)) {
      ++unit;
    }
    batch.Add(std::u16string_view(start, static_cast<std::size_t>(unit - start)), file);
  }
  batch.Flush(file);
}

}  // namespace

void ReadStandardText(WordTable& table, const FileList& files, bool caseSensitive,
                      ReadObserver& observer) {
  WordBatch batch(table);
  Windows1252Words windows1252(table, !caseSensitive);
  std::u16string line;
  for (const std::string& file : files) {
    observer.BeforeFile(file);
    const FileBytes bytes = LoadFileBytes(file);
    const EncodedText text = StandardFileText(bytes.view());
    // Line ends are no letters, so they end words by themselves: the lines need not be split
    // apart before the words are found.
    if (text.encoding == TextEncoding::kWindows1252) {
      windows1252.Count(text.bytes, file);
      continue;
    }
    LineReader lines(text);
    while (lines.Next(line)) {
      if (!caseSensitive) {
        LowerCaseInPlace(line);
      }
      CountLineWords(line, batch, file);
    }
  }
}

}  // namespace termsift
