#pragma once

#include <string>
#include <string_view>

namespace termsift {

// The error of a count that would pass 4294967295, naming the word type and the file.
[[noreturn]] void ThrowCountOverflow(std::u16string_view word, const std::string& file);

}  // namespace termsift
