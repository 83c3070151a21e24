#include "results/alphabeticalsort.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "results/resultsort.h"

namespace termsift::gui {

namespace {

// Small keys travel with their positions through the sort, which keeps the merge passes local.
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
  for (std::size_t i = 0; i < data.size(); ++i) {
    const QString folded = QString::fromStdU16String(data[i].text).toCaseFolded();
    std::uint64_t prefix = 0;
    for (qsizetype k = 0; k < 4; ++k) {
      prefix = (prefix << 16) | (k < folded.size() ? folded[k].unicode() : 0u);
    }
    items.push_back({{prefix, static_cast<std::uint32_t>(pool.size()),
                      static_cast<std::uint32_t>(folded.size())},
                     static_cast<std::uint32_t>(i)});
    pool.append(reinterpret_cast<const char16_t*>(folded.utf16()),
                static_cast<std::size_t>(folded.size()));
  }
  const std::u16string_view texts(pool);
  SortItems(data, items, [texts](const FoldedKey& a, const FoldedKey& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return texts.substr(a.start, a.length) < texts.substr(b.start, b.length);
  });
}

}  // namespace

void SortAlphabetically(ResultData& data, const QLocale& locale) {
  // The C locale has no linguistic order, and its collation keys would keep letter case:
  // there the order is that of the case-folded code units.
  if (locale.language() == QLocale::C) {
    SortByFoldedText(data);
    return;
  }
  QCollator collator(locale);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::vector<QCollatorSortKey> keys;
  keys.reserve(data.size());
  for (const ResultEntry& entry : data) {
    keys.push_back(collator.sortKey(QString::fromStdU16String(entry.text)));
  }
  // The keys stay in place (moving one costs reference counting); positions are sorted.
  std::vector<std::uint32_t> order(data.size());
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  std::stable_sort(order.begin(), order.end(), [&keys](std::uint32_t a, std::uint32_t b) {
    return keys[a].compare(keys[b]) < 0;
  });
  ApplyOrder(data, order);
}

}  // namespace termsift::gui
