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

CountPipe::CountPipe(WordTable& table, const std::string& file)
    : table_(table), file_(file), relay_(kMostHanded) {
  threaded_ = thread_.Start([this] { CountHanded(); });
}

CountPipe::~CountPipe() {
  relay_.GiveUp();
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
  relay_.Close();
  thread_.JoinAll();
  ThrowIfRefused();
}

void CountPipe::Hand() {
  if (!threaded_) {
    if (!refused_) {
      refused_ = CountChunk(gathering_);
    }
    gathering_.clear();
    ThrowIfRefused();
    return;
  }
  try {
    relay_.Pass(gathering_);
  } catch (const BatchRelay<Chunk>::GivenUp&) {
    // Only the counting thread gives up while words still come: a word was refused.
    ThrowIfRefused();
    throw;
  }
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
  Chunk chunk;
  while (relay_.Take(chunk)) {
    // After a refused word, none handed after it is counted.
    if (std::exception_ptr refused = CountChunk(chunk)) {
      refused_ = std::move(refused);
      relay_.GiveUp();
      return;
    }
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
