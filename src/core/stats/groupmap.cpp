#include "core/stats/groupmap.h"

#include <algorithm>
#include <utility>

namespace termsift {

std::uint32_t GroupMap::GroupOf(Count K) {
  // Neighbours in a table often share their count (a list sorted by frequency holds long runs of
  // them), and then the group is known without a lookup.
  if (groups_.empty() || groups_[last_].FreqCelk != K) {
    auto [position, inserted] = index_.try_emplace(K, static_cast<std::uint32_t>(groups_.size()));
    if (inserted) {
      groups_.push_back(TPoleVystupni{K, {}});
    }
    last_ = position->second;
  }
  return last_;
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

struct Candidate {
  std::uint32_t position;  // in the reference table
  Count k;
};

// Sorts by position (positions are distinct and below `limit`). A long list goes 16 bits at a
// time from the lowest: two passes over it instead of a comparison sort's many.
void SortByPosition(std::vector<Candidate>& candidates, std::size_t limit) {
  constexpr int kDigitBits = 16;
  constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
  if (candidates.size() < kBuckets / 4) {
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.position < b.position; });
    return;
  }
  std::vector<Candidate> sorted(candidates.size());
  std::vector<std::size_t> next(kBuckets);
  for (int shift = 0; shift < 32 && (limit - 1) >> shift != 0; shift += kDigitBits) {
    std::fill(next.begin(), next.end(), 0);
    for (const Candidate& candidate : candidates) ++next[(candidate.position >> shift) & 0xFFFF];
    std::size_t start = 0;
    for (std::size_t& bucket : next) start += std::exchange(bucket, start);
    for (const Candidate& candidate : candidates) {
      sorted[next[(candidate.position >> shift) & 0xFFFF]++] = candidate;
    }
    candidates.swap(sorted);
  }
}

// Only word types of the explored text can pass the filter, so they are put back into the
// reference table's order: the same groups as a walk over the whole reference table, at a cost
// that follows the explored table.
GroupMap PositiveGroupMap(const WordTable& reference, const WordTable& explored,
                          std::span<const std::uint32_t> positions, Count N, Count n) {
  // Room for every word type at once: grown step by step, the list would be copied to fresh
  // memory at each step.
  std::vector<Candidate> candidates;
  candidates.reserve(explored.size());
  for (std::size_t i = 0; i < explored.size(); ++i) {
    if (positions[i] != reference.size()) {
      candidates.push_back(Candidate{positions[i], explored[i].cell.H});
    }
  }
  // In the reference table's order the filter reads the reference entries one after another.
  SortByPosition(candidates, reference.size());
  std::erase_if(candidates, [&](const Candidate& candidate) {
    return !IsPositive(reference[candidate.position].cell.H, candidate.k, N, n);
  });
  return GroupMap::Grouped(candidates.size(), [&](auto visit) {
    for (const Candidate& candidate : candidates) {
      const WordTable::Entry entry = reference[candidate.position];
      visit(entry.cell.H, TVystupni{entry.word, candidate.k});
    }
  });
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
  return GroupMap::Grouped(reference.size(), [&](auto visit) {
    for (std::size_t position = 0; position < reference.size(); ++position) {
      const WordTable::Entry entry = reference[position];
      visit(entry.cell.H, TVystupni{entry.word, k[position]});
    }
  });
}

}  // namespace termsift
