#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/results/resultlist.h"
#include "core/results/resulttable.h"
#include "core/stats/measures.h"

namespace termsift {

// Sort keys, the item index of the sort combo box: -1 (none chosen) and 1 sort by MR, 2 by F,
// 3 by FSub, 4 by LCL, 5 by UCL; 0 is the alphabetical order, which needs the user's locale
// and is done by the caller.
inline constexpr int kSortAlphabetical = 0;

// Sorts by one numeric key, smaller first unless `descending`. MR values closer than 1E-8 count
// as ties, which may come in either order; this sorts by exact value (a stable sort), which is
// one of the allowed orders and keeps results deterministic. Returns false for keys other
// than -1 and 1 to 5, leaving the data unchanged.
bool SortByNumericKey(ResultData& data, int podleCeho, bool descending);

// Whether SortByNumericKey sorts by `podleCeho`.
bool IsNumericKey(int podleCeho);
// An unsigned number that orders records as numeric key `podleCeho` orders them.
std::uint64_t NumericKey(const TDatova& record, int podleCeho);

// A number to sort by and what it belongs to.
struct KeyedItem {
  std::uint64_t key;
  std::uint64_t tag;
};
// Sorts the items by key, smaller first unless `descending`, equal keys keeping their order, as
// the numeric sorts order entries. Returns false, leaving them as they are, when they are in
// that order already.
bool SortKeyedItems(std::vector<KeyedItem>& items, bool descending);

// The positions of the entries in the order SortByNumericKey(data, -1, true) gives them: MR,
// largest first, ties in the entries' order.
std::vector<std::uint32_t> MrOrder(const ResultData& data);

// The table of the results sorted by MR, largest first, as a result file and an export show
// them; the results keep their order.
ResultTable MrSortedTable(const ResultList& results, char16_t decimalSeparator,
                          const TableView& view);

// Sorts by the value of a measure column (smaller first unless `descending`), stable, as the MR
// sort orders its values; `dispersion` (may be null) gives the spread over the files.
void SortByMeasure(ResultData& data, const MeasureColumn& column, Count D, Count Subd,
                   const MeasureOptions& options, bool descending,
                   const DispersionTable* dispersion = nullptr);

// Puts the entries in the order `order` gives, a permutation of their positions: entry
// order[0] comes first. Other sorts (the alphabetical one) sort positions and finish here.
void ApplyOrder(ResultData& data, std::span<const std::uint32_t> order);

}  // namespace termsift
