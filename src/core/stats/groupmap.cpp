#include "stats/groupmap.h"

namespace termsift {

void GroupMap::Add(Count K, TVystupni member) {
  auto [position, inserted] = index_.try_emplace(K, groups_.size());
  if (inserted) {
    groups_.push_back(TPoleVystupni{K, {}});
  }
  groups_[position->second].Typ.push_back(member);
  ++memberCount_;
}

const TPoleVystupni* GroupMap::Find(Count K) const {
  auto position = index_.find(K);
  return position == index_.end() ? nullptr : &groups_[position->second];
}

namespace {

// True when the word type is relatively more frequent in the explored text than in the
// reference: k/K > n/N, compared as exact 64-bit cross products.
bool IsPositive(Count K, Count k, Count N, Count n) {
  if (k == 0) {
    return false;
  }
  return std::uint64_t{n} * K < std::uint64_t{k} * N;
}

}  // namespace

GroupMap BuildGroupMap(const WordTable& reference, const WordTable& explored, Count N, Count n,
                       bool positiveOnly) {
  GroupMap groups;
  for (const WordTable::Entry& entry : reference) {
    const TCardinal* exploredCell = explored.Find(entry.word);
    const Count k = exploredCell ? exploredCell->H : 0;
    const Count K = entry.cell.H;
    if (positiveOnly && !IsPositive(K, k, N, n)) {
      continue;
    }
    groups.Add(K, TVystupni{entry.word, k});
  }
  return groups;
}

}  // namespace termsift
