#include "stats/groupmap.h"

namespace termsift {

void GroupMap::Add(std::uint32_t K, TVystupni member) {
  auto [position, inserted] = index_.try_emplace(K, groups_.size());
  if (inserted) {
    groups_.push_back(TPoleVystupni{K, {}});
  }
  groups_[position->second].Typ.push_back(member);
  ++memberCount_;
}

const TPoleVystupni* GroupMap::Find(std::uint32_t K) const {
  auto position = index_.find(K);
  return position == index_.end() ? nullptr : &groups_[position->second];
}

namespace {

// True when the word type is relatively more frequent in the explored text than in the
// reference: k/K > n/N, compared as exact 64-bit cross products.
bool IsPositive(std::uint32_t K, std::uint32_t k, std::uint32_t N, std::uint32_t n) {
  if (k == 0) {
    return false;
  }
  return std::uint64_t{n} * K < std::uint64_t{k} * N;
}

}  // namespace

GroupMap BuildGroupMap(const WordTable& reference, const WordTable& explored, std::uint32_t N,
                       std::uint32_t n, bool positiveOnly) {
  GroupMap groups;
  for (const WordTable::Entry& entry : reference) {
    const TCardinal* exploredCell = explored.Find(entry.word);
    const std::uint32_t k = exploredCell ? exploredCell->H : 0;
    const std::uint32_t K = entry.cell.H;
    if (positiveOnly && !IsPositive(K, k, N, n)) {
      continue;
    }
    groups.Add(K, TVystupni{entry.word, k});
  }
  return groups;
}

}  // namespace termsift
