#include "gui/results/keyorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace {

using termsift::gui::KeyMaker;
using termsift::gui::KeyOrder;

using Key = std::vector<std::uint8_t>;

// Keys that tie in every way the order can be decided: equal keys, keys equal in their first
// seven or eight bytes, keys that begin others (also with zero bytes after them), the empty
// key, and bytes above 0x7F.
std::vector<Key> TrickyKeys() {
  std::mt19937 random(11);
  const std::vector<std::uint8_t> bytes{0, 1, 0x61, 0x62, 0x7F, 0x80, 0xFF};
  std::uniform_int_distribution<std::size_t> byte(0, bytes.size() - 1);
  std::uniform_int_distribution<int> length(0, 12);
  std::uniform_int_distribution<int> shape(0, 3);
  std::vector<Key> keys;
  for (int i = 0; i < 5000; ++i) {
    Key key;
    if (shape(random) == 0 && !keys.empty()) {
      // A key that begins like an earlier one, often for more than seven bytes.
      key = keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(random)];
      key.resize(std::uniform_int_distribution<std::size_t>(0, key.size() + 3)(random), 0);
    } else {
      for (int k = length(random); k > 0; --k) key.push_back(bytes[byte(random)]);
    }
    keys.push_back(key);
  }
  return keys;
}

std::vector<std::uint32_t> StableOrder(const std::vector<Key>& keys, bool descending) {
  std::vector<std::uint32_t> order(keys.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return descending ? keys[b] < keys[a] : keys[a] < keys[b];
  });
  return order;
}

// The same keys, each after one byte that is the same in all.
std::vector<Key> BehindTheSameByte(std::vector<Key> keys) {
  for (Key& key : keys) key.insert(key.begin(), 0x61);
  return keys;
}

// The order equals a stable sort of the whole keys, in both directions, whether the keys are
// made on one thread or on three, and whether or not their first bytes differ.
TEST(KeyOrder, IsAStableSortOfTheWholeKeys) {
  for (const std::vector<Key>& keys : {TrickyKeys(), BehindTheSameByte(TrickyKeys())}) {
    const KeyMaker maker = [&keys](std::size_t i, Key& key) { key = keys[i]; };
    for (const bool descending : {false, true}) {
      const std::vector<std::uint32_t> expected = StableOrder(keys, descending);
      for (const std::size_t threads : {1, 3}) {
        const std::vector<KeyMaker> makers(threads, maker);
        EXPECT_EQ(KeyOrder(keys.size(), makers, descending), expected)
            << "descending " << descending << ", threads " << threads << ", first byte "
            << static_cast<int>(keys[1].empty() ? -1 : keys[1][0]);
      }
    }
  }
}

TEST(KeyOrder, OfNoKeysIsEmpty) {
  const KeyMaker maker = [](std::size_t, Key&) {};
  EXPECT_TRUE(KeyOrder(0, std::span(&maker, 1), false).empty());
}

}  // namespace
