#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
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
// `Typ` views the members held by the group map.
struct TPoleVystupni {
  Count FreqCelk = 0;
  std::span<const TVystupni> Typ;
};

// Frequency groups keyed by K. Groups come out in the order in which their first member was
// accepted, so that every pass over the same tables emits the same order. All members lie in one
// block, group after group, sized before it is filled.
class GroupMap {
 public:
  // The groups of the members `forEach(visit)` hands to visit(K, member), in order of
  // acceptance: at most `most` of them. forEach is called twice and must hand out the same
  // members both times.
  template <class ForEach>
  static GroupMap Grouped(std::size_t most, ForEach forEach);

  GroupMap() = default;
  // The groups view the members: a copy would view the original's.
  GroupMap(const GroupMap&) = delete;
  GroupMap& operator=(const GroupMap&) = delete;
  GroupMap(GroupMap&&) noexcept = default;
  GroupMap& operator=(GroupMap&&) noexcept = default;

  std::size_t size() const { return groups_.size(); }
  std::size_t MemberCount() const { return members_.size(); }
  const TPoleVystupni* Find(Count K) const;

  std::vector<TPoleVystupni>::const_iterator begin() const { return groups_.begin(); }
  std::vector<TPoleVystupni>::const_iterator end() const { return groups_.end(); }

 private:
  // The group of K, made as the next group when K has none yet.
  std::uint32_t GroupOf(Count K);

  std::vector<TPoleVystupni> groups_;
  std::vector<TVystupni> members_;
  std::unordered_map<Count, std::uint32_t> index_;
  std::uint32_t last_ = 0;  // the group of the last member seen
};

template <class ForEach>
GroupMap GroupMap::Grouped(std::size_t most, ForEach forEach) {
  GroupMap map;
  // First each member's group and each group's size, then every member straight to its place.
  std::vector<std::uint32_t> groupOf;
  groupOf.reserve(most);
  std::vector<std::size_t> next;
  forEach([&](Count K, const TVystupni&) {
    const std::uint32_t group = map.GroupOf(K);
    if (group == next.size()) next.push_back(0);
    ++next[group];
    groupOf.push_back(group);
  });
  map.members_.resize(groupOf.size());
  std::size_t start = 0;
  for (std::size_t group = 0; group < next.size(); ++group) {
    map.groups_[group].Typ = std::span<const TVystupni>(map.members_.data() + start, next[group]);
    start += std::exchange(next[group], start);
  }
  std::size_t member = 0;
  forEach([&](Count, const TVystupni& accepted) {
    map.members_[next[groupOf[member++]]++] = accepted;
  });
  return map;
}

// Groups every word type of `reference` by its count, in the reference table's order, with its
// count in `explored` as k. `positions` gives where each word type of `explored` stands in
// `reference`, in the explored table's order (reference.size() for one it lacks), as PositionsIn
// (core/corpus/counts/tablemerge.h) finds them. With `positiveOnly`, a word type is left out
// unless k > 0 and k/K > n/N (exact comparison).
GroupMap BuildGroupMap(const WordTable& reference, const WordTable& explored,
                       std::span<const std::uint32_t> positions, Count N, Count n,
                       bool positiveOnly);

}  // namespace termsift
