#include "gui/results/alphabeticalsort.h"

#include <unicode/ucol.h>

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/results/resultsort.h"

namespace termsift::gui {

namespace {

// Small keys travel with their positions through the sort, which keeps its memory accesses local.
template <class Key>
struct Item {
  Key key;
  std::uint32_t position;
};

template <class Key, class Less>
void SortItems(ResultData& data, std::vector<Item<Key>>& items, Less less) {
  std::stable_sort(items.begin(), items.end(),
                   [&less](const Item<Key>& a, const Item<Key>& b) { return less(a.key, b.key); });
  std::vector<std::uint32_t> order;
  order.reserve(items.size());
  for (const Item<Key>& item : items) order.push_back(item.position);
  ApplyOrder(data, order);
}

// A case-folded text in a shared pool, with its first four code units inline so that most
// comparisons never leave the item.
struct FoldedKey {
  std::uint64_t prefix;
  std::uint32_t start;
  std::uint32_t length;
};

void SortByFoldedText(ResultData& data) {
  std::u16string pool;
  std::vector<Item<FoldedKey>> items;
  items.reserve(data.size());
  std::size_t length = 0;
  for (const ResultEntry& entry : data) length += entry.text.size();
  pool.reserve(length);
  for (std::size_t i = 0; i < data.size(); ++i) {
    const std::u16string& text = data[i].text;
    const std::size_t start = pool.size();
    // Case folding maps ASCII letters to small ones and nothing else of ASCII; other texts go
    // through Qt's full folding.
    if (std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; })) {
      for (const char16_t unit : text) {
        pool += unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
      }
    } else {
      const QString folded = QString::fromStdU16String(text).toCaseFolded();
      pool.append(reinterpret_cast<const char16_t*>(folded.utf16()),
                  static_cast<std::size_t>(folded.size()));
    }
    const std::size_t size = pool.size() - start;
    std::uint64_t prefix = 0;
    for (std::size_t k = 0; k < 4; ++k) prefix = (prefix << 16) | (k < size ? pool[start + k] : 0u);
    items.push_back({{prefix, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(size)},
                     static_cast<std::uint32_t>(i)});
  }
  const std::u16string_view texts(pool);
  SortItems(data, items, [texts](const FoldedKey& a, const FoldedKey& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return texts.substr(a.start, a.length) < texts.substr(b.start, b.length);
  });
}

