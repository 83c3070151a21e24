#include "core/common/lineends.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace termsift {
namespace {

// Lengths on both sides of a 16-byte step and of a block of 255 steps, whose one-byte tallies a
// text of nothing but the byte sought fills to the brim.
TEST(LineEndsTest, CountByteMatchesAPlainCountAtEveryBoundary) {
  std::mt19937 random(7);
  for (const std::size_t size : {0, 1, 15, 16, 17, 255 * 16 - 1, 255 * 16, 255 * 16 + 1, 10007}) {
    SCOPED_TRACE(size);
    std::string mixed(size, '\0');
    for (char& byte : mixed) byte = "ab\n\r\xFF"[random() % 5];
    EXPECT_EQ(CountByte(mixed, '\n'), static_cast<std::size_t>(std::ranges::count(mixed, '\n')));
    EXPECT_EQ(CountByte(std::string(size, '\n'), '\n'), size);
    EXPECT_EQ(CountByte(std::string(size, '\xFF'), '\xFF'), size);
  }
}

// A text cut anywhere into two pieces has as many line ends as it has whole.
TEST(LineEndsTest, CountsEachLineEndOnceWherePiecesSplitIt) {
  const std::string_view text = "a\r\nb\rc\nd\r\r\n\n\re\r";  // 8 line ends
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    SCOPED_TRACE(cut);
    bool lastCr = false;
    std::size_t ends = CountLineEnds(text.substr(0, cut), lastCr);
    ends += CountLineEnds(text.substr(cut), lastCr);
    EXPECT_EQ(ends, 8U);
    EXPECT_TRUE(lastCr);
  }
}

}  // namespace
}  // namespace termsift
