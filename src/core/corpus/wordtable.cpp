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
  return count == 0 || AddHashed(word, count, HashWord(word)) != npos;
}

std::size_t WordTable::AddCountFindingPosition(std::u16string_view word, Count count) {
  return AddHashed(word, count, HashWord(word));
}

std::size_t WordTable::AddWords(std::span<const std::u16string_view> words) {
  return AddBatched(words, [](std::size_t) { return Count{1}; });
}

std::size_t WordTable::AddCounts(std::span<const std::u16string_view> words,
                                 std::span<const Count> counts) {
  return AddBatched(words, [counts](std::size_t i) { return counts[i]; });
}

// Each lookup waits on up to three loads that depend on each other: the slot, the entry and the
// entry's text. For a batch of words each of the three is fetched for all of them before any is
// used, so that the waits overlap.
template <typename CountOf>
std::size_t WordTable::AddBatched(std::span<const std::u16string_view> words, CountOf countOf) {
  constexpr std::size_t kBatch = 32;
  std::array<std::uint32_t, kBatch> hashes;
  std::array<std::uint64_t, kBatch> homes;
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
        // The first few slots from the word's home, which mostly share its cache line.
        homes[i] = 0;
        for (std::size_t probe = 0, at = hashes[i] & mask; probe < 4;
             ++probe, at = (at + 1) & mask) {
          const std::uint64_t slot = slots_[at];
          if (slot == 0 || slot >> 32 == hashes[i]) {
            homes[i] = slot;
            break;
          }
        }
        if (homes[i] != 0) {
          __builtin_prefetch(&entries_[EntryOf(homes[i])]);
        }
      }
      for (std::size_t i = 0; i < count; ++i) {
        if (homes[i] != 0) {
          __builtin_prefetch(entries_[EntryOf(homes[i])].word.data());
        }
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (AddHashed(words[first + i], countOf(first + i), hashes[i]) == npos) {
        return first + i;
      }
    }
  }
  return words.size();
}

std::size_t WordTable::AddHashed(std::u16string_view word, Count count, std::uint32_t hash) {
  if (!slots_.empty()) {
    if (const std::uint64_t slot = slots_[Locate(word, hash)]; slot != 0) {
      const std::size_t position = EntryOf(slot);
      return AddCountAt(position, count) ? position : npos;
    }
  }
  if (count > kMaxCount) {
    return npos;
  }
  // Keep the load at or below 5/8 so that probe runs stay short.
  if ((entries_.size() + 1) * 8 > slots_.size() * 5) {
    Rehash(slots_.empty() ? kFirstSlotCount : slots_.size() * 2);
  }
  const std::size_t position = Locate(word, hash);
  entries_.push_back(Entry{Store(word), TCardinal{count}});
  largestCount_ = std::max(largestCount_, count);
  slots_[position] = SlotOf(hash, entries_.size() - 1);
  return entries_.size() - 1;
}

void WordTable::Reserve(std::size_t types) {
  if (types > entries_.capacity()) {
    // Geometric, so that many small reservations cost no more than growing would.
    entries_.reserve(std::max(types, entries_.capacity() * 2));
  }
  std::size_t slotCount = std::max(kFirstSlotCount, slots_.size());
  while (types * 8 > slotCount * 5) {
    slotCount *= 2;
  }
  if (slotCount > slots_.size()) {
    Rehash(slotCount);
  }
}

const TCardinal* WordTable::Find(std::u16string_view word) const {
  if (slots_.empty()) {
    return nullptr;
  }
  const std::uint64_t slot = slots_[Locate(word, HashWord(word))];
  return slot == 0 ? nullptr : &entries_[EntryOf(slot)].cell;
}

std::u16string_view WordTable::Store(std::u16string_view word) {
  // Word types are short; blocks of many of them keep them close together in memory. Blocks
  // grow with the table, up to a size that wastes little at its end.
  constexpr std::size_t kFirstBlockUnits = 1 << 15;
  constexpr std::size_t kLargestBlockUnits = 1 << 22;
  if (word.empty()) {
    return {};
  }
  if (word.size() > static_cast<std::size_t>(textBlockEnd_ - textBlockNext_)) {
    const std::size_t grown =
        textBlocks_.empty()
            ? kFirstBlockUnits
            : std::min(kLargestBlockUnits,
                       2 * textBlocks_.back().get_deleter().bytes / sizeof(char16_t));
    const std::size_t units = std::max(grown, word.size());
    const std::size_t bytes = units * sizeof(char16_t);
    textBlocks_.emplace_back(static_cast<char16_t*>(AllocateLarge(bytes)), TextBlockDeleter{bytes});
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
  largestCount_ = std::max(largestCount_, cell.H);
  return true;
}

void WordTable::clear() {
  entries_.clear();
  largestCount_ = 0;
  textBlocks_.clear();
  textBlockNext_ = nullptr;
  textBlockEnd_ = nullptr;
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

void WordTable::Rehash(std::size_t slotCount) {
  const auto old = std::move(slots_);
  slots_.assign(slotCount, 0);
  const std::size_t mask = slotCount - 1;
  for (const std::uint64_t slot : old) {
    if (slot != 0) {
      std::size_t position = (slot >> 32) & mask;
      while (slots_[position] != 0) {
        position = (position + 1) & mask;
      }
      slots_[position] = slot;
    }
  }
}

}  // namespace termsift
