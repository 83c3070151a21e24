#include "core/corpus/counts/countpipe.h"

#include <atomic>

#include "core/corpus/counts/countoverflow.h"
#include "core/corpus/input/decoding.h"

namespace termsift {

namespace {

std::atomic<std::size_t> chunkWords{std::size_t{1} << 12};
// Chunks that may wait at once: enough to keep both threads busy, few enough to stay in the
// cache.
constexpr std::size_t kMostHanded = 4;
// A thread of its own pays for starting from this many chunks on.
constexpr std::size_t kChunksThatPay = 16;

}  // namespace

CountPipe::CountPipe(WordTable& table, const std::string& file) : table_(table), file_(file) {
  threaded_ = thread_.Start([this] { CountHanded(); });
}

CountPipe::~CountPipe() {
  {
    const std::lock_guard lock(lock_);
    closed_ = true;
    handed_.clear();
  }
  changed_.notify_all();
  thread_.JoinAll();
}

void CountPipe::AddUtf8(std::string_view word, Count count) {
  const std::size_t offset = gathering_.text.size();
  gathering_.text.resize(offset + word.size());
  const std::size_t length = DecodeUtf8(word, gathering_.text.data() + offset);
  gathering_.text.resize(offset + length);
  gathering_.spans.emplace_back(offset, length);
  gathering_.counts.push_back(count);
  if (gathering_.counts.size() >= chunkWords.load(std::memory_order_relaxed)) {
    Hand();
  }
}

void CountPipe::Finish() {
  if (!gathering_.counts.empty()) {
    Hand();
  }
  std::unique_lock lock(lock_);
  changed_.wait(lock, [this] { return handed_.empty() && !counting_; });
  ThrowIfRefused();
}

void CountPipe::Hand() {
  if (!threaded_) {
    if (!refused_) {
      refused_ = CountChunk(gathering_);
    }
    gathering_.text.clear();
    gathering_.spans.clear();
    gathering_.counts.clear();
    ThrowIfRefused();
    return;
  }
  std::unique_lock lock(lock_);
  changed_.wait(lock, [this] { return refused_ || handed_.size() < kMostHanded; });
  ThrowIfRefused();
  handed_.push_back(std::move(gathering_));
  gathering_ = Chunk();
  if (!spare_.empty()) {
    gathering_ = std::move(spare_.back());
    spare_.pop_back();
  }
  lock.unlock();
  changed_.notify_all();
}

std::exception_ptr CountPipe::CountChunk(const Chunk& chunk) {
  words_.clear();
  for (const auto& [offset, length] : chunk.spans) {
    words_.push_back(std::u16string_view(chunk.text).substr(offset, length));
  }
  // Memory may run out on the way, as it may for any word the table takes in.
  try {
    const std::size_t added = table_.AddCounts(words_, chunk.counts);
    if (added < words_.size()) {
      ThrowCountOverflow(words_[added], file_);
    }
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

void CountPipe::CountHanded() {
  std::unique_lock lock(lock_);
  while (true) {
    changed_.wait(lock, [this] { return closed_ || !handed_.empty(); });
    if (handed_.empty()) {
      return;
    }
    Chunk chunk = std::move(handed_.front());
    handed_.pop_front();
    counting_ = true;
    const bool refusedBefore = refused_ != nullptr;
    lock.unlock();
    changed_.notify_all();
    // After a refused word, the words handed after it are dropped.
    const std::exception_ptr refused = refusedBefore ? nullptr : CountChunk(chunk);
    chunk.text.clear();
    chunk.spans.clear();
    chunk.counts.clear();
    lock.lock();
    if (refused) {
      refused_ = refused;
    }
    spare_.push_back(std::move(chunk));
    counting_ = false;
    changed_.notify_all();
  }
}

void CountPipe::ThrowIfRefused() {
  if (refused_) {
    std::rethrow_exception(refused_);
  }
}

bool CountPipe::Pays(std::size_t words) {
  return words >= kChunksThatPay * chunkWords.load(std::memory_order_relaxed);
}

void detail::SetCountPipeChunkWords(std::size_t words) {
  chunkWords.store(words, std::memory_order_relaxed);
}

}  // namespace termsift
