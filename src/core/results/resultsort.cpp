#include "core/results/resultsort.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/results/resulttable.h"

namespace termsift {

namespace {

// An unsigned integer that orders like the MR value: negative values below positive ones, -0
// equal to 0, and a NaN after every number, so the order stays a strict weak ordering.
std::uint64_t MrKey(double lpr) {
  if (std::isnan(lpr)) return UINT64_MAX;
  const auto bits = std::bit_cast<std::uint64_t>(lpr + 0.0);
  return bits >> 63 != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

template <class Key>
struct Item {
  Key key;
  std::uint32_t position;
};

// The positions of the entries in the order of their keys, smaller first unless `descending`;
// equal keys keep the entries' order.
template <class Key, class KeyOf>
std::vector<std::uint32_t> StableOrderBy(const ResultData& data, bool descending, KeyOf keyOf) {
  // Sorting small (key, position) items keeps a million rows fast.
  std::vector<Item<Key>> items;
  items.reserve(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    items.push_back({keyOf(data[i]), static_cast<std::uint32_t>(i)});
  }
  if (descending) {
    std::stable_sort(items.begin(), items.end(),
                     [](const Item<Key>& a, const Item<Key>& b) { return b.key < a.key; });
  } else {
    std::stable_sort(items.begin(), items.end(),
                     [](const Item<Key>& a, const Item<Key>& b) { return a.key < b.key; });
  }
  std::vector<std::uint32_t> order;
  order.reserve(items.size());
  for (const Item<Key>& item : items) order.push_back(item.position);
  return order;
}

// Moves each entry once, to its place in the order of its key.
template <class Key, class KeyOf>
void StableSortBy(ResultData& data, bool descending, KeyOf keyOf) {
  ApplyOrder(data, StableOrderBy<Key>(data, descending, keyOf));
}

std::uint64_t MrKeyOf(const ResultEntry& e) {
  return MrKey(e.record.LPR);
}

}  // namespace

void ApplyOrder(ResultData& data, std::span<const std::uint32_t> order) {
  // Follows each cycle of the permutation, so every entry moves once and no second list is built.
  // A cycle visits entries scattered over the list: a second cursor runs up to kAhead steps
  // ahead along it and fetches the entries to come, so their loads overlap instead of waiting in
  // turn. It gains two steps for each one taken until it is that far ahead, so cycles of one
  // entry cost nothing extra.
  constexpr int kAhead = 16;
  std::vector<bool> placed(order.size());
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (placed[start]) continue;
    ResultEntry held = std::move(data[start]);
    std::size_t to = start;
    std::size_t ahead = start;
    int lead = 0;
    for (;;) {
      placed[to] = true;
      const std::size_t from = order[to];
      if (from == start) {
        data[to] = std::move(held);
        break;
      }
      for (int step = lead < kAhead ? 2 : 1; step > 0; --step) {
        ahead = order[ahead];
        __builtin_prefetch(&data[ahead]);
        ++lead;
      }
      data[to] = std::move(data[from]);
      to = from;
    }
  }
}

void SortByMeasure(ResultData& data, const MeasureColumn& column, Count D, Count Subd,
                   const MeasureOptions& options, bool descending,
                   const DispersionTable* dispersion) {
  StableSortBy<std::uint64_t>(data, descending, [&](const ResultEntry& e) {
    return MrKey(column.value(MeasureInputOf(e.text, e.record, D, Subd, dispersion), options));
  });
}

bool SortByNumericKey(ResultData& data, int podleCeho, bool descending) {
  switch (podleCeho) {
    case -1:
    case 1:
      StableSortBy<std::uint64_t>(data, descending, MrKeyOf);
      return true;
    case 2:
      StableSortBy<Count>(data, descending, [](const ResultEntry& e) { return e.record.F; });
      return true;
    case 3:
      StableSortBy<Count>(data, descending, [](const ResultEntry& e) { return e.record.FSub; });
      return true;
    case 4:
      StableSortBy<Count>(data, descending, [](const ResultEntry& e) { return e.record.LCL; });
      return true;
    case 5:
      StableSortBy<Count>(data, descending, [](const ResultEntry& e) { return e.record.UCL; });
      return true;
    default:
      return false;
  }
}

std::vector<std::uint32_t> MrOrder(const ResultData& data) {
  return StableOrderBy<std::uint64_t>(data, true, MrKeyOf);
}

ResultTable MrSortedTable(const ResultList& results, char16_t decimalSeparator,
                          const TableView& view) {
  ResultTable table;
  if (results.Data) {
    table.Fill(results, decimalSeparator, view, MrOrder(*results.Data));
  } else {
    table.Fill(results, decimalSeparator, view);
  }
  return table;
}

}  // namespace termsift
