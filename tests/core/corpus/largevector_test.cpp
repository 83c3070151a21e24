#include "core/corpus/counts/largevector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace termsift {
namespace {

// AssignZeros reuses the array's memory, small or mapped, which still holds the old values: after
// it every element must read zero, whatever the sizes before and after.
TEST(LargeVectorTest, AssignZerosClearsWhatTheMemoryHeldBefore) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  struct Case {
    std::size_t before;
    std::size_t after;
  };
  const Case cases[] = {
      {0, 1000},                     // nothing before
      {1000, 4000},                  // small to small
      {1000, 3 * kMiB},              // small to mapped
      {3 * kMiB + 1, 3 * kMiB + 4},  // mapped, within its last huge page
      {3 * kMiB, 8 * kMiB},          // mapped to a larger mapping
      {8 * kMiB, 2 * kMiB},          // smaller: the memory is kept
      {2 * kMiB, 2 * kMiB},          // the same size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " -> " << c.after);
    LargeVector<std::uint32_t> values;
    values.AssignZeros(c.before);
    std::fill_n(values.data(), c.before, 0xFFFFFFFF);
    values.AssignZeros(c.after);
    ASSERT_EQ(values.size(), c.after);
    const std::uint32_t* const data = values.data();
    EXPECT_TRUE(std::all_of(data, data + c.after, [](std::uint32_t v) { return v == 0; }));
  }
}

}  // namespace
}  // namespace termsift
