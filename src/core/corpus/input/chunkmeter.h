#pragma once

#include <cstddef>

namespace termsift {

// Hears of every chunk that file reading takes in, on the thread that reads it, so that a long
// count can show how far it got and be stopped between two chunks. Threads that count parts of
// one list share the meter of the thread that started them.
class ChunkMeter {
 public:
  // `bytes` more bytes of a file were read; may throw to stop the reading.
  virtual void ChunkRead(std::size_t bytes) = 0;

 protected:
  ~ChunkMeter() = default;
};

// The meter of the calling thread; null when none is set.
ChunkMeter* CurrentChunkMeter();

// Sets the meter of the calling thread for as long as it lives, then restores the one before.
//   ChunkMeterScope scope(&meter);
//   zmer(table, files, format, caseSensitive);  // every chunk read reaches meter.ChunkRead
class ChunkMeterScope {
 public:
  explicit ChunkMeterScope(ChunkMeter* meter);
  ChunkMeterScope(const ChunkMeterScope&) = delete;
  ChunkMeterScope& operator=(const ChunkMeterScope&) = delete;
  ~ChunkMeterScope();

 private:
  ChunkMeter* previous_;
};

namespace detail {
// Called on the reading thread after every chunk, before the meter hears of it (nothing unless
// set); tests hold a count there to act at a known point of it.
void SetChunkHook(void (*hook)());
void RunChunkHook();
}  // namespace detail

}  // namespace termsift
