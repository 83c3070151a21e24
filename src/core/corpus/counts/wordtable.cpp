#include "core/corpus/counts/wordtable.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "core/corpus/parallel/onthreads.h"

namespace termsift {

namespace {

constexpr std::size_t kFirstSlotCount = 64;
// Words looked up together, their loads overlapping.
constexpr std::size_t kBatch = 64;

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
// last chunk overlaps the one before it, so no byte-by-byte tail is needed. Words of up to
// eight units, most of them, take no loop, whose varying count of turns the processor would
// mispredict.
[[gnu::always_inline]] inline std::uint32_t HashWord(std::u16string_view word) {
  const char* bytes = reinterpret_cast<const char*>(word.data());
  const std::size_t size = word.size() * sizeof(char16_t);
  std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ size;
  if (size > 16) {
    const char* const last = bytes + size - 8;
    for (; bytes < last; bytes += 8) {
      hash = Mix(hash, Load<std::uint64_t>(bytes));
    }
    hash = Mix(hash, Load<std::uint64_t>(last));
  } else if (size > 8) {
    hash = Mix(Mix(hash, Load<std::uint64_t>(bytes)), Load<std::uint64_t>(bytes + size - 8));
  } else if (size == 8) {
    hash = Mix(hash, Load<std::uint64_t>(bytes));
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

// Words are short: compared in 8-byte chunks here rather than through a library call, the last
// chunk overlapping the one before it, and without a loop up to eight units.
bool SameWord(std::u16string_view entry, std::u16string_view word) {
  if (entry.size() != word.size()) {
    return false;
  }
  const char* a = reinterpret_cast<const char*>(entry.data());
  const char* b = reinterpret_cast<const char*>(word.data());
  const std::size_t size = word.size() * sizeof(char16_t);
  if (size >= 8) {
    const std::size_t lastChunk = size - 8;
    if (size > 16) {
      for (std::size_t at = 0; at < lastChunk; at += 8) {
        if (Load<std::uint64_t>(a + at) != Load<std::uint64_t>(b + at)) {
          return false;
        }
      }
    } else if (Load<std::uint64_t>(a) != Load<std::uint64_t>(b)) {
      return false;
    }
    return Load<std::uint64_t>(a + lastChunk) == Load<std::uint64_t>(b + lastChunk);
  }
  if (size >= 4) {
    return Load<std::uint32_t>(a) == Load<std::uint32_t>(b) &&
           Load<std::uint32_t>(a + size - 4) == Load<std::uint32_t>(b + size - 4);
  }
  return size == 0 || Load<std::uint16_t>(a) == Load<std::uint16_t>(b);
}

// Slots are 32 bits, so the table holds at most this many of them.
constexpr std::size_t kMostSlots = std::size_t{1} << 32;

// With `mask` = slot count - 1, a slot keeps the entry index + 1 under the mask and the bits of
// the word's hash above it; the index always fits, as the table holds fewer entries than slots.
constexpr std::uint32_t SlotOf(std::uint32_t hash, std::size_t index, std::uint32_t mask) {
  return (hash & ~mask) | static_cast<std::uint32_t>(index + 1);
}

constexpr std::size_t EntryOf(std::uint32_t slot, std::uint32_t mask) {
  return (slot & mask) - 1U;
}

constexpr bool SameTag(std::uint32_t slot, std::uint32_t hash, std::uint32_t mask) {
  return ((slot ^ hash) & ~mask) == 0;
}

// A thread pays for a few hundred thousand word types, not for fewer.
std::atomic<std::size_t> fewestTypesPerThread{std::size_t{1} << 18};

// Puts entry i, of hash hashes[i], into `slots` for every entry whose home slot lies in [from,
// to), a batch at a time so that the waits for the slots overlap, probing no further than `to`:
// the indexes of those that would go past it go to `spilled`. As only slots in the range are
// read or written, ranges apart can be filled at once.
void PlaceRange(std::span<const std::uint32_t> hashes, std::span<std::uint32_t> slots,
                std::size_t from, std::size_t to, std::vector<std::size_t>& spilled) {
  const auto mask = static_cast<std::uint32_t>(slots.size() - 1);
  std::array<std::size_t, kBatch> batch;
  std::size_t held = 0;
  const auto place = [&] {
    for (std::size_t k = 0; k < held; ++k) {
      const std::size_t i = batch[k];
      std::size_t position = hashes[i] & mask;
      while (position < to && slots[position] != 0) {
        ++position;
      }
      if (position == to) {
        spilled.push_back(i);
      } else {
        slots[position] = SlotOf(hashes[i], i, mask);
      }
    }
    held = 0;
  };
  for (std::size_t i = 0; i < hashes.size(); ++i) {
    const std::size_t home = hashes[i] & mask;
    if (home < from || home >= to) {
      continue;
    }
    __builtin_prefetch(&slots[home], 1);
    batch[held++] = i;
    if (held == kBatch) {
      place();
    }
  }
  place();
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
  return AddBatched(
      words, [](std::size_t) { return Count{1}; }, [](std::size_t, std::size_t) {});
}

std::size_t WordTable::AddCounts(std::span<const std::u16string_view> words,
                                 std::span<const Count> counts) {
  return AddBatched(
      words, [counts](std::size_t i) { return counts[i]; }, [](std::size_t, std::size_t) {});
}

std::size_t WordTable::AddCountsFindingPositions(std::span<const std::u16string_view> words,
                                                 std::span<const Count> counts,
                                                 std::span<std::size_t> positions) {
  return AddBatched(
      words, [counts](std::size_t i) { return counts[i]; },
      [positions](std::size_t i, std::size_t position) { positions[i] = position; });
}

// Each lookup waits on up to three loads that depend on each other: the slot, the entry and the
// entry's text. For a batch of words each of the three is fetched for all of them before any is
// used, so that the waits overlap.
void WordTable::Prefetch(const std::uint32_t* hashes, std::size_t count) const {
  if (slots_.empty()) {
    return;
  }
  std::array<std::uint32_t, kBatch> homes;
  const std::uint32_t mask = SlotMask();
  for (std::size_t i = 0; i < count; ++i) {
    __builtin_prefetch(&slots_[hashes[i] & mask]);
  }
  for (std::size_t i = 0; i < count; ++i) {
    // The first few slots from the word's home, which mostly share its cache line.
    homes[i] = 0;
    for (std::uint32_t probe = 0, at = hashes[i] & mask; probe < 4; ++probe, at = (at + 1) & mask) {
      const std::uint32_t slot = slots_[at];
      if (slot == 0 || SameTag(slot, hashes[i], mask)) {
        homes[i] = slot;
        break;
      }
    }
    if (homes[i] != 0) {
      __builtin_prefetch(&entries_[EntryOf(homes[i], mask)]);
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (homes[i] != 0) {
      // The length in front of the text and, as a word may cross into the next cache line, the
      // unit where a word of 15 would end. That unit may lie past the end of the text's block,
      // so its address is reckoned as a number: a prefetch of any address is harmless.
      const char16_t* const text = TextAt(entries_[EntryOf(homes[i], mask)].text);
      __builtin_prefetch(text - 1);
      __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(text) +
                                                       14 * sizeof(char16_t)));
    }
  }
}

template <typename OnWord>
std::size_t WordTable::ForEachHashed(std::span<const std::u16string_view> words,
                                     OnWord onWord) const {
  std::array<std::uint32_t, kBatch> hashes;
  for (std::size_t first = 0; first < words.size(); first += kBatch) {
    const std::size_t count = std::min(kBatch, words.size() - first);
    for (std::size_t i = 0; i < count; ++i) {
      hashes[i] = HashWord(words[first + i]);
    }
    Prefetch(hashes.data(), count);
    for (std::size_t i = 0; i < count; ++i) {
      if (!onWord(first + i, hashes[i])) {
        return first + i;
      }
    }
  }
  return words.size();
}

template <typename CountAt, typename OnAdded>
std::size_t WordTable::AddBatched(std::span<const std::u16string_view> words, CountAt countAt,
                                  OnAdded onAdded) {
  return ForEachHashed(words, [&](std::size_t i, std::uint32_t hash) {
    const std::size_t position = AddHashed(words[i], countAt(i), hash);
    if (position == npos) {
      return false;
    }
    onAdded(i, position);
    return true;
  });
}

void WordTable::Positions(std::span<const std::u16string_view> words,
                          std::span<std::size_t> positions) const {
  if (slots_.empty()) {
    std::fill_n(positions.begin(), words.size(), entries_.size());
    return;
  }
  ForEachHashed(words, [&](std::size_t i, std::uint32_t hash) {
    const std::uint32_t slot = slots_[Locate(words[i], hash)];
    positions[i] = slot == 0 ? entries_.size() : EntryOf(slot, SlotMask());
    return true;
  });
}

std::size_t WordTable::AddHashed(std::u16string_view word, Count count, std::uint32_t hash) {
  if (!slots_.empty()) {
    if (const std::uint32_t slot = slots_[Locate(word, hash)]; slot != 0) {
      const std::size_t position = EntryOf(slot, SlotMask());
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
  entries_.push_back(Stored{Store(word), 0});
  SetHeldCount(entries_.size() - 1, count);
  largestCount_ = std::max(largestCount_, count);
  slots_[position] = SlotOf(hash, entries_.size() - 1, SlotMask());
  return entries_.size() - 1;
}

void WordTable::Reserve(std::size_t types) {
  if (types > entries_.capacity()) {
    // Geometric, so that many small reservations cost no more than growing would.
    entries_.reserve(std::max(types, entries_.capacity() * 2));
  }
  if (const std::size_t slotCount = SlotsFor(types); slotCount > slots_.size()) {
    Rehash(slotCount);
  }
}

std::size_t WordTable::SlotsFor(std::size_t types) const {
  std::size_t slotCount = std::max(kFirstSlotCount, slots_.size());
  while (types * 8 > slotCount * 5) {
    slotCount *= 2;
  }
  return slotCount;
}

WordTable WordTable::Interleave(std::span<WordTable> parts, std::span<const std::uint8_t> from) {
  WordTable joined;
  for (WordTable& part : parts) {
    decltype(slots_)().swap(part.slots_);
    joined.largestCount_ = std::max(joined.largestCount_, part.largestCount_);
  }
  joined.entries_.reserve(from.size());
  // Each part's blocks follow those of the parts before it, so its text positions move by as
  // many blocks.
  std::vector<const Stored*> next;
  std::vector<std::uint32_t> textShift;
  std::size_t blocks = 0;
  for (const WordTable& part : parts) {
    next.push_back(part.entries_.data());
    textShift.push_back(static_cast<std::uint32_t>(blocks << kTextShift));
    blocks += part.textBlocks_.size();
  }
  if (blocks > kMostTextBlocks) {
    throw std::bad_alloc();
  }
  for (const std::uint8_t p : from) {
    Stored stored = *next[p]++;
    stored.text += textShift[p];
    if (stored.count == kLargeCount) {
      joined.largeCounts_[joined.entries_.size()] = parts[p].largeCounts_.at(
          static_cast<std::size_t>(next[p] - 1 - parts[p].entries_.data()));
    }
    joined.entries_.push_back(stored);
  }
  for (WordTable& part : parts) {
    decltype(entries_)().swap(part.entries_);
    for (auto& block : part.textBlocks_) {
      joined.textBlocks_.push_back(std::move(block));
    }
    part.clear();
  }
  if (!joined.entries_.empty()) {
    joined.Rehash(joined.SlotsFor(joined.entries_.size()), static_cast<unsigned>(parts.size()));
  }
  return joined;
}

Count WordTable::CountOf(std::u16string_view word) const {
  const std::size_t position = Position(word);
  return position == entries_.size() ? 0 : HeldCount(position);
}

std::uint32_t WordTable::Store(std::u16string_view word) {
  // Word types are short; blocks of many of them keep them close together in memory. Blocks
  // grow with the table, up to a size that wastes little at its end and that text positions
  // can address.
  constexpr std::size_t kFirstBlockUnits = 1 << 15;
  constexpr std::size_t kLargestBlockUnits = std::size_t{1} << kTextShift;
  // A word's length goes in the code unit in front of it, a long word's in two more before that.
  const std::size_t sizeUnits = word.size() >= kLongSize ? 3 : 1;
  if (word.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::bad_alloc();
  }
  const std::size_t units = sizeUnits + word.size();
  // A word starts before its block's end, even an empty one, so that its position names the
  // block.
  if (textBlockNext_ == nullptr ||
      units >= static_cast<std::size_t>(textBlockEnd_ - textBlockNext_)) {
    if (textBlocks_.size() == kMostTextBlocks) {
      throw std::bad_alloc();
    }
    const std::size_t grown =
        textBlocks_.empty()
            ? kFirstBlockUnits
            : std::min(kLargestBlockUnits,
                       2 * textBlocks_.back().get_deleter().bytes / sizeof(char16_t));
    const std::size_t blockUnits = std::max(grown, units);
    const std::size_t bytes = blockUnits * sizeof(char16_t);
    textBlocks_.emplace_back(static_cast<char16_t*>(AllocateLarge(bytes)), TextBlockDeleter{bytes});
    textBlockNext_ = textBlocks_.back().get();
    textBlockEnd_ = textBlockNext_ + blockUnits;
  }
  if (sizeUnits == 3) {
    const auto size = static_cast<std::uint32_t>(word.size());
    std::memcpy(textBlockNext_, &size, sizeof size);
    textBlockNext_ += 2;
  }
  *textBlockNext_++ = static_cast<char16_t>(std::min<std::size_t>(word.size(), kLongSize));
  char16_t* const start = textBlockNext_;
  textBlockNext_ = std::copy(word.begin(), word.end(), start);
  return static_cast<std::uint32_t>((textBlocks_.size() - 1) << kTextShift |
                                    static_cast<std::size_t>(start - textBlocks_.back().get()));
}

std::size_t WordTable::Position(std::u16string_view word) const {
  if (slots_.empty()) {
    return entries_.size();
  }
  const std::uint32_t slot = slots_[Locate(word, HashWord(word))];
  return slot == 0 ? entries_.size() : EntryOf(slot, SlotMask());
}

bool WordTable::AddCountAt(std::size_t position, Count count) {
  std::uint32_t& small = entries_[position].count;
  if (count < kLargeCount - small) {
    small += static_cast<std::uint32_t>(count);
    largestCount_ = std::max<Count>(largestCount_, small);
    return true;
  }
  const Count held = HeldCount(position);
  if (count > kMaxCount - held) {
    return false;
  }
  SetHeldCount(position, held + count);
  largestCount_ = std::max(largestCount_, held + count);
  return true;
}

void WordTable::SetHeldCount(std::size_t position, Count count) {
  if (count < kLargeCount) {
    entries_[position].count = static_cast<std::uint32_t>(count);
  } else {
    entries_[position].count = kLargeCount;
    largeCounts_[position] = count;
  }
}

void WordTable::clear() {
  entries_.clear();
  largeCounts_.clear();
  largestCount_ = 0;
  textBlocks_.clear();
  textBlockNext_ = nullptr;
  textBlockEnd_ = nullptr;
  slots_.clear();
}

std::size_t WordTable::Locate(std::u16string_view word, std::uint32_t hash) const {
  const auto mask = SlotMask();
  std::size_t position = hash & mask;
  while (true) {
    const std::uint32_t slot = slots_[position];
    if (slot == 0 ||
        (SameTag(slot, hash, mask) && SameWord(WordOf(entries_[EntryOf(slot, mask)]), word))) {
      return position;
    }
    position = (position + 1) & mask;
  }
}

void WordTable::Rehash(std::size_t slotCount, unsigned threads) {
  if (slotCount > kMostSlots) {
    throw std::bad_alloc();
  }
  const auto mask = static_cast<std::uint32_t>(slotCount - 1);
  // Puts entry `index` into the first free slot from its home on.
  const auto place = [mask](std::span<std::uint32_t> slots, std::uint32_t hash, std::size_t index) {
    std::size_t position = hash & mask;
    while (slots[position] != 0) {
      position = (position + 1) & mask;
    }
    slots[position] = SlotOf(hash, index, mask);
  };
  const std::size_t ranges = std::min<std::size_t>(
      {threads, entries_.size() / fewestTypesPerThread.load(std::memory_order_relaxed), slotCount});
  if (ranges >= 2) {
    // Each thread hashes a range of the entries, then places the entries whose home slot lies in
    // its range of the slots; the few whose probe runs out of their range are placed here after.
    // The slots are built apart, as this takes memory on the way and may fail.
    LargeVector<std::uint32_t> slots;
    slots.AssignZeros(slotCount);
    const std::span<std::uint32_t> all(slots.data(), slotCount);
    std::vector<std::uint32_t, LargeAllocator<std::uint32_t>> hashes(entries_.size());
    OnThreads(ranges, [&](std::size_t range) {
      const std::size_t end = entries_.size() * (range + 1) / ranges;
      for (std::size_t i = entries_.size() * range / ranges; i < end; ++i) {
        hashes[i] = HashWord(WordOf(entries_[i]));
      }
    });
    std::vector<std::vector<std::size_t>> spilled(ranges);
    OnThreads(ranges, [&](std::size_t range) {
      PlaceRange(hashes, all, slotCount * range / ranges, slotCount * (range + 1) / ranges,
                 spilled[range]);
    });
    for (const std::vector<std::size_t>& indexes : spilled) {
      for (const std::size_t i : indexes) {
        place(all, hashes[i], i);
      }
    }
    slots_ = std::move(slots);
    return;
  }
  // The slots grow where they are: their old memory is reused, which costs far less than as
  // much fresh memory, and the old and new slots are never held at once. Nothing below fails.
  slots_.AssignZeros(slotCount);
  const std::span<std::uint32_t> all(slots_.data(), slotCount);
  // A batch of words is hashed and its slots fetched before any is placed, so that the waits for
  // the slots overlap.
  std::array<std::uint32_t, kBatch> hashes;
  for (std::size_t first = 0; first < entries_.size(); first += kBatch) {
    const std::size_t count = std::min(kBatch, entries_.size() - first);
    for (std::size_t i = 0; i < count; ++i) {
      hashes[i] = HashWord(WordOf(entries_[first + i]));
      __builtin_prefetch(&all[hashes[i] & mask], 1);
    }
    for (std::size_t i = 0; i < count; ++i) {
      place(all, hashes[i], first + i);
    }
  }
}

void detail::SetFewestTypesPerThread(std::size_t types) {
  fewestTypesPerThread.store(types, std::memory_order_relaxed);
}

}  // namespace termsift
