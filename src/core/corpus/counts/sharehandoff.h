#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/corpus/counts/shortwordcounter.h"
#include "core/corpus/counts/wordrelay.h"

namespace termsift {

// A share of the word types of a text, so that several threads can count one text at once: the
// thread that reads the text counts the word types of share `part` and hands the words of every
// other share s to relays[s], in batches of `batchWords`, for a thread that counts that share
// into a table of its own. Shares are told apart by a hash of the word type: the 64ths of the
// hashes go to the shares that `bucketShares` names. `firstSeen` gets, for each word type as it
// enters the table, the number of words of the text (of every share) before it, so that the
// tables can be joined in the order in which the word types first occur.
struct WordShare {
  static constexpr std::size_t kBuckets = 64;
  unsigned part = 0;
  std::array<std::uint8_t, kBuckets> bucketShares{};
  std::vector<std::uint32_t>* firstSeen = nullptr;
  std::span<WordRelay* const> relays;
  std::size_t batchWords = 1;
};

// What a sink that counts one share of a text keeps beside its table: the words it numbers, the
// share of each word type, the batches of other shares' words on their way to their relays, and
// the first occurrence of each word type that enters its own table.
class ShareHandOff {
 public:
  // The only share: nothing is handed on.
  ShareHandOff() = default;
  // `nextNew`: the position at which the next word type will enter the share's table.
  ShareHandOff(const WordShare& share, std::size_t nextNew);

  // The number of the next word of the text: the words before it, of every share.
  std::uint32_t NextOrdinal() { return ordinal_++; }

  // Whether the word type with this short-word key belongs to another share; if so, the word
  // is handed on to that share's relay by its key.
  // Most words of a text go this way, so it is inline and leaves out what words by their units
  // need.
  bool HandedOnByKey(const ShortWordCounter::Key& key, std::uint32_t ordinal) {
    if (const unsigned share = ShareOfKey(key); share != share_.part) {
      WordBatch& batch = batches_[share];
      batch.words.push_back({key, ordinal, 0});
      if (batch.words.size() >= share_.batchWords) {
        Pass(share);
      }
      return true;
    }
    return false;
  }
  // As HandedOnByKey, for a word given by its units, handed on by them.
  bool HandedOnByUnits(std::u16string_view word, std::uint32_t ordinal);

  // Hands on every batch not yet handed on.
  void HandOnTheRest();

  // Notes the ordinal of the word that put a word type at `position` of the share's table, if it
  // was the first to go there.
  void NoteIfNew(std::size_t position, std::uint32_t ordinal) {
    if (share_.firstSeen != nullptr && position == nextNew_) {
      share_.firstSeen->push_back(ordinal);
      ++nextNew_;
    }
  }

 private:
  unsigned ShareOfKey(const ShortWordCounter::Key& key) const {
    const std::uint64_t mixed =
        (key.low + key.high * 0xD6E8FEB86659FD93ULL) * 0xFF51AFD7ED558CCDULL;
    return share_.bucketShares[mixed >> 58];
  }
  // The share of a word type given by its units: that of its key where its UTF-8 fits one, as
  // it may come by its key elsewhere in the text.
  unsigned ShareOfUnits(std::u16string_view word) const;
  // Adds the word by its text to the batch for `share`, handing the batch on once full.
  void HandOn(unsigned share, std::uint32_t ordinal, std::u16string_view word);
  // Hands on the batch for `share`.
  void Pass(unsigned share);

  WordShare share_;
  std::vector<WordBatch> batches_;  // the words of each share to hand on
  std::uint32_t ordinal_ = 0;       // words given so far, of every share
  std::size_t nextNew_ = 0;
};

}  // namespace termsift
