#include "results/alphabeticalsort.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <vector>

#include "results/resultsort.h"

namespace termsift::gui {

namespace {

template <class Key, class Less>
void SortByKeys(ResultData& data, const std::vector<Key>& keys, Less less) {
  std::vector<std::size_t> order(data.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return less(keys[a], keys[b]); });
  ApplyOrder(data, order);
}

}  // namespace

void SortAlphabetically(ResultData& data, const QLocale& locale) {
  // The C locale has no linguistic order, and its collation keys would keep letter case:
  // there the order is that of the case-folded code units.
  if (locale.language() == QLocale::C) {
    std::vector<QString> keys;
    keys.reserve(data.size());
    for (const ResultEntry& entry : data) {
      keys.push_back(QString::fromStdU16String(entry.text).toCaseFolded());
    }
    SortByKeys(data, keys, [](const QString& a, const QString& b) { return a < b; });
    return;
  }
  QCollator collator(locale);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::vector<QCollatorSortKey> keys;
  keys.reserve(data.size());
  for (const ResultEntry& entry : data) {
    keys.push_back(collator.sortKey(QString::fromStdU16String(entry.text)));
  }
  SortByKeys(data, keys,
             [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
}

}  // namespace termsift::gui
