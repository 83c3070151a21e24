#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/common/count.h"
#include "core/corpus/counts/largeallocator.h"
#include "core/corpus/counts/largevector.h"

namespace termsift {

// Count cell of a word type.
struct TCardinal {
  Count H = 0;  // the count, at least 1
};

// Word table: word type (UTF-16, compared code unit for code unit) -> count cell.
// Lookups take a view and allocate nothing; memory is taken only when a new word type enters.
// Enumeration yields the word types in the order in which they first entered the table, so
// everything computed from a table is the same on every run. Adding a word type throws
// std::bad_alloc when memory runs out, as it does past 2^32 * 5/8 word types, which 32-bit slots
// cannot index, or past 2^32 code units of text, which 32-bit text positions cannot address.
class WordTable {
 public:
  // A word type with its count, as the table hands it out.
  struct Entry {
    std::u16string_view word;  // held by the table, valid as long as the table is
    TCardinal cell;
  };
  class const_iterator;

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
  // As AddCounts, putting each added word type's position into positions[i] (positions.size() >=
  // words.size()).
  std::size_t AddCountsFindingPositions(std::span<const std::u16string_view> words,
                                        std::span<const Count> counts,
                                        std::span<std::size_t> positions);

  // Tables of disjoint word types joined into one: from[i] names the part whose next word type, in
  // its order of entry, is the i-th of the whole. The parts' text moves over, the rest of their
  // memory is given back, and they are left empty. Up to one thread a part builds the lookup.
  static WordTable Interleave(std::span<WordTable> parts, std::span<const std::uint8_t> from);

  // Makes room for `types` word types in all, so that a table whose size is known beforehand
  // grows in one step instead of many.
  void Reserve(std::size_t types);

  // The count of `word`, 0 when the table lacks it.
  Count CountOf(std::u16string_view word) const;

  // The position of `word` in enumeration order, or size() when the table lacks it.
  std::size_t Position(std::u16string_view word) const;
  // Position(words[i]) into positions[i] for every word, looked up several at once as AddWords
  // does (positions.size() >= words.size()).
  void Positions(std::span<const std::u16string_view> words,
                 std::span<std::size_t> positions) const;
  // Adds `count` occurrences to the word type at `position`; false, changing nothing, on overflow.
  bool AddCountAt(std::size_t position, Count count);
  Entry operator[](std::size_t position) const { return Unpack(entries_[position]); }

  // No count in the table is larger.
  Count LargestCount() const { return largestCount_; }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear();

  // Insertion order.
  const_iterator begin() const;
  const_iterator end() const;

 private:
  // A word type in 8 bytes: the position of its text in the text store, and its count, or
  // kLargeCount for a count kept in largeCounts_ instead. The code unit before the text holds its
  // length, or kLongSize for a length kept in the two code units before that. Large lists hold
  // millions of these, few of them with a count past 32 bits.
  struct Stored {
    std::uint32_t text;
    std::uint32_t count;
  };
  static_assert(sizeof(Stored) == 8);
  static constexpr std::uint32_t kLargeCount = 0xFFFFFFFF;
  static constexpr char16_t kLongSize = 0xFFFF;

  // A text position names a text block in its high bits and a code unit in it in the low ones.
  // Blocks hold at most 2^kTextShift code units, apart from one made for a single longer word,
  // which starts it.
  static constexpr int kTextShift = 22;
  static constexpr std::size_t kMostTextBlocks = std::size_t{1} << (32 - kTextShift);
  const char16_t* TextAt(std::uint32_t text) const {
    return textBlocks_[text >> kTextShift].get() + (text & ((std::uint32_t{1} << kTextShift) - 1));
  }

  // The count of the word type at `position`, wherever it is kept.
  Count HeldCount(std::size_t position) const {
    const std::uint32_t count = entries_[position].count;
    return count == kLargeCount ? largeCounts_.at(position) : count;
  }
  // Keeps `count` for the word type at `position`: in its entry, or apart when too large.
  void SetHeldCount(std::size_t position, Count count);

