#include "gui/results/keyorder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <numeric>
#include <thread>
#include <utility>

namespace termsift::gui {

namespace {

// What an item is sorted by first: the key's first seven bytes (zero-padded) and, in the
// lowest byte, its length up to 8, which stands for "longer". This number orders as the keys
// do, since a shorter key that ties in the padded bytes begins the longer one. Equal numbers
// mean equal keys, unless both keys are longer than seven bytes.
constexpr std::size_t kPrefixBytes = 7;
constexpr std::uint64_t kLonger = kPrefixBytes + 1;

std::uint64_t Coarse(std::span<const std::uint8_t> key) {
  std::uint64_t coarse = 0;
  for (std::size_t k = 0; k < kPrefixBytes; ++k) {
    coarse = (coarse << 8) | (k < key.size() ? key[k] : 0u);
  }
  return (coarse << 8) | std::min<std::uint64_t>(key.size(), kLonger);
}

struct Item {
  std::uint32_t high;
  std::uint32_t low;
  std::uint32_t position;

  std::uint64_t coarse() const { return (std::uint64_t{high} << 32) | low; }
};

// Items are kept as three words each in plain buffers of words: twelve bytes an item keeps the
// fresh memory of a million items and the sort's second buffer small, and the buffer that ends
// up sorted hands back the positions in place.
using Words = std::vector<std::uint32_t>;
constexpr std::size_t kWords = 3;

Item Load(const Words& words, std::size_t i) {
  return {words[kWords * i], words[kWords * i + 1], words[kWords * i + 2]};
}

void Store(Words& words, std::size_t i, const Item& item) {
  words[kWords * i] = item.high;
  words[kWords * i + 1] = item.low;
  words[kWords * i + 2] = item.position;
}

// The items of positions [first, first + size), their numbers inverted when descending.
void MakeItems(const KeyMaker& maker, Words& items, std::size_t first, std::size_t size,
               std::uint64_t flip) {
  std::vector<std::uint8_t> key;
  for (std::size_t i = first; i < first + size; ++i) {
    maker(i, key);
    const std::uint64_t coarse = Coarse(key) ^ flip;
    Store(items, i,
          {static_cast<std::uint32_t>(coarse >> 32), static_cast<std::uint32_t>(coarse),
           static_cast<std::uint32_t>(i)});
  }
}

Words MakeItems(std::size_t count, std::span<const KeyMaker> makers, std::uint64_t flip) {
  Words items(kWords * count);
  const std::size_t share = count / makers.size();
  const auto slice = [&](std::size_t k) {
    const std::size_t first = k * share;
    return std::pair{first, k + 1 == makers.size() ? count - first : share};
  };
  std::vector<std::thread> workers;
  std::vector<std::exception_ptr> failures(makers.size());
  for (std::size_t k = 1; k < makers.size(); ++k) {
    workers.emplace_back([&, k] {
      try {
        const auto [first, size] = slice(k);
        MakeItems(makers[k], items, first, size, flip);
      } catch (...) {
        failures[k] = std::current_exception();
      }
    });
  }
  try {
    MakeItems(makers[0], items, 0, slice(0).second, flip);
  } catch (...) {
    failures[0] = std::current_exception();
  }
  for (std::thread& worker : workers) worker.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  return items;
}

constexpr std::size_t kBytes = 8;

// Byte k of the number of item i in `words`, 0 the lowest.
std::uint32_t ByteOf(const std::uint32_t* words, std::size_t i, std::size_t k) {
  return (k < 4 ? words[kWords * i + 1] >> (8 * k) : words[kWords * i] >> (8 * (k - 4))) & 0xFF;
}

// A stable sort of the `count` items at `items` by the lowest `bytes` bytes of their numbers,
// a byte at a time from the last, through `scratch`, which has room for as many; a byte that is
// the same in every item needs no pass.
void SortByLowBytes(std::uint32_t* items, std::uint32_t* scratch, std::size_t count,
                    std::size_t bytes) {
  std::array<std::array<std::uint32_t, 256>, kBytes> counts{};
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t k = 0; k < bytes; ++k) ++counts[k][ByteOf(items, i, k)];
  }
  std::uint32_t* from = items;
  std::uint32_t* to = scratch;
  for (std::size_t k = 0; k < bytes; ++k) {
    std::array<std::uint32_t, 256>& slots = counts[k];
    if (std::find(slots.begin(), slots.end(), count) != slots.end()) continue;
    std::uint32_t start = 0;
    for (std::uint32_t& slot : slots) start += std::exchange(slot, start);
    for (std::size_t i = 0; i < count; ++i) {
      std::copy_n(from + kWords * i, kWords, to + kWords * slots[ByteOf(from, i, k)]++);
    }
    std::swap(from, to);
  }
  if (from != items) std::copy_n(from, kWords * count, items);
}

