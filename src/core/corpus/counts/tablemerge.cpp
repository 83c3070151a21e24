#include "core/corpus/counts/tablemerge.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/common/error.h"
#include "core/common/utf.h"
#include "core/common/visiblename.h"

namespace termsift {

std::size_t AddTable(WordTable& table, const WordTable& part) {
  // In chunks, so that the table looks several words up at once. No room is reserved for the
  // new word types first: most may be there already, and a table grown for all of them would
  // take twice the memory it needs.
  constexpr std::size_t kChunk = 256;
  std::vector<std::u16string_view> words;
  std::vector<Count> counts;
  words.reserve(kChunk);
  counts.reserve(kChunk);
  for (std::size_t first = 0; first < part.size(); first += kChunk) {
    words.clear();
    counts.clear();
    for (std::size_t i = first; i < std::min(part.size(), first + kChunk); ++i) {
      words.push_back(part[i].word);
      counts.push_back(part[i].cell.H);
    }
    const std::size_t added = table.AddCounts(words, counts);
    if (added < words.size()) {
      return first + added;
    }
  }
  return part.size();
}

WordTable MergeTables(std::span<const WordTable* const> tables) {
  WordTable merged;
  for (const WordTable* table : tables) {
    const std::size_t stopped = AddTable(merged, *table);
    if (stopped < table->size()) {
      throw Error("The count of the word type \"" + ElidedText(ToUtf8((*table)[stopped].word)) +
                  "\" would pass " + std::to_string(kMaxCount) + ".");
    }
  }
  return merged;
}

}  // namespace termsift
