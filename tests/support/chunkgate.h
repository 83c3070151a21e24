#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "core/corpus/input/chunkmeter.h"

namespace termsift::testing {

// Holds the reading of files at a chunk of one's choice, as a slow source would, so that a test
// can act while a count is under way and see how many chunks are read after that. One at a time;
// it lets the reading go on and removes itself when it goes.
//   ChunkGate gate(3);          // hold at the third chunk read
//   ... start a run in another thread ...
//   gate.WaitUntilHeld();       // or poll Held() from an event loop
//   ... cancel ...
//   gate.Release();
class ChunkGate {
 public:
  explicit ChunkGate(int holdAt) {
    State& state = Shared();
    state.holdAt = holdAt;
    state.chunks = 0;
    state.held = false;
    state.released = false;
    detail::SetChunkHook(&Hook);
  }
  ChunkGate(const ChunkGate&) = delete;
  ChunkGate& operator=(const ChunkGate&) = delete;
  ~ChunkGate() {
    Release();
    detail::SetChunkHook(nullptr);
  }

  bool Held() const { return Shared().held; }
  void WaitUntilHeld() const {
    State& state = Shared();
    std::unique_lock lock(state.mutex);
    state.changed.wait(lock, [&] { return state.held.load(); });
  }
  void Release() {
    State& state = Shared();
    {
      const std::lock_guard lock(state.mutex);
      state.released = true;
    }
    state.changed.notify_all();
  }
  // Chunks read since the gate was made, on every thread.
  int Chunks() const { return Shared().chunks; }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    int holdAt = 0;
    std::atomic<int> chunks{0};
    std::atomic<bool> held{false};
    bool released = false;
  };

  static State& Shared() {
    static State state;
    return state;
  }

  static void Hook() {
    State& state = Shared();
    if (++state.chunks != state.holdAt) {
      return;
    }
    std::unique_lock lock(state.mutex);
    state.held = true;
    state.changed.notify_all();
    state.changed.wait(lock, [&] { return state.released; });
  }
};

}  // namespace termsift::testing
