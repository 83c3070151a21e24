/*
 * Checks how OnThreads spreads numbered parts over threads and how it hands back an exception. The
 * lambdas record what ran in variables of the test, read only after OnThreads has come back.
 */
#include "core/corpus/parallel/onthreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace termsift {
namespace {

TEST(OnThreadsTest, RunsEveryPartOnceTheFirstOnTheCallingThread) {
  for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
    std::vector<std::atomic<int>> runs(count);
    // Only part 0 writes this, so it needs no lock. With a count of 0 it stays unset, hence the
    // condition on the last check.
    std::thread::id first;
    OnThreads(count, [&](std::size_t part) {
      runs[part].fetch_add(1);
      if (part == 0) {
        first = std::this_thread::get_id();
      }
    });
    for (std::size_t part = 0; part < count; ++part) {
      EXPECT_EQ(runs[part].load(), 1) << count << " " << part;
    }
    if (count > 0) {
      EXPECT_EQ(first, std::this_thread::get_id()) << count;
    }
  }
}

// Every part has ended when the exception of the lowest part that threw comes back.
TEST(OnThreadsTest, ThrowsTheLowestPartsExceptionOnceAllHaveEnded) {
  for (const std::size_t thrower : {std::size_t{0}, std::size_t{2}}) {
    std::atomic<int> ended{0};
    try {
      OnThreads(4, [&](std::size_t part) {
        // Part 3 throws in both rounds, so two exceptions compete: 0 against 3, then 2 against 3.
        if (part == thrower || part == 3) {
          ended.fetch_add(1);
          throw std::runtime_error(std::to_string(part));
        }
        std::this_thread::yield();
        ended.fetch_add(1);
      });
      ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), std::to_string(thrower));
    }
    EXPECT_EQ(ended.load(), 4) << thrower;
  }
}

}  // namespace
}  // namespace termsift
