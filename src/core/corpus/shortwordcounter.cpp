/*
 * Keeps repeat counts of words already in the word table in an open-addressed side table, where
 * Remember enters a word by its table position and Flush adds to the table what was counted since
 * the last flush.
 */
#include "corpus/shortwordcounter.h"

#include <bit>
#include <limits>

namespace termsift {

namespace {

constexpr std::size_t kFirstSlotCount = 1 << 12;

}  // namespace

void ShortWordCounter::Remember(const Key& key, std::size_t position) {
  if (Full()) {
    return;
  }
  // At least half the slots stay free, so the probing in Insert ends: with 4096 slots the 2049th
  // word doubles them.
  if ((used_ + 1) * 2 > slots_.size()) {
    Grow();
  }
  Insert(Slot{key, static_cast<std::uint32_t>(position), kMaxCount - table_[position].cell.H});
  ++used_;
}

void ShortWordCounter::Flush() {
  for (std::size_t at = 0; at < slots_.size(); ++at) {
    Slot& slot = slots_[at];
    if (slot.key.low == 0 || slot.headroom == flushedHeadroom_[at]) {
      continue;
    }
    // The headroom was taken from the table's count, so this addition cannot overflow.
    table_.AddCountAt(slot.position, flushedHeadroom_[at] - slot.headroom);
    flushedHeadroom_[at] = slot.headroom;
  }
}

void ShortWordCounter::Insert(const Slot& slot) {
  std::size_t at = Home(slot.key);
  while (slots_[at].key.low != 0) {
    at = (at + 1) & mask_;
  }
  slots_[at] = slot;
  flushedHeadroom_[at] = slot.headroom;
}

void ShortWordCounter::Grow() {
  // Insert sets flushedHeadroom_ to the current headroom, so counts not yet in the table would be
  // lost without this flush.
  Flush();
  std::vector<Slot> old = std::move(slots_);
  const std::size_t count = old.empty() ? kFirstSlotCount : old.size() * 2;
  slots_.assign(count, Slot{});
  flushedHeadroom_.assign(count, 0);
  mask_ = count - 1;
  shift_ = 64 - std::countr_zero(count);
  for (const Slot& slot : old) {
    if (slot.key.low != 0) {
      Insert(slot);
    }
  }
}

}  // namespace termsift
