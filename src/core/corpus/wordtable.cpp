#include "corpus/wordtable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace termsift {

namespace {

constexpr std::size_t kFirstSlotCount = 64;

template <typename T>
T Load(const char* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

std::uint64_t Mix(std::uint64_t hash, std::uint64_t chunk) {
  hash = (hash ^ chunk) * 0xBF58476D1CE4E5B9ULL;
  return hash ^ (hash >> 31);
}

// Deterministic multiply-mix over 8-byte chunks of the code units: the same on every run. The
// last chunk overlaps the one before it, so no byte-by-byte tail is needed.
[[gnu::always_inline]] inline std::uint32_t HashWord(std::u16string_view word) {
  const char* bytes = reinterpret_cast<const char*>(word.data());
  std::size_t size = word.size() * sizeof(char16_t);
  std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ size;
  if (size >= 8) {
    const char* const last = bytes + size - 8;
    for (; bytes < last; bytes += 8) {
      hash = Mix(hash, Load<std::uint64_t>(bytes));
    }
    hash = Mix(hash, Load<std::uint64_t>(last));
  } else if (size >= 4) {
    hash = Mix(hash, Load<std::uint32_t>(bytes) |
                         std::uint64_t{Load<std::uint32_t>(bytes + size - 4)} << 32);
  } else if (size == 2) {
    hash = Mix(hash, Load<std::uint16_t>(bytes));
  }
  hash *= 0x94D049BB133111EBULL;
  hash ^= hash >> 32;
  return static_cast<std::uint32_t>(hash);
}

// Words are short: compared in 8-byte chunks here rather than through a library call.
bool SameWord(std::u16string_view entry, std::u16string_view word) {
  if (entry.size() != word.size()) {
    return false;
  }
  const char* a = reinterpret_cast<const char*>(entry.data());
  const char* b = reinterpret_cast<const char*>(word.data());
  std::size_t size = word.size() * sizeof(char16_t);
  for (; size >= 8; size -= 8, a += 8, b += 8) {
    if (Load<std::uint64_t>(a) != Load<std::uint64_t>(b)) {
      return false;
    }
  }
  for (; size > 0; size -= 2, a += 2, b += 2) {
    if (Load<std::uint16_t>(a) != Load<std::uint16_t>(b)) {
      return false;
    }
  }
  return true;
}

// A slot holds the word's hash above the entry index + 1, so most mismatches are settled
// without touching the entry.
constexpr std::uint64_t SlotOf(std::uint32_t hash, std::size_t index) {
  return std::uint64_t{hash} << 32 | static_cast<std::uint32_t>(index + 1);
}

constexpr std::size_t EntryOf(std::uint64_t slot) {
  return static_cast<std::uint32_t>(slot) - 1U;
}

}  // namespace

bool WordTable::AddWord(std::u16string_view word) {
  return AddCount(word, 1);
}

bool WordTable::AddCount(std::u16string_view word, Count count) {
  return count == 0 || AddHashed(word, count, HashWord(word));
}

std::size_t WordTable::AddWords(std::span<const std::u16string_view> words) {
  constexpr std::size_t kBatch = 16;
  std::array<std::uint32_t, kBatch> hashes;
  for (std::size_t first = 0; first < words.size(); first += kBatch) {
    const std::size_t count = std::min(kBatch, words.size() - first);
    for (std::size_t i = 0; i < count; ++i) {
      hashes[i] = HashWord(words[first + i]);
    }
    if (!slots_.empty()) {
      const std::size_t mask = slots_.size() - 1;
      for (std::size_t i = 0; i < count; ++i) {
        __builtin_prefetch(&slots_[hashes[i] & mask]);
      }
      for (std::size_t i = 0; i < count; ++i) {
        if (const std::uint64_t slot = slots_[hashes[i] & mask]; slot != 0) {
          __builtin_prefetch(&entries_[EntryOf(slot)]);
        }
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (!AddHashed(words[first + i], 1, hashes[i])) {
        return first + i;
      }
    }
  }
  return words.size();
}

bool WordTable::AddHashed(std::u16string_view word, Count count, std::uint32_t hash) {
  if (!slots_.empty()) {
    if (const std::uint64_t slot = slots_[Locate(word, hash)]; slot != 0) {
      return AddCountAt(EntryOf(slot), count);
    }
  }
  // Keep the load at or below 5/8 so that probe runs stay short.
  if ((entries_.size() + 1) * 8 > slots_.size() * 5) {
    Grow();
  }
  const std::size_t position = Locate(word, hash);
  entries_.push_back(Entry{Store(word), TCardinal{count}});
  hashes_.push_back(hash);
  slots_[position] = SlotOf(hash, entries_.size() - 1);
  return true;
}

const TCardinal* WordTable::Find(std::u16string_view word) const {
  if (slots_.empty()) {
    return nullptr;
  }
  const std::uint64_t slot = slots_[Locate(word, HashWord(word))];
  return slot == 0 ? nullptr : &entries_[EntryOf(slot)].cell;
}

std::u16string_view WordTable::Store(std::u16string_view word) {
  // Word types are short; blocks of many of them keep them close together in memory.
  constexpr std::size_t kBlockUnits = 1 << 15;
  if (word.empty()) {
    return {};
  }
  if (word.size() > static_cast<std::size_t>(textBlockEnd_ - textBlockNext_)) {
    const std::size_t units = std::max(kBlockUnits, word.size());
    textBlocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(units));
    textBlockNext_ = textBlocks_.back().get();
    textBlockEnd_ = textBlockNext_ + units;
  }
  char16_t* const start = textBlockNext_;
  textBlockNext_ = std::copy(word.begin(), word.end(), start);
  return {start, word.size()};
}

std::size_t WordTable::Position(std::u16string_view word) const {
  if (slots_.empty()) {
    return entries_.size();
  }
  const std::uint64_t slot = slots_[Locate(word, HashWord(word))];
  return slot == 0 ? entries_.size() : EntryOf(slot);
}

bool WordTable::AddCountAt(std::size_t position, Count count) {
  TCardinal& cell = entries_[position].cell;
  if (cell.H > kMaxCount - count) {
    return false;
  }
  cell.H += count;
  return true;
}

void WordTable::clear() {
  entries_.clear();
  textBlocks_.clear();
  textBlockNext_ = nullptr;
  textBlockEnd_ = nullptr;
  hashes_.clear();
  slots_.clear();
}

std::size_t WordTable::Locate(std::u16string_view word, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t position = hash & mask;
  while (true) {
    const std::uint64_t slot = slots_[position];
    if (slot == 0 || (slot >> 32 == hash && SameWord(entries_[EntryOf(slot)].word, word))) {
      return position;
    }
    position = (position + 1) & mask;
  }
}

void WordTable::Grow() {
  const std::size_t count = slots_.empty() ? kFirstSlotCount : slots_.size() * 2;
  slots_.assign(count, 0);
  const std::size_t mask = count - 1;
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    std::size_t position = hashes_[index] & mask;
    while (slots_[position] != 0) {
      position = (position + 1) & mask;
    }
    slots_[position] = SlotOf(hashes_[index], index);
  }
}

}  // namespace termsift
