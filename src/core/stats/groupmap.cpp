#include "core/stats/groupmap.h"

#include <algorithm>

namespace termsift {

void GroupMap::Add(Count K, TVystupni member) {
  // Neighbours in a table often share their count (a list sorted by frequency holds long runs of
  // them), and then the group is known without a lookup.
  if (groups_.empty() || groups_[last_].FreqCelk != K) {
    auto [position, inserted] = index_.try_emplace(K, groups_.size());
    if (inserted) {
      groups_.push_back(TPoleVystupni{K, {}});
    }
    last_ = position->second;
  }
  groups_[last_].Typ.push_back(member);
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

// Only word types of the explored text can pass the filter, so they are put back into the
// reference table's order: the same groups as a walk over the whole reference table, at a cost
// that follows the explored table.
GroupMap PositiveGroupMap(const WordTable& reference, const WordTable& explored,
                          std::span<const std::uint32_t> positions, Count N, Count n) {
  struct Candidate {
    std::size_t position;
    Count k;
  };
  // Room for every word type at once: grown step by step, the list would be copied to fresh
  // memory at each step.
  std::vector<Candidate> candidates;
  candidates.reserve(explored.size());
  for (std::size_t i = 0; i < explored.size(); ++i) {
    const std::size_t position = positions[i];
    const Count k = explored[i].cell.H;
    if (position != reference.size() && IsPositive(reference[position].cell.H, k, N, n)) {
      candidates.push_back(Candidate{position, k});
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

GroupMap BuildGroupMap(const WordTable& reference, const WordTable& explored,
                       std::span<const std::uint32_t> positions, Count N, Count n,
                       bool positiveOnly) {
  if (positiveOnly) {
    return PositiveGroupMap(reference, explored, positions, N, n);
  }
  // Each explored count goes to its reference position, so that the walk looks nothing up.
  std::vector<Count> k(reference.size(), 0);
  for (std::size_t i = 0; i < explored.size(); ++i) {
    if (positions[i] != reference.size()) {
      k[positions[i]] = explored[i].cell.H;
    }
  }
  GroupMap groups;
  for (std::size_t position = 0; position < reference.size(); ++position) {
    const WordTable::Entry entry = reference[position];
    groups.Add(entry.cell.H, TVystupni{entry.word, k[position]});
  }
  return groups;
}

}  // namespace termsift
