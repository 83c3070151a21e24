#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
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
      useKeys_ = useKeys_ && (byte < 0x80 ? unit == (folds ? byte + 0x20 : byte) : unit >= 0x80);
    }
  }

  void Count(std::string_view bytes, const std::string& file) {
    try {
      Scan(bytes, file);
      FlushBatch(file);
    } catch (...) {
      queue_.clear();
      batchSpans_.clear();
      batchText_.clear();
      shortWords_.Flush();
      throw;
    }
    shortWords_.Flush();
  }

  // Words were counted in the table by other means since the last Count.
  void TableChangedElsewhere() { shortWords_.TableChangedElsewhere(); }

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
          queue_.push_back({data + wordStart, at - wordStart});
        }
        inWord = !inWord;
      }
      if (queue_.size() >= kQueueSize) {
        AddQueued(data + size, file);
      }
    }
    if (inWord) {
      queue_.push_back({data + wordStart, size - wordStart});
    }
    AddQueued(data + size, file);
  }

  // The words found so far, in order; their slots in the short-word counter are fetched for all
  // of them before the first is counted, so that the waits overlap.
  void AddQueued(const unsigned char* textEnd, const std::string& file) {
    keys_.resize(queue_.size());
    for (std::size_t i = 0; i < queue_.size(); ++i) {
      const auto [word, length] = queue_[i];
      keys_[i] =
          useKeys_ && length <= 16 ? ShortKey(word, length, textEnd) : ShortWordCounter::Key{};
      shortWords_.Prefetch(keys_[i]);
      keyed_ += keys_[i].low != 0 ? 1 : 0;
    }
    for (std::size_t i = 0; i < queue_.size(); ++i) {
      Add(queue_[i].first, queue_[i].second, keys_[i], file);
    }
    queue_.clear();
  }

  void Add(const unsigned char* word, std::size_t length, const ShortWordCounter::Key& key,
           const std::string& file) {
    if (key.low != 0) {
      switch (shortWords_.Count(key)) {
        case ShortWordCounter::Result::kCounted:
          return;
        case ShortWordCounter::Result::kOverflow:
          FlushBatch(file);
          ThrowCountOverflow(Widen(word, length), file);
        case ShortWordCounter::Result::kUnknown:
          break;
      }
      if (shortWords_.Full()) {
        GiveUpKeysIfMostlyMissed();
      } else {
        // The word enters the table now, in its place after the waiting ones.
        FlushBatch(file);
        const std::u16string_view wide = Widen(word, length);
        const std::size_t position = table_.AddCountFindingPosition(wide, 1);
        if (position == WordTable::npos) {
          ThrowCountOverflow(wide, file);
        }
        shortWords_.Remember(key, position);
        return;
      }
    }
    // Short words counted meanwhile stay uncounted in the table until the batch is added, so a
    // batch is only begun while none of its words can reach the limit; near it words go singly.
    if (batchSpans_.empty() && table_.LargestCount() > kMaxCount - kBatchSize) {
      const std::u16string_view wide = Widen(word, length);
      if (!table_.AddWord(wide)) {
        ThrowCountOverflow(wide, file);
      }
      return;
    }
    const std::size_t offset = batchText_.size();
    batchText_.resize(offset + length);
    for (std::size_t i = 0; i < length; ++i) {
      batchText_[offset + i] = units_[word[i]];
    }
    batchSpans_.emplace_back(offset, length);
    if (batchSpans_.size() == kBatchSize) {
      FlushBatch(file);
    }
  }

  // A text of very many word types misses the full short-word counter for most short words,
  // paying for a lookup there and in the table: once that is so, all words go to the table.
  void GiveUpKeysIfMostlyMissed() {
    constexpr std::size_t kWindow = 1 << 16;
    if (++missesSinceCheck_ < kWindow) {
      return;
    }
    if (keyed_ - keyedAtCheck_ < 2 * kWindow) {
      shortWords_.Flush();
      useKeys_ = false;
    }
    missesSinceCheck_ = 0;
    keyedAtCheck_ = keyed_;
  }

  // Adds the waiting words to the table, their lookups overlapping.
  void FlushBatch(const std::string& file) {
    batchWords_.clear();
    for (const auto& [offset, length] : batchSpans_) {
      batchWords_.push_back(std::u16string_view(batchText_).substr(offset, length));
    }
    const std::size_t added = table_.AddWords(batchWords_);
    if (added < batchWords_.size()) {
      ThrowCountOverflow(batchWords_[added], file);
    }
    batchSpans_.clear();
    batchText_.clear();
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

  static constexpr std::size_t kBatchSize = 64;
  static constexpr std::size_t kQueueSize = 16;

  WordTable& table_;
  ShortWordCounter shortWords_;
  std::u16string batchText_;  // the waiting words, widened, one after the other
  std::vector<std::pair<std::size_t, std::size_t>> batchSpans_;  // offset and length of each
  std::vector<std::u16string_view> batchWords_;
  std::vector<std::pair<const unsigned char*, std::size_t>> queue_;  // start and length of each
  std::vector<ShortWordCounter::Key> keys_;
  bool lowerCase_;
  bool useKeys_ = true;           // while the byte keys stand for code units and are not given up
  std::size_t keyed_ = 0;         // words looked up in the short-word counter
  std::size_t keyedAtCheck_ = 0;  // keyed_ when the counter's misses were last weighed
  std::size_t missesSinceCheck_ = 0;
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
    windows1252.TableChangedElsewhere();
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
