#include "corpus/wordsink.h"

#include <algorithm>
#include <cstring>

#include "corpus/countoverflow.h"
#include "corpus/filebytes.h"

namespace termsift {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::size_t kFirstArenaSize = std::size_t{1} << 14;

// Adds 0x20 to the bytes from 'A' to 'Z', eight at once; the bytes must be ASCII.
std::uint64_t LowerAscii(std::uint64_t bytes) {
  const std::uint64_t atLeastA = bytes + 0x3F3F3F3F3F3F3F3FULL;
  const std::uint64_t pastZ = bytes + 0x2525252525252525ULL;
  return bytes | (((atLeastA & ~pastZ) & kHighBits) >> 2);
}

}  // namespace

WordSink::WordSink(WordTable& table, const std::string& file, bool lowerCase)
    : table_(table), shortWords_(table), file_(file), lowerCase_(lowerCase) {
  batch_.reserve(kBatchSize);
}

void WordSink::AddAscii(const unsigned char* word, std::size_t length,
                        const unsigned char* textEnd) {
  if (length > 16) {
    char16_t* const units = Space(length);
    for (std::size_t i = 0; i < length; ++i) {
      const unsigned char byte = word[i];
      units[i] = lowerCase_ && byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte;
    }
    Commit(units, length);
    return;
  }
  // The key is the word's bytes zero-padded to 128 bits, as the units of the word type would be.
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
  if (lowerCase_) {
    halves[0] = LowerAscii(halves[0]);
    halves[1] = LowerAscii(halves[1]);
  }
  CountShort(Key{halves[0], halves[1]}, [&] {
    for (std::size_t i = 0; i < length; ++i) {
      shortWord_[i] = static_cast<char16_t>((halves[i / 8] >> (8 * (i % 8))) & 0xFF);
    }
    return std::u16string_view(shortWord_.data(), length);
  });
}

char16_t* WordSink::Space(std::size_t length) {
  if (arenaUsed_ + length > arenaSize_) {
    FlushBatch();
    if (length > arenaSize_) {
      arenaSize_ = std::max(length, kFirstArenaSize);
      arena_ = std::make_unique_for_overwrite<char16_t[]>(arenaSize_);
    }
  }
  return arena_.get() + arenaUsed_;
}

void WordSink::Commit(const char16_t* word, std::size_t length) {
  if (length > kMaxWordLength) {
    ThrowWordTooLong(file_);
  }
  const std::u16string_view text(word, length);
  if (length <= 16 && std::all_of(word, word + length, [](char16_t unit) { return unit < 0x80; })) {
    std::array<std::uint64_t, 2> halves{};
    for (std::size_t i = 0; i < length; ++i) {
      halves[i / 8] |= std::uint64_t{word[i]} << (8 * (i % 8));
    }
    CountShort(Key{halves[0], halves[1]}, [text] { return text; });
    return;
  }
  batch_.push_back(text);
  arenaUsed_ += length;
  if (batch_.size() == kBatchSize) {
    FlushBatch();
  }
}

template <typename Widen>
void WordSink::CountShort(const Key& key, Widen widen) {
  // The words held back go first, so that the table sees every word in the order of the text.
  if (!batch_.empty()) {
    FlushBatch();
  }
  switch (shortWords_.Count(key)) {
    case ShortWordCounter::Result::kCounted:
      return;
    case ShortWordCounter::Result::kOverflow:
      ThrowCountOverflow(widen(), file_);
    case ShortWordCounter::Result::kUnknown:
      break;
  }
  const std::u16string_view word = widen();
  if (!table_.AddWord(word)) {
    ThrowCountOverflow(word, file_);
  }
  if (!shortWords_.Full()) {
    shortWords_.Remember(key, table_.Position(word));
  }
}

void WordSink::FlushBatch() {
  const std::size_t added = table_.AddWords(batch_);
  if (added < batch_.size()) {
    const std::u16string refused(batch_[added]);
    batch_.clear();
    arenaUsed_ = 0;
    ThrowCountOverflow(refused, file_);
  }
  batch_.clear();
  arenaUsed_ = 0;
}

void WordSink::Finish() {
  try {
    FlushBatch();
  } catch (...) {
    shortWords_.Flush();
    throw;
  }
  shortWords_.Flush();
}

}  // namespace termsift
