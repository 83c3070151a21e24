/*
 * Sorts words given by their units into shares and gathers those of other shares into one batch
 * per share. A full batch goes to its relay at once, the partly filled ones at HandOnTheRest().
 * The own share's batch stays empty, so its relay is never used.
 */
#include "core/corpus/counts/sharehandoff.h"

namespace termsift {

ShareHandOff::ShareHandOff(const WordShare& share, std::size_t nextNew)
    : share_(share), batches_(share.relays.size()), nextNew_(nextNew) {}

bool ShareHandOff::HandedOnByUnits(std::u16string_view word, std::uint32_t ordinal) {
  if (const unsigned share = ShareOfUnits(word); share != share_.part) {
    HandOn(share, ordinal, word);
    return true;
  }
  return false;
}

unsigned ShareHandOff::ShareOfUnits(std::u16string_view word) const {
  // Surrogate pairs are asked for, so that a word gets the same share here as by its key.
  if (const ShortWordCounter::Key key = KeyOfUnits(word.data(), word.size(), true); key.low != 0) {
    return ShareOfKey(key);
  }
  std::uint64_t hash = 0x9E3779B97F4A7C15ULL;
  for (const char16_t unit : word) {
    hash = (hash ^ unit) * 0xBF58476D1CE4E5B9ULL;
  }
  hash ^= hash >> 29;
  return share_.bucketShares[hash >> 58];
}

void ShareHandOff::HandOn(unsigned share, std::uint32_t ordinal, std::u16string_view word) {
  WordBatch& batch = batches_[share];
  // The empty key tells the receiver to take the word from the batch's text.
  batch.words.push_back({{}, ordinal, static_cast<std::uint32_t>(word.size())});
  batch.text.append(word);
  if (batch.words.size() >= share_.batchWords) {
    Pass(share);
  }
}

void ShareHandOff::Pass(unsigned share) {
  share_.relays[share]->Pass(batches_[share]);
}

void ShareHandOff::HandOnTheRest() {
  for (std::size_t share = 0; share < batches_.size(); ++share) {
    if (!batches_[share].words.empty()) {
      Pass(static_cast<unsigned>(share));
    }
  }
}

}  // namespace termsift