// A stable sort by the items' numbers: by the highest byte into groups first, then each group
// by the other bytes. A group is small enough for the processor's cache to hold while it is
// sorted, so only one pass goes over all the items in memory instead of one for every byte.
void SortByCoarse(Words& items) {
  const std::size_t count = items.size() / kWords;
  std::array<std::uint32_t, 256> slots{};
  for (std::size_t i = 0; i < count; ++i) ++slots[ByteOf(items.data(), i, kBytes - 1)];
  Words scratch(items.size());
  if (std::find(slots.begin(), slots.end(), count) != slots.end()) {
    SortByLowBytes(items.data(), scratch.data(), count, kBytes - 1);
    return;
  }
  std::array<std::uint32_t, 257> starts{};
  for (std::size_t b = 0; b < slots.size(); ++b) starts[b + 1] = starts[b] + slots[b];
  std::copy_n(starts.begin(), slots.size(), slots.begin());
  for (std::size_t i = 0; i < count; ++i) {
    std::copy_n(items.data() + kWords * i, kWords,
                scratch.data() + kWords * slots[ByteOf(items.data(), i, kBytes - 1)]++);
  }
  std::uint32_t largest = 0;
  for (std::size_t b = 0; b < slots.size(); ++b)
    largest = std::max(largest, starts[b + 1] - starts[b]);
  Words buffer(kWords * largest);
  for (std::size_t b = 0; b < slots.size(); ++b) {
    SortByLowBytes(scratch.data() + kWords * starts[b], buffer.data(), starts[b + 1] - starts[b],
                   kBytes - 1);
  }
  items.swap(scratch);
}

bool Less(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  const int order = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  return order != 0 ? order < 0 : a.size() < b.size();
}

// Orders the items [first, last), which tie in their numbers, by their whole keys, stably.
void SortRun(Words& items, std::size_t first, std::size_t last, const KeyMaker& maker,
             bool descending) {
  std::vector<Item> run;
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> starts{0};
  std::vector<std::uint8_t> key;
  for (std::size_t i = first; i < last; ++i) {
    run.push_back(Load(items, i));
    maker(run.back().position, key);
    bytes.insert(bytes.end(), key.begin(), key.end());
    starts.push_back(bytes.size());
  }
  const auto keyOf = [&](std::size_t i) {
    return std::span<const std::uint8_t>(bytes.data() + starts[i], starts[i + 1] - starts[i]);
  };
  std::vector<std::size_t> order(run.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return descending ? Less(keyOf(b), keyOf(a)) : Less(keyOf(a), keyOf(b));
  });
  for (std::size_t i = 0; i < order.size(); ++i) Store(items, first + i, run[order[i]]);
}

}  // namespace

std::vector<std::uint32_t> KeyOrder(std::size_t count, std::span<const KeyMaker> makers,
                                    bool descending) {
  const std::uint64_t flip = descending ? ~std::uint64_t{0} : 0;
  Words items = MakeItems(count, makers, flip);
  SortByCoarse(items);
  // Items with the same number are still in the order of their positions; only long keys among
  // them can differ.
  for (std::size_t first = 0; first < count;) {
    const std::uint64_t coarse = Load(items, first).coarse();
    std::size_t last = first + 1;
    while (last < count && Load(items, last).coarse() == coarse) ++last;
    if (last - first > 1 && ((coarse ^ flip) & 0xFF) == kLonger) {
      SortRun(items, first, last, makers[0], descending);
    }
    first = last;
  }
  // Position i goes to word i, which item i has been read from or lies before.
  for (std::size_t i = 0; i < count; ++i) items[i] = items[kWords * i + 2];
  items.resize(count);
  return items;
}

}  // namespace termsift::gui
