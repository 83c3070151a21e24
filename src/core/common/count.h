#pragma once

#include <cstdint>

namespace termsift {

// A count of tokens: a word type's frequency, a token total, a confidence limit. 64 bits wide so
// that frequency lists of corpora far larger than one run reads can be taken as they are.
using Count = std::uint64_t;

// The largest count or total a run accepts; one more occurrence is refused with a message.
// 2^53 - 1: every count and total up to it is exact in a double and in a long double, so the
// statistics convert them without rounding.
inline constexpr Count kMaxCount = 9007199254740991;

}  // namespace termsift
