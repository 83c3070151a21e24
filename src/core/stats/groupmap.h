#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/corpus/counts/wordtable.h"

namespace termsift {

// One word type inside a frequency group. `Typ` views the word held by the reference table,
// which outlives the group map and does not change while the map exists.
struct TVystupni {
  std::u16string_view Typ;
  Count FreqVyber = 0;  // k, the count in the explored table
};

// The word types that share the reference frequency `FreqCelk` (K), in order of acceptance.
struct TPoleVystupni {
  Count FreqCelk = 0;
  std::vector<TVystupni> Typ;
};

// Frequency groups keyed by K. Groups come out in the order in which their first member was
// accepted, so that every pass over the same tables emits the same order.
class GroupMap {
 public:
  void Add(Count K, TVystupni member);

  std::size_t size() const { return groups_.size(); }
  std::size_t MemberCount() const { return memberCount_; }
  const TPoleVystupni* Find(Count K) const;

  std::vector<TPoleVystupni>::const_iterator begin() const { return groups_.begin(); }
  std::vector<TPoleVystupni>::const_iterator end() const { return groups_.end(); }

 private:
  std::vector<TPoleVystupni> groups_;
  std::unordered_map<Count, std::size_t> index_;
  std::size_t memberCount_ = 0;
  std::size_t last_ = 0;  // the group of the last member added
};

// Groups every word type of `reference` by its count, in the reference table's order, with its
// count in `explored` as k. `positions` gives where each word type of `explored` stands in
// `reference`, in the explored table's order (reference.size() for one it lacks), as PositionsIn
// (core/corpus/counts/tablemerge.h) finds them. With `positiveOnly`, a word type is left out
// unless k > 0 and k/K > n/N (exact comparison).
GroupMap BuildGroupMap(const WordTable& reference, const WordTable& explored,
                       std::span<const std::uint32_t> positions, Count N, Count n,
                       bool positiveOnly);

}  // namespace termsift
