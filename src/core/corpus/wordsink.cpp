/*
 * Counts the words of one file in the word table, holding up to 64 at a time so that their memory
 * loads overlap. Commit turns a word into a key when its UTF-8 fits in 16 bytes, or else holds a
 * view into the arena that Space handed out. Flush counts the held words in text order, keyed ones
 * through shortWords_ and the others in runs through the table. Finish has to come last, as
 * shortWords_ may still hold counts that the table lacks.
 */
#include "corpus/wordsink.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "corpus/countoverflow.h"
#include "corpus/decoding.h"
#include "corpus/filebytes.h"

namespace termsift {

namespace {

constexpr std::size_t kFirstArenaSize = std::size_t{1} << 14;

// The key of a word of units: its UTF-8, when that fits in 16 bytes; else zero.
ShortWordCounter::Key UnitsKey(const char16_t* word, std::size_t length) {
  if (length > 16) {
    return {};
  }
  std::array<unsigned char, 16> bytes{};
  std::size_t size = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const char32_t unit = word[i];
    if (unit < 0x80) {
      if (size + 1 > 16) return {};
      bytes[size++] = static_cast<unsigned char>(unit);
    } else if (unit < 0x800) {
      if (size + 2 > 16) return {};
      // For example, U+00E9 becomes C3 A9.
      bytes[size++] = static_cast<unsigned char>(0xC0 | (unit >> 6));
      bytes[size++] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
    } else if (unit < 0xD800 || unit > 0xDFFF) {
      if (size + 3 > 16) return {};
      bytes[size++] = static_cast<unsigned char>(0xE0 | (unit >> 12));
      bytes[size++] = static_cast<unsigned char>(0x80 | ((unit >> 6) & 0x3F));
      bytes[size++] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
    } else {
      return {};  // surrogate pairs keep to the table
    }
  }
  std::array<std::uint64_t, 2> halves{};
  std::memcpy(halves.data(), bytes.data(), 16);
  return {halves[0], halves[1]};
}

}  // namespace

WordSink::WordSink(WordTable& table, const std::string& file, bool lowerCase)
    : table_(table), shortWords_(table), file_(file), lowerCase_(lowerCase) {
  run_.reserve(kBatchSize);
}

void WordSink::AddLongAscii(const unsigned char* word, std::size_t length) {
  char16_t* const units = Space(length);
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char byte = word[i];
    units[i] = lowerCase_ && byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte;
  }
  Commit(units, length);
}

void WordSink::AddLongUtf8(const unsigned char* word, std::size_t length) {
  char16_t* const units = Space(length);
  // UTF-8 never decodes to more UTF-16 units than it has bytes (four bytes give two units), so
  // Space(length) is enough.
  Commit(units, DecodeUtf8(std::string_view(reinterpret_cast<const char*>(word), length), units));
}

char16_t* WordSink::Space(std::size_t length) {
  if (arenaUsed_ + length > arenaSize_) {
    // Held words are views into the arena, so they are counted before its space is reused or
    // replaced.
    Flush();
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
  const Key key = UnitsKey(word, length);
  if (key.low != 0) {
    // The key carries the whole word, so arenaUsed_ stays put and the next word may overwrite
    // these units.
    Hold(key);
    return;
  }
  tokens_[held_++] = Token{Key{}, std::u16string_view(word, length)};
  arenaUsed_ += length;
  if (held_ == kBatchSize) {
    Flush();
  }
}

void WordSink::CountKeyed(const Key& key) {
  if (useKeys_) {
    switch (shortWords_.Count(key)) {
      case ShortWordCounter::Result::kCounted:
        ++keyedHits_;
        return;
      case ShortWordCounter::Result::kOverflow:
        ThrowCountOverflow(Widen(key), file_);
      case ShortWordCounter::Result::kUnknown:
        break;
    }
  }
  const std::u16string_view word = Widen(key);
  // A word missing from the full counter has no counts waiting there, so the table alone can count
  // it.
  if (!useKeys_ || shortWords_.Full()) {
    if (!table_.AddWord(word)) {
      ThrowCountOverflow(word, file_);
    }
    GiveUpKeysIfMostlyMissed();
    return;
  }
  // The word must enter the table first: Remember works out the headroom from the count at this
  // position.
  const std::size_t position = table_.AddCountFindingPosition(word, 1);
  if (position == WordTable::npos) {
    ThrowCountOverflow(word, file_);
  }
  shortWords_.Remember(key, position);
}

void WordSink::GiveUpKeysIfMostlyMissed() {
  constexpr std::size_t kWindow = 1 << 16;
  if (!useKeys_ || ++missesSinceCheck_ < kWindow) {
    return;
  }
  // Fewer hits than misses end the use of keys: after 65536 misses, 60000 hits give them up, while
  // 70000 hits start a new window.
  if (keyedHits_ < kWindow) {
    // The counts held so far go to the table now: from here on it alone counts.
    shortWords_.Flush();
    useKeys_ = false;
  }
  missesSinceCheck_ = 0;
  keyedHits_ = 0;
}

std::u16string_view WordSink::Widen(const Key& key) {
  std::array<char, 16> bytes{};
  std::memcpy(bytes.data(), &key.low, 8);
  std::memcpy(bytes.data() + 8, &key.high, 8);
  // The zero padding marks the end of the word; a 16-byte word has none and takes the whole array.
  const std::string_view text(bytes.data(), std::find(bytes.begin(), bytes.end(), '\0'));
  DecodeUtf8(text, widened_);
  return widened_;
}

void WordSink::Flush() {
  for (std::size_t i = 0; i < held_; ++i) {
    if (tokens_[i].key.low != 0) {
      shortWords_.Prefetch(tokens_[i].key);
    }
  }
  // In the order of the text: each keyed word by itself, each run of other words at once.
  std::size_t done = 0;
  try {
    while (done < held_) {
      if (tokens_[done].key.low != 0) {
        CountKeyed(tokens_[done].key);
        ++done;
        continue;
      }
      run_.clear();
      for (std::size_t i = done; i < held_ && tokens_[i].key.low == 0; ++i) {
        run_.push_back(tokens_[i].word);
      }
      const std::size_t added = table_.AddWords(run_);
      if (added < run_.size()) {
        ThrowCountOverflow(run_[added], file_);
      }
      done += run_.size();
    }
  } catch (...) {
    // Words before the refused one are already counted; dropping the rest keeps a later Finish
    // from counting past it.
    held_ = 0;
    arenaUsed_ = 0;
    throw;
  }
  held_ = 0;
  arenaUsed_ = 0;
}

void WordSink::Finish() {
  try {
    Flush();
  } catch (...) {
    shortWords_.Flush();
    throw;
  }
  shortWords_.Flush();
}

}  // namespace termsift
