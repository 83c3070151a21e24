#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/count.h"
#include "corpus/largeallocator.h"

namespace termsift {

// Count cell of a word type.
struct TCardinal {
  Count H = 0;  // the count, at least 1
};

// Word table: word type (UTF-16, compared code unit for code unit) -> count cell.
// Lookups take a view and allocate nothing; memory is taken only when a new word type enters.
// Enumeration yields the word types in the order in which they first entered the table, so
// everything computed from a table is the same on every run.
class WordTable {
 public:
  struct Entry {
    std::u16string_view word;  // held by the table, valid as long as the table is
    TCardinal cell;
  };

  WordTable() = default;
  WordTable(const WordTable&) = delete;
  WordTable& operator=(const WordTable&) = delete;
  WordTable(WordTable&&) noexcept = default;
  WordTable& operator=(WordTable&&) noexcept = default;

  // Adds one occurrence. Returns false, changing nothing, when the count is already kMaxCount.
  bool AddWord(std::u16string_view word);
  // Adds `count` occurrences (count >= 1). Returns false, changing nothing, on overflow.
  bool AddCount(std::u16string_view word, Count count);
  // As AddCount, returning the word type's position, or npos (changing nothing) on overflow.
  std::size_t AddCountFindingPosition(std::u16string_view word, Count count);

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // Adds one occurrence of each word in order, looking several up at once so that their memory
  // loads overlap. Stops before the first word whose count would pass kMaxCount and returns its
  // index; returns words.size() when every word was added.
  std::size_t AddWords(std::span<const std::u16string_view> words);
  // As AddWords, each word with its own count (counts[i] >= 1).
  std::size_t AddCounts(std::span<const std::u16string_view> words, std::span<const Count> counts);

  // Makes room for `types` word types in all, so that a table whose size is known beforehand
  // grows in one step instead of many.
  void Reserve(std::size_t types);

  // The count cell of `word`, or nullptr.
  const TCardinal* Find(std::u16string_view word) const;

  // The position of `word` in enumeration order, or size() when the table lacks it.
  std::size_t Position(std::u16string_view word) const;
  // Adds `count` occurrences to the word type at `position`; false, changing nothing, on overflow.
  bool AddCountAt(std::size_t position, Count count);
  const Entry& operator[](std::size_t position) const { return entries_[position]; }

  // No count in the table is larger.
  Count LargestCount() const { return largestCount_; }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear();

  // Insertion order.
  using const_iterator = std::vector<Entry, LargeAllocator<Entry>>::const_iterator;
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  std::size_t AddHashed(std::u16string_view word, Count count, std::uint32_t hash);
  template <typename CountOf>
  std::size_t AddBatched(std::span<const std::u16string_view> words, CountOf countOf);
  // The slot that holds `word`, or the free slot where it would go; slots_ must not be empty.
  std::size_t Locate(std::u16string_view word, std::uint32_t hash) const;
  void Rehash(std::size_t slotCount);
  // A copy of `word` in the table's own text store, whose blocks never move.
  std::u16string_view Store(std::u16string_view word);

  struct TextBlockDeleter {
    std::size_t bytes = 0;
    void operator()(char16_t* block) const { FreeLarge(block, bytes); }
  };

  std::vector<Entry, LargeAllocator<Entry>> entries_;
  Count largestCount_ = 0;
  std::vector<std::unique_ptr<char16_t[], TextBlockDeleter>> textBlocks_;
  char16_t* textBlockNext_ = nullptr;  // free space at the end of the last text block
  char16_t* textBlockEnd_ = nullptr;
  // Open addressing; the word's hash and entry index + 1, 0 when free. The hash lets most
  // mismatches be settled without touching the entry, and growing rehash no text.
  std::vector<std::uint64_t, LargeAllocator<std::uint64_t>> slots_;
};

}  // namespace termsift
