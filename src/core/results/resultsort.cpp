#include "results/resultsort.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace termsift {

namespace {

// A NaN MR sorts after every number, so the order stays a strict weak ordering.
struct MrKey {
  bool isNan;
  double value;

  explicit MrKey(double lpr) : isNan(std::isnan(lpr)), value(isNan ? 0.0 : lpr) {}
  friend bool operator<(const MrKey& a, const MrKey& b) {
    return a.isNan != b.isNan ? b.isNan : a.value < b.value;
  }
};

template <class Key, class KeyOf>
void StableSortBy(ResultData& data, bool descending, KeyOf keyOf) {
  // Sorting small (key, position) pairs and moving each entry once keeps a million rows fast.
  std::vector<std::pair<Key, std::size_t>> order;
  order.reserve(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) order.emplace_back(keyOf(data[i].record), i);
  if (descending) {
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return b.first < a.first; });
  } else {
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  std::vector<std::size_t> positions;
  positions.reserve(order.size());
  for (const auto& item : order) positions.push_back(item.second);
  ApplyOrder(data, positions);
}

template <class KeyOf>
void SortByCount(ResultData& data, bool descending, KeyOf keyOf) {
  StableSortBy<std::uint32_t>(data, descending, keyOf);
}

}  // namespace

void ApplyOrder(ResultData& data, std::span<const std::size_t> order) {
  ResultData sorted;
  sorted.reserve(data.size());
  for (const std::size_t position : order) sorted.push_back(std::move(data[position]));
  data = std::move(sorted);
}

bool SortByNumericKey(ResultData& data, int podleCeho, bool descending) {
  switch (podleCeho) {
    case -1:
    case 1:
      StableSortBy<MrKey>(data, descending, [](const TDatova& r) { return MrKey(r.LPR); });
      return true;
    case 2:
      SortByCount(data, descending, [](const TDatova& r) { return r.F; });
      return true;
    case 3:
      SortByCount(data, descending, [](const TDatova& r) { return r.FSub; });
      return true;
    case 4:
      SortByCount(data, descending, [](const TDatova& r) { return r.LCL; });
      return true;
    case 5:
      SortByCount(data, descending, [](const TDatova& r) { return r.UCL; });
      return true;
    default:
      return false;
  }
}

}  // namespace termsift