struct CollatorCloser {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, CollatorCloser>;

// The collator QCollator builds for the locale with letter case ignored (same locale id, same
// attributes), so the keys, and with them the order, are the ones QCollator gives. Null if
// the collation data cannot be loaded.
Collator OpenCollator(const QLocale& locale) {
  const QByteArray id = locale.bcp47Name().toLatin1().replace('-', '_');
  UErrorCode status = U_ZERO_ERROR;
  Collator collator(ucol_open(id.constData(), &status));
  if (U_FAILURE(status)) return nullptr;
  ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
  ucol_setAttribute(collator.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
  ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
  ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
  if (U_FAILURE(status)) return nullptr;
  return collator;
}

// All collation keys back to back in one buffer; key i is bytes [starts[i], starts[i + 1]).
// Each key ends in its only zero byte, so comparing bytes up to the shorter length decides.
struct PackedKeys {
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> starts;

  std::span<const std::uint8_t> operator[](std::size_t i) const {
    return {bytes.data() + starts[i], starts[i + 1] - starts[i]};
  }
};

int Compare(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
}

// The keys of entries [first, last).
PackedKeys MakeKeys(const UCollator* collator, const ResultData& data, std::size_t first,
                    std::size_t last) {
  // Room for a typical key of a short word; longer ones grow the buffer.
  constexpr std::size_t kMinRoom = 64;
  PackedKeys keys;
  keys.starts.reserve(last - first + 1);
  keys.bytes.reserve((last - first) * 16 + kMinRoom);
  keys.starts.push_back(0);
  for (std::size_t i = first; i < last; ++i) {
    const ResultEntry& entry = data[i];
    const std::size_t start = keys.bytes.size();
    const auto length = static_cast<std::int32_t>(entry.text.size());
    std::size_t room = std::max(kMinRoom, entry.text.size() * 4 + 8);
    std::int32_t size = 0;
    for (;;) {
      keys.bytes.resize(start + room);
      size = ucol_getSortKey(collator, entry.text.data(), length, keys.bytes.data() + start,
                             static_cast<std::int32_t>(room));
      if (static_cast<std::size_t>(size) <= room) break;
      room = static_cast<std::size_t>(size);
    }
    // A key that could not be made (zero length) becomes the empty key, which sorts first.
    if (size == 0) {
      keys.bytes[start] = 0;
      size = 1;
    }
    keys.bytes.resize(start + static_cast<std::size_t>(size));
    keys.starts.push_back(keys.bytes.size());
  }
  return keys;
}

// Lists shorter than this make their keys on one thread: a second would cost more to start
// than it saves.
constexpr std::size_t kRowsForTwoThreads = 2048;

// Making the keys is most of the sort's work, so with two processors each makes half, the
// second with a collator of its own (a collator is not to be shared between threads); the keys
// are the same either way.
PackedKeys MakeKeys(const UCollator* collator, const ResultData& data) {
  if (data.size() < kRowsForTwoThreads || std::thread::hardware_concurrency() < 2) {
    return MakeKeys(collator, data, 0, data.size());
  }
  UErrorCode status = U_ZERO_ERROR;
  const Collator clone(ucol_clone(collator, &status));
  if (U_FAILURE(status) || !clone) return MakeKeys(collator, data, 0, data.size());
  const std::size_t half = data.size() / 2;
  PackedKeys second;
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      second = MakeKeys(clone.get(), data, half, data.size());
    } catch (...) {
      failure = std::current_exception();
    }
  });
  PackedKeys keys;
  try {
    keys = MakeKeys(collator, data, 0, half);
  } catch (...) {
    worker.join();
    throw;
  }
  worker.join();
  if (failure) std::rethrow_exception(failure);
  const std::size_t offset = keys.bytes.size();
  keys.bytes.insert(keys.bytes.end(), second.bytes.begin(), second.bytes.end());
  keys.starts.reserve(data.size() + 1);
  for (std::size_t i = 1; i < second.starts.size(); ++i) {
    keys.starts.push_back(offset + second.starts[i]);
  }
  return keys;
}

// The first eight bytes of a key as one number, zero-padded, ordered as the bytes are.
std::uint64_t Prefix(std::span<const std::uint8_t> key) {
  std::uint64_t prefix = 0;
  for (std::size_t k = 0; k < 8; ++k) prefix = (prefix << 8) | (k < key.size() ? key[k] : 0u);
  return prefix;
}

void SortByCollationKeys(ResultData& data, const UCollator* collator) {
  const PackedKeys keys = MakeKeys(collator, data);
  std::vector<Item<std::uint64_t>> items;
  items.reserve(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    items.push_back({Prefix(keys[i]), static_cast<std::uint32_t>(i)});
  }
  // Equal keys fall back to the position, so the unstable sort gives the stable order.
  std::sort(items.begin(), items.end(),
            [&keys](const Item<std::uint64_t>& a, const Item<std::uint64_t>& b) {
              if (a.key != b.key) return a.key < b.key;
              const int order = Compare(keys[a.position], keys[b.position]);
              if (order != 0) return order < 0;
              return a.position < b.position;
            });
  std::vector<std::uint32_t> order;
  order.reserve(items.size());
  for (const Item<std::uint64_t>& item : items) order.push_back(item.position);
  ApplyOrder(data, order);
}

}  // namespace

void SortAlphabetically(ResultData& data, const QLocale& locale, bool descending) {
  // Sorting the reversed list ascending and reversing the result orders it descending while
  // equal texts keep their order.
  if (descending) std::reverse(data.begin(), data.end());
  // The C locale has no linguistic order, and its collation keys would keep letter case:
  // there the order is that of the case-folded code units. So it is, too, for a locale whose
  // collation data cannot be loaded.
  const Collator collator = locale.language() == QLocale::C ? nullptr : OpenCollator(locale);
  if (collator) {
    SortByCollationKeys(data, collator.get());
  } else {
    SortByFoldedText(data);
  }
  if (descending) std::reverse(data.begin(), data.end());
}

}  // namespace termsift::gui
