/*
 * Joining skips threads already joined, so JoinAll may run before the destructor does.
 */
#include "core/corpus/parallel/onthreads.h"

namespace termsift {

ThreadGroup::~ThreadGroup() {
  JoinAll();
}

void ThreadGroup::JoinAll() {
  for (std::thread& thread : threads_) {
    if (thread.joinable()) {
      thread.join();
    }
  }
}

}  // namespace termsift
