#pragma once

#include <string>
#include <string_view>

#include "core/common/count.h"

namespace termsift {

// The error of a count that would pass kMaxCount, naming the word type and the file.
[[noreturn]] void ThrowCountOverflow(std::u16string_view word, const std::string& file);

}  // namespace termsift
