#include "core/corpus/counts/tablemerge.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/common/error.h"
#include "core/common/utf.h"
#include "core/common/visiblename.h"

namespace termsift {

namespace {

// The word types of `part` in chunks, so that a table looks several of them up at once:
// onChunk(first, words, counts, positions) for each chunk, positions having room for its words,
// until it returns false. Returns whether every chunk was handed out.
template <typename OnChunk>
bool ForEachChunk(const WordTable& part, OnChunk onChunk) {
  constexpr std::size_t kChunk = 256;
  std::array<std::u16string_view, kChunk> words;
  std::array<Count, kChunk> counts;
  std::array<std::size_t, kChunk> positions;
  for (std::size_t first = 0; first < part.size(); first += kChunk) {
    const std::size_t size = std::min(kChunk, part.size() - first);
    for (std::size_t i = 0; i < size; ++i) {
      const WordTable::Entry entry = part[first + i];
      words[i] = entry.word;
      counts[i] = entry.cell.H;
    }
    if (!onChunk(first, std::span(words.data(), size), std::span(counts.data(), size),
                 std::span(positions.data(), size))) {
      return false;
    }
  }
  return true;
}

void AppendPositions(std::vector<std::uint32_t>& to, std::span<const std::size_t> positions) {
  for (const std::size_t position : positions) {
    to.push_back(static_cast<std::uint32_t>(position));
  }
}

}  // namespace

std::size_t AddTable(WordTable& table, const WordTable& part,
                     std::vector<std::uint32_t>* positions) {
  // No room is reserved for the new word types first: most may be there already, and a table
  // grown for all of them would take twice the memory it needs.
  std::size_t stopped = part.size();
  if (positions) {
    positions->clear();
    positions->reserve(part.size());
  }
  ForEachChunk(part, [&](std::size_t first, std::span<const std::u16string_view> words,
                         std::span<const Count> counts, std::span<std::size_t> found) {
    const std::size_t added = positions ? table.AddCountsFindingPositions(words, counts, found)
                                        : table.AddCounts(words, counts);
    if (positions) {
      AppendPositions(*positions, found.first(added));
    }
    if (added < words.size()) {
      stopped = first + added;
      return false;
    }
    return true;
  });
  return stopped;
}

std::vector<std::uint32_t> PositionsIn(const WordTable& table, const WordTable& part) {
  std::vector<std::uint32_t> positions;
  positions.reserve(part.size());
  ForEachChunk(part, [&](std::size_t, std::span<const std::u16string_view> words,
                         std::span<const Count>, std::span<std::size_t> found) {
    table.Positions(words, found);
    AppendPositions(positions, found);
    return true;
  });
  return positions;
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
