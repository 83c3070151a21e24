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
// come from two tables made from the same functions that decide them for UTF-16 text.
class Windows1252Words {
 public:
  explicit Windows1252Words(bool lowerCase) {
    for (std::size_t byte = 0; byte < 256; ++byte) {
      char16_t unit = Windows1252Unit(static_cast<unsigned char>(byte));
      if (lowerCase) {
        unit = LowerCase(unit);
      }
      units_[byte] = unit;
      letters_[byte] = IsLetter(unit) ? 1 : 0;
    }
    wide_.resize(kWideSize);
  }

  void Count(std::string_view bytes, WordBatch& batch, const std::string& file) {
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
          Emit(data + wordStart, at - wordStart, batch, file);
        }
        inWord = !inWord;
      }
    }
    if (inWord) {
      Emit(data + wordStart, size - wordStart, batch, file);
    }
    batch.Flush(file);
    used_ = 0;
  }

 private:
  static constexpr std::size_t kWideSize = 1 << 16;

  void Emit(const unsigned char* word, std::size_t length, WordBatch& batch,
            const std::string& file) {
    if (used_ + length > wide_.size()) {
      batch.Flush(file);
      used_ = 0;
      if (length > wide_.size()) {
        wide_.resize(length);
      }
    }
    char16_t* const out = wide_.data() + used_;
    for (std::size_t i = 0; i < length; ++i) {
      out[i] = units_[word[i]];
    }
    batch.Add(std::u16string_view(out, length), file);
    used_ += length;
  }

  std::array<char16_t, 256> units_{};
  std::array<std::uint8_t, 256> letters_{};
  std::vector<char16_t> wide_;  // the widened words of the current batch
  std::size_t used_ = 0;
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

void ReadStandardText(WordTable& table, const FileList& files, bool caseSensitive) {
  WordBatch batch(table);
  Windows1252Words windows1252(!caseSensitive);
  std::u16string line;
  for (const std::string& file : files) {
    const FileBytes bytes = LoadFileBytes(file);
    const EncodedText text = StandardFileText(bytes.view());
    // Line ends are no letters, so they end words by themselves: the lines need not be split
    // apart before the words are found.
    if (text.encoding == TextEncoding::kWindows1252) {
      windows1252.Count(text.bytes, batch, file);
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
