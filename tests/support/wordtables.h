#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/corpus/counts/wordtable.h"

namespace termsift::testing {

using WordCounts = std::vector<std::pair<std::u16string, Count>>;

// A word table holding these counts, in this order.
inline WordTable TableOf(const WordCounts& counts) {
  WordTable table;
  for (const auto& [word, count] : counts) {
    EXPECT_TRUE(table.AddCount(word, count));
  }
  return table;
}

// The table's word types with their counts, in the table's order.
inline WordCounts CountsOf(const WordTable& table) {
  WordCounts counts;
  for (const WordTable::Entry& entry : table) counts.emplace_back(entry.word, entry.cell.H);
  return counts;
}

}  // namespace termsift::testing
