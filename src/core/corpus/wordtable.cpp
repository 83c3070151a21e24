#include "corpus/wordtable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace termsift {

namespace {

constexpr std::uint32_t kMaxCount = std::numeric_limits<std::uint32_t>::max();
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
std::uint32_t HashWord(std::u16string_view word) {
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

bool SameWord(const std::u16string& entry, std::u16string_view word) {
  return entry.size() == word.size() &&
         std::memcmp(entry.data(), word.data(), word.size() * sizeof(char16_t)) == 0;
}

}  // namespace

bool WordTable::AddWord(std::u16string_view word) {
  return AddCount(word, 1);
}

bool WordTable::AddCount(std::u16string_view word, std::uint32_t count) {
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
        if (const std::uint32_t slot = slots_[hashes[i] & mask]; slot != 0) {
          __builtin_prefetch(&entries_[slot - 1]);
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

bool WordTable::AddHashed(std::u16string_view word, std::uint32_t count, std::uint32_t hash) {
  if (!slots_.empty()) {
    const std::uint32_t slot = slots_[Locate(word, hash)];
    if (slot != 0) {
      TCardinal& cell = entries_[slot - 1].cell;
      if (cell.H > kMaxCount - count) {
        return false;
      }
      cell.H += count;
      return true;
    }
  }
  // Keep the load at or below 5/8 so that probe runs stay short.
  if ((entries_.size() + 1) * 8 > slots_.size() * 5) {
    Grow();
  }
  const std::size_t position = Locate(word, hash);
  entries_.push_back(Entry{std::u16string(word), TCardinal{count}});
  hashes_.push_back(hash);
  slots_[position] = static_cast<std::uint32_t>(entries_.size());
  return true;
}

const TCardinal* WordTable::Find(std::u16string_view word) const {
  if (slots_.empty()) {
    return nullptr;
  }
  const std::uint32_t slot = slots_[Locate(word, HashWord(word))];
  return slot == 0 ? nullptr : &entries_[slot - 1].cell;
}

void WordTable::clear() {
  entries_.clear();
  hashes_.clear();
  slots_.clear();
}

std::size_t WordTable::Locate(std::u16string_view word, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t position = hash & mask;
  while (true) {
    const std::uint32_t slot = slots_[position];
    if (slot == 0 || SameWord(entries_[slot - 1].word, word)) {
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
    slots_[position] = static_cast<std::uint32_t>(index + 1);
  }
}

}  // namespace termsift
