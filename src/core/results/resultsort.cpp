#include "core/results/resultsort.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/common/hugepages.h"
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

// Sorting small (key, position) items keeps a million rows fast.
template <class KeyOf>
std::vector<KeyedItem> ItemsOf(const ResultData& data, KeyOf keyOf) {
  std::vector<KeyedItem> items;
  items.reserve(data.size());
  OfferHugePages(items.data(), items.capacity() * sizeof(KeyedItem));
  for (std::size_t i = 0; i < data.size(); ++i) items.push_back({keyOf(data[i]), i});
  return items;
}

std::vector<std::uint32_t> PositionsOf(const std::vector<KeyedItem>& items) {
  std::vector<std::uint32_t> order;
  order.reserve(items.size());
  for (const KeyedItem& item : items) order.push_back(static_cast<std::uint32_t>(item.tag));
  return order;
}

// Moves each entry once, to its place in the order of its key; entries already in that order
// (a list sorted by this key before, a file saved so) are not moved at all.
template <class KeyOf>
void StableSortBy(ResultData& data, bool descending, KeyOf keyOf) {
  std::vector<KeyedItem> items = ItemsOf(data, keyOf);
  if (SortKeyedItems(items, descending)) ApplyOrder(data, PositionsOf(items));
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
        // An entry is larger than a cache line, so it spans two.
        const auto* entry = reinterpret_cast<const char*>(&data[ahead]);
        __builtin_prefetch(entry);
        __builtin_prefetch(entry + sizeof(ResultEntry) - 1);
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
  StableSortBy(data, descending, [&](const ResultEntry& e) {
    return MrKey(column.value(MeasureInputOf(e.text, e.record, D, Subd, dispersion), options));
  });
}

bool SortKeyedItems(std::vector<KeyedItem>& items, bool descending) {
  const auto before = [descending](const KeyedItem& a, const KeyedItem& b) {
    return descending ? b.key < a.key : a.key < b.key;
  };
  if (std::is_sorted(items.begin(), items.end(), before)) return false;
  std::stable_sort(items.begin(), items.end(), before);
  return true;
}

bool IsNumericKey(int podleCeho) {
  return podleCeho == -1 || (podleCeho >= 1 && podleCeho <= 5);
}

std::uint64_t NumericKey(const TDatova& record, int podleCeho) {
  switch (podleCeho) {
    case 2:
      return record.F;
    case 3:
      return record.FSub;
    case 4:
      return record.LCL;
    case 5:
      return record.UCL;
    default:
      return MrKey(record.LPR);
  }
}

bool SortByNumericKey(ResultData& data, int podleCeho, bool descending) {
  if (!IsNumericKey(podleCeho)) return false;
  StableSortBy(data, descending,
               [podleCeho](const ResultEntry& e) { return NumericKey(e.record, podleCeho); });
  return true;
}

std::vector<std::uint32_t> MrOrder(const ResultData& data) {
  std::vector<KeyedItem> items =
      ItemsOf(data, [](const ResultEntry& e) { return MrKey(e.record.LPR); });
  SortKeyedItems(items, true);
  return PositionsOf(items);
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
