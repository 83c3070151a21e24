#pragma once

#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace termsift {

// Threads started for the parts of one piece of work, joined when the group goes, also when an
// error leaves early.
class ThreadGroup {
 public:
  ThreadGroup() = default;
  ThreadGroup(const ThreadGroup&) = delete;
  ThreadGroup& operator=(const ThreadGroup&) = delete;
  ~ThreadGroup();

  // Runs `work` on a thread of its own; false, and `work` not run, where no thread can be had.
  template <typename Work>
  bool Start(Work&& work) {
    try {
      threads_.emplace_back(std::forward<Work>(work));
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }

  // Waits for every thread started.
  void JoinAll();

 private:
  std::vector<std::thread> threads_;
};

// Calls work(t) for every t below `count`, each but the first on a thread of its own where one
// can be had (else on this one, after the first), and returns when all are done, throwing again
// the exception of the lowest t that threw.
//   OnThreads(2, [&](std::size_t half) { Judge(half); });
template <typename Work>
void OnThreads(std::size_t count, const Work& work) {
  if (count == 0) {
    return;
  }
  std::vector<std::exception_ptr> errors(count);
  {
    ThreadGroup threads;
    std::size_t started = 1;
    for (; started < count; ++started) {
      const bool running = threads.Start([&work, &errors, started] {
        try {
          work(started);
        } catch (...) {
          errors[started] = std::current_exception();
        }
      });
      if (!running) {
        break;
      }
    }
    try {
      work(0);
      for (std::size_t rest = started; rest < count; ++rest) {
        work(rest);
      }
    } catch (...) {
      errors[0] = std::current_exception();
    }
  }
  for (const std::exception_ptr& error : errors) {
    if (error) {
      std::rethrow_exception(error);
    }
  }
}

}  // namespace termsift
