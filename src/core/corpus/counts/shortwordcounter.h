#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/corpus/counts/wordtable.h"

namespace termsift {

// Counts short words in front of a word table, keyed by the UTF-8 of the word type packed into
// 128 bits (up to sixteen bytes, zero-padded; a word never holds U+0000). Most tokens of
// running text are such words, and this way they need no lookup by text: one multiply and one
// compare. A word enters the word table itself first, so the order of entry is the table's
// own; the counts gathered here reach the table by Flush(). Between two flushes the table's
// counts of the words held here must change only through this counter: whoever counts in the
// table by other means flushes first, and calls TableChangedElsewhere() afterwards.
class ShortWordCounter {
 public:
  enum class Result { kCounted, kUnknown, kOverflow };

  struct Key {
    std::uint64_t low = 0;   // bytes 1 to 8, the first lowest
    std::uint64_t high = 0;  // bytes 9 to 16
    bool operator==(const Key&) const = default;
  };

  explicit ShortWordCounter(WordTable& table) : table_(table) {}

  // Counts one occurrence of the word with this key. kUnknown: the word is not held here, count
  // it in the table and call Remember. kOverflow: its count would pass kMaxCount; nothing was
  // counted.
  Result Count(const Key& key) {
    if (mask_ != 0) {
      for (std::size_t at = Home(key);; at = (at + 1) & mask_) {
        Slot& slot = slots_[at];
        if (slot.key == key) {
          // The first occurrence since a flush, or one past the room known so far, takes the
          // slow way.
          if (slot.pending == 0 || slot.pending == slot.room) {
            return CountChecked(slot, at);
          }
          ++slot.pending;
          return Result::kCounted;
        }
        if (slot.key.low == 0) {
          break;
        }
      }
    }
    return Result::kUnknown;
  }

  // Starts loading the slot of this key (a zero key is ignored), for a Count soon after.
  void Prefetch(const Key& key) const {
    if (mask_ != 0 && key.low != 0) {
      __builtin_prefetch(&slots_[Home(key)]);
    }
  }

  // Whether Remember would take no more words.
  bool Full() const { return used_ == kMaxWords; }

  // Holds the word with this key, at `position` of the table, from now on (unless Full()).
  void Remember(const Key& key, std::size_t position);

  // Adds the counts gathered since the last flush to the table; costs only as much as the
  // number of words seen since then.
  void Flush();

  // The table's counts may have grown by other means since the last flush: the room of every
  // word is looked up again at its next occurrence.
  void TableChangedElsewhere();

 private:
  // Past this many the rarer words simply stay with the table: the frequent ones, which this is
  // for, come early in any text, and a small table stays in the cache.
  static constexpr std::size_t kMaxWords = 1 << 15;

  struct Slot {
    Key key;
    std::uint32_t position = 0;
    std::uint32_t pending = 0;  // occurrences counted since the last flush
    std::uint32_t room = 0;     // how far `pending` may go before the table is looked at again
    std::uint32_t epoch = 0;    // `room` holds while this equals epoch_
  };

  std::size_t Home(const Key& key) const {
    const std::uint64_t mixed =
        (key.low ^ (key.high * 0xC2B2AE3D27D4EB4FULL)) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(mixed >> shift_);
  }
  Result CountChecked(Slot& slot, std::size_t at);
  void Insert(const Slot& slot);
  void Grow();

  WordTable& table_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> touched_;  // slots counted in since the last flush
  std::size_t mask_ = 0;
  int shift_ = 64;
  std::size_t used_ = 0;
  std::uint32_t epoch_ = 1;
};

// The key of a word of units: its UTF-8, when that fits in 16 bytes; else zero. Words with
// surrogates have none unless `pairs` asks for the key of their surrogate pairs.
inline ShortWordCounter::Key KeyOfUnits(const char16_t* word, std::size_t length,
                                        bool pairs = false) {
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
      bytes[size++] = static_cast<unsigned char>(0xC0 | (unit >> 6));
      bytes[size++] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
    } else if (unit < 0xD800 || unit > 0xDFFF) {
      if (size + 3 > 16) return {};
      bytes[size++] = static_cast<unsigned char>(0xE0 | (unit >> 12));
      bytes[size++] = static_cast<unsigned char>(0x80 | ((unit >> 6) & 0x3F));
      bytes[size++] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
    } else if (pairs && unit <= 0xDBFF && i + 1 < length && word[i + 1] >= 0xDC00 &&
               word[i + 1] <= 0xDFFF) {
      if (size + 4 > 16) return {};
      const char32_t code = 0x10000 + ((unit - 0xD800) << 10) + (word[++i] - 0xDC00);
      bytes[size++] = static_cast<unsigned char>(0xF0 | (code >> 18));
      bytes[size++] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
      bytes[size++] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
      bytes[size++] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    } else {
      return {};  // surrogate pairs keep to the table
    }
  }
  std::array<std::uint64_t, 2> halves{};
  std::memcpy(halves.data(), bytes.data(), 16);
  return {halves[0], halves[1]};
}

}  // namespace termsift
