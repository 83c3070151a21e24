/*
 * Keeps one meter pointer for each thread and one hook for the whole process. Scopes nest by
 * remembering the meter they replace, so they must end in reverse order on the thread that made
 * them.
 */
#include "core/corpus/input/chunkmeter.h"

#include <atomic>

namespace termsift {

namespace {

thread_local ChunkMeter* currentMeter = nullptr;

std::atomic<void (*)()> chunkHook{nullptr};

}  // namespace

ChunkMeter* CurrentChunkMeter() {
  return currentMeter;
}

ChunkMeterScope::ChunkMeterScope(ChunkMeter* meter) : previous_(currentMeter) {
  currentMeter = meter;
}

ChunkMeterScope::~ChunkMeterScope() {
  currentMeter = previous_;
}

namespace detail {
void SetChunkHook(void (*hook)()) {
  chunkHook.store(hook, std::memory_order_relaxed);
}
void RunChunkHook() {
  if (void (*const hook)() = chunkHook.load(std::memory_order_relaxed)) {
    hook();
  }
}
}  // namespace detail

}  // namespace termsift
