#pragma once

#include <optional>
#include <string_view>

#include "core/common/count.h"

namespace termsift {

// The count of a frequency-list line: the text after its first TAB. Leading spaces, at most one
// sign, then decimal digits (up to kMaxCount) or a hexadecimal bit pattern of 32 bits after "$",
// "x", "X", "0x" or "0X" (80000000 to FFFFFFFF are negative); nothing after the digits. Empty
// unless the text reads and the count is positive. The text is UTF-8: a byte above 0x7F, like
// any character the grammar lacks, makes it unreadable.
std::optional<Count> ReadListCount(std::string_view text);

}  // namespace termsift
