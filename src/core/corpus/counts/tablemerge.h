#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/corpus/counts/wordtable.h"

namespace termsift {

// Adds every word type of `part` to `table` with its count, in `part`'s order of entry, so that
// new word types enter `table` in the order in which one count of both would have met them.
// Stops before the first word type whose count would pass kMaxCount and returns its position in
// `part`; returns part.size() when everything was added.
// With `positions`, it then holds the position in `table` of each word type of `part` added, in
// `part`'s order.
std::size_t AddTable(WordTable& table, const WordTable& part,
                     std::vector<std::uint32_t>* positions = nullptr);

// The position in `table` of each word type of `part`, in `part`'s order; table.size() for a word
// type that `table` lacks. Positions fit in 32 bits, as a table indexes its slots in 32 bits.
std::vector<std::uint32_t> PositionsIn(const WordTable& table, const WordTable& part);

// The frequency lists added up in the given order: the same table, entry order and counts as
// reading them as frequency lists one after the other. Throws Error, naming the word type, when
// a count would pass kMaxCount.
WordTable MergeTables(std::span<const WordTable* const> tables);

}  // namespace termsift
