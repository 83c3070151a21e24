#include "core/stats/groupmap.h"

#include <algorithm>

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

__extension__ using Product = unsigned __int128;

// True when the word type is relatively more frequent in the explored text than in the
// reference: k/K > n/N, compared as exact cross products (128 bits hold two counts' product).
bool IsPositive(Count K, Count k, Count N, Count n) {
  if (k == 0) {
    return false;
  }
  return Product{n} * K < Product{k} * N;
}

// Only word types of the explored text can pass the filter, so they are looked up in the
// reference and put back into the reference table's order: the same groups as a walk over the
// whole reference table, at a cost that follows the explored table.
GroupMap PositiveGroupMap(const WordTable& reference, const WordTable& explored, Count N, Count n) {
  struct Candidate {
    std::size_t position;
    Count k;
  };
  std::vector<Candidate> candidates;
  for (const WordTable::Entry& entry : explored) {
    const std::size_t position = reference.Position(entry.word);
    if (position != reference.size() &&
        IsPositive(reference[position].cell.H, entry.cell.H, N, n)) {
      candidates.push_back(Candidate{position, entry.cell.H});
    }
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.position < b.position; });
  GroupMap groups;
  for (const Candidate& candidate : candidates) {
    const WordTable::Entry& entry = reference[candidate.position];
    groups.Add(entry.cell.H, TVystupni{entry.word, candidate.k});
  }
  return groups;
}

}  // namespace

GroupMap BuildGroupMap(const WordTable& reference, const WordTable& explored, Count N, Count n,
                       bool positiveOnly) {
  if (positiveOnly) {
    return PositiveGroupMap(reference, explored, N, n);
  }
  GroupMap groups;
  for (const WordTable::Entry& entry : reference) {
    groups.Add(entry.cell.H, TVystupni{entry.word, explored.CountOf(entry.word)});
  }
  return groups;
}

}  // namespace termsift
