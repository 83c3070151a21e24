/*
 * Passes batches through a bounded queue under one mutex. Both sides wait on the same condition,
 * so each change wakes all waiters. After Close() the waiting batches are still taken; after
 * GiveUp() they are left, and Pass() throws.
 */
#include "core/corpus/counts/wordrelay.h"

#include <utility>

namespace termsift {

void WordRelay::Pass(WordBatch& batch) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return givenUp_ || waiting_.size() < capacity_; });
  if (givenUp_) {
    throw GivenUp();
  }
  waiting_.push_back(std::move(batch));
  batch = WordBatch();
  if (!spare_.empty()) {
    batch = std::move(spare_.back());
    spare_.pop_back();
  }
  changed_.notify_all();
}

void WordRelay::Close() {
  const std::lock_guard lock(mutex_);
  closed_ = true;
  changed_.notify_all();
}

void WordRelay::GiveUp() {
  const std::lock_guard lock(mutex_);
  givenUp_ = true;
  changed_.notify_all();
}

bool WordRelay::Take(WordBatch& batch) {
  std::unique_lock lock(mutex_);
  // Done before waiting, so that Pass() can reuse the memory; at most one spare is kept.
  if (batch.words.capacity() != 0 && spare_.empty()) {
    batch.words.clear();
    batch.text.clear();
    spare_.push_back(std::move(batch));
  }
  changed_.wait(lock, [this] { return givenUp_ || closed_ || !waiting_.empty(); });
  if (givenUp_ || waiting_.empty()) {
    return false;
  }
  batch = std::move(waiting_.front());
  waiting_.pop_front();
  changed_.notify_all();
  return true;
}

}  // namespace termsift