  // A stored word type as the table hands it out; one of entries_.
  Entry Unpack(const Stored& stored) const;
  std::u16string_view WordOf(const Stored& stored) const;
  std::size_t AddHashed(std::u16string_view word, Count count, std::uint32_t hash);
  template <typename CountAt, typename OnAdded>
  std::size_t AddBatched(std::span<const std::u16string_view> words, CountAt countAt,
                         OnAdded onAdded);
  // Fetches what the lookups of `count` words with these hashes will load: their home slots,
  // the entries those slots name and the entries' text.
  void Prefetch(const std::uint32_t* hashes, std::size_t count) const;
  // Hashes the words a batch at a time and prefetches each batch's lookups, then calls
  // onWord(index, hash) for the batch's words in order; stops at the first word for which it
  // returns false and returns that word's index, or words.size().
  template <typename OnWord>
  std::size_t ForEachHashed(std::span<const std::u16string_view> words, OnWord onWord) const;
  // Slot count - 1; slots_ must not be empty.
  std::uint32_t SlotMask() const { return static_cast<std::uint32_t>(slots_.size() - 1); }
  // The slot that holds `word`, or the free slot where it would go; slots_ must not be empty.
  std::size_t Locate(std::u16string_view word, std::uint32_t hash) const;
  // Rebuilds the slots from the entries, hashing their text again, on up to `threads` threads.
  void Rehash(std::size_t slotCount, unsigned threads = 1);
  // The slot count that keeps `types` word types within the load.
  std::size_t SlotsFor(std::size_t types) const;
  // Copies `word` into the table's own text store, whose blocks never move; returns its position.
  std::uint32_t Store(std::u16string_view word);

  struct TextBlockDeleter {
    std::size_t bytes = 0;
    void operator()(char16_t* block) const { FreeLarge(block, bytes); }
  };

  LargeVector<Stored> entries_;
  // The counts of kLargeCount and more, by position.
  std::unordered_map<std::size_t, Count> largeCounts_;
  Count largestCount_ = 0;
  std::vector<std::unique_ptr<char16_t[], TextBlockDeleter>> textBlocks_;
  char16_t* textBlockNext_ = nullptr;  // free space at the end of the last text block
  char16_t* textBlockEnd_ = nullptr;
  // Open addressing; entry index + 1 in the low bits, 0 when free. The slot's position gives the
  // low bits of the word's hash, so the high bits that fit beside the index are kept in the slot
  // as a tag that settles most mismatches without touching the entry.
  LargeVector<std::uint32_t> slots_;
};

// Walks the table in insertion order, handing out each entry by value.
class WordTable::const_iterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = Entry;
  using difference_type = std::ptrdiff_t;
  using reference = Entry;
  using pointer = void;

  const_iterator() = default;
  const_iterator(const WordTable* table, const Stored* stored) : table_(table), stored_(stored) {}

  Entry operator*() const { return table_->Unpack(*stored_); }
  const_iterator& operator++() {
    ++stored_;
    return *this;
  }
  const_iterator operator++(int) {
    const_iterator before = *this;
    ++stored_;
    return before;
  }
  bool operator==(const const_iterator& other) const { return stored_ == other.stored_; }

 private:
  const WordTable* table_ = nullptr;
  const Stored* stored_ = nullptr;
};

namespace detail {
// The fewest word types a thread takes when a table's lookup is built on several (2^18 unless
// changed); tests make it small.
void SetFewestTypesPerThread(std::size_t types);
}  // namespace detail

inline std::u16string_view WordTable::WordOf(const Stored& stored) const {
  const char16_t* const text = TextAt(stored.text);
  std::size_t size = text[-1];
  if (size == kLongSize) {
    std::uint32_t longSize;
    std::memcpy(&longSize, text - 3, sizeof longSize);
    size = longSize;
  }
  return {text, size};
}

inline WordTable::Entry WordTable::Unpack(const Stored& stored) const {
  return Entry{WordOf(stored),
               TCardinal{HeldCount(static_cast<std::size_t>(&stored - entries_.data()))}};
}

inline WordTable::const_iterator WordTable::begin() const {
  return const_iterator(this, entries_.data());
}

inline WordTable::const_iterator WordTable::end() const {
  return const_iterator(this, entries_.data() + entries_.size());
}

}  // namespace termsift
