#include "core/corpus/counts/shortwordcounter.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace termsift {

namespace {

constexpr std::size_t kFirstSlotCount = 1 << 12;

}  // namespace

void ShortWordCounter::Remember(const Key& key, std::size_t position) {
  if (Full() || position > std::numeric_limits<std::uint32_t>::max()) {
    return;
  }
  if ((used_ + 1) * 2 > slots_.size()) {
    Grow();
  }
  Insert(Slot{key, static_cast<std::uint32_t>(position), 0, 0, 0});
  ++used_;
}

ShortWordCounter::Result ShortWordCounter::CountChecked(Slot& slot, std::size_t at) {
  if (slot.pending == 0) {
    touched_.push_back(static_cast<std::uint32_t>(at));
    if (slot.epoch == epoch_ && slot.room > 0) {
      slot.pending = 1;
      return Result::kCounted;
    }
  } else {
    // The room is used up: hand the count over and look again at what the limit leaves.
    table_.AddCountAt(slot.position, slot.pending);
    slot.pending = 0;
  }
  // Room is held in 32 bits to keep the slots small; a wider limit is looked at again each time
  // that much is used up.
  const termsift::Count room = kMaxCount - table_[slot.position].cell.H;
  slot.room = static_cast<std::uint32_t>(
      std::min<termsift::Count>(room, std::numeric_limits<std::uint32_t>::max()));
  slot.epoch = epoch_;
  if (slot.room == 0) {
    return Result::kOverflow;
  }
  slot.pending = 1;
  return Result::kCounted;
}

void ShortWordCounter::Flush() {
  for (const std::uint32_t at : touched_) {
    Slot& slot = slots_[at];
    // `pending` never passes the room left when the table was last looked at, and the table's
    // count has changed since only by what was handed over here, so this addition is taken.
    table_.AddCountAt(slot.position, slot.pending);
    slot.room -= slot.pending;
    slot.pending = 0;
  }
  touched_.clear();
}

void ShortWordCounter::TableChangedElsewhere() {
  ++epoch_;
  if (epoch_ == 0) {
    // After a wrap an old epoch could match again: every room is looked up anew instead.
    for (Slot& slot : slots_) {
      slot.room = 0;
    }
  }
}

void ShortWordCounter::Insert(const Slot& slot) {
  std::size_t at = Home(slot.key);
  while (slots_[at].key.low != 0) {
    at = (at + 1) & mask_;
  }
  slots_[at] = slot;
}

void ShortWordCounter::Grow() {
  Flush();
  std::vector<Slot> old = std::move(slots_);
  const std::size_t count = old.empty() ? kFirstSlotCount : old.size() * 2;
  slots_.assign(count, Slot{});
  mask_ = count - 1;
  shift_ = 64 - std::countr_zero(count);
  for (const Slot& slot : old) {
    if (slot.key.low != 0) {
      Insert(slot);
    }
  }
}

}  // namespace termsift
