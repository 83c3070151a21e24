#include "core/common/lineends.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace termsift {

std::size_t CountByte(std::string_view text, char byte) {
  // Sixteen one-byte tallies, each of every sixteenth byte, count a block of up to 255 * 16
  // bytes before they are added up: the compiler makes this a few vector instructions per 16
  // bytes, where a plain count widens every byte's result to 64 bits.
  constexpr std::size_t kLanes = 16;
  constexpr std::size_t kBlock = 255 * kLanes;
  std::size_t total = 0;
  std::size_t at = 0;
  while (text.size() - at >= kLanes) {
    const std::size_t end = at + std::min(kBlock, (text.size() - at) / kLanes * kLanes);
    std::array<std::uint8_t, kLanes> tallies{};
    for (; at < end; at += kLanes) {
      for (std::size_t lane = 0; lane < kLanes; ++lane) {
        tallies[lane] =
            static_cast<std::uint8_t>(tallies[lane] + (text[at + lane] == byte ? 1 : 0));
      }
    }
    for (const std::uint8_t tally : tallies) {
      total += tally;
    }
  }
  for (; at < text.size(); ++at) {
    total += text[at] == byte ? 1 : 0;
  }
  return total;
}

std::size_t CountLineEnds(std::string_view text, bool& lastCr) {
  if (text.empty()) {
    return 0;
  }
  std::size_t ends = CountByte(text, '\n');
  std::size_t pairs = lastCr && text.front() == '\n' ? 1 : 0;
  // CRs are rare: only a text that has them pays for pairing them.
  for (std::size_t cr = text.find('\r'); cr != std::string_view::npos;
       cr = text.find('\r', cr + 1)) {
    ++ends;
    pairs += cr + 1 < text.size() && text[cr + 1] == '\n' ? 1 : 0;
  }
  lastCr = text.back() == '\r';
  return ends - pairs;
}

}  // namespace termsift
