#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace termsift {

// Hands batches of work from the thread that makes them to one that uses them, in order, holding
// at most a few at a time so that the maker waits rather than the memory growing. Either side
// may give up, which the other then sees. A used batch comes back to the maker, emptied by its
// clear(), so that its memory serves the next one.
//   maker: relay.Pass(batch) for each full batch, then relay.Close() (or relay.GiveUp());
//   user: while (relay.Take(batch)) use batch;
template <typename Batch>
class BatchRelay {
 public:
  // Thrown by Pass once either side gave up.
  struct GivenUp {};

  // At most `capacity` batches (at least 1) wait at a time.
  explicit BatchRelay(std::size_t capacity) : capacity_(capacity) {}

  // Hands `batch` over, waiting while the relay is full, and leaves an empty batch in its place
  // (one handed back, to save allocating anew). Throws GivenUp once either side gave up.
  void Pass(Batch& batch) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return givenUp_ || waiting_.size() < capacity_; });
    if (givenUp_) {
      throw GivenUp();
    }
    waiting_.push_back(std::move(batch));
    batch = Batch();
    if (!spare_.empty()) {
      batch = std::move(spare_.back());
      spare_.pop_back();
    }
    changed_.notify_all();
  }

  // No more batches come: Take hands out those waiting, then says there are none.
  void Close() {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
  }

  // Either side stops: the maker's next Pass throws, the user's next Take says there are no more.
  void GiveUp() {
    const std::lock_guard lock(mutex_);
    givenUp_ = true;
    changed_.notify_all();
  }

  // Puts the next batch into `batch`, which has been used, waiting for one; false when the relay
  // was closed and is empty, or either side gave up.
  bool Take(Batch& batch) {
    std::unique_lock lock(mutex_);
    if (spare_.empty()) {
      batch.clear();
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

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch> waiting_;
  std::vector<Batch> spare_;
  std::size_t capacity_;
  bool closed_ = false;
  bool givenUp_ = false;
};

}  // namespace termsift
