#pragma once

#include <cstddef>
#include <string_view>

namespace termsift {

// Whether `bytes` is UTF-8 throughout: no stray or truncated sequence, no overlong form, no
// surrogate code point, nothing above U+10FFFF.
bool IsStrictUtf8(std::string_view bytes);

// How far `bytes` is strict UTF-8: the length of the longest prefix made of whole valid
// sequences; whether what follows it is invalid, rather than a sequence cut short by the end of
// `bytes`; and whether no byte above 0x7F was met (so, when all is valid, whether it is ASCII).
struct Utf8Prefix {
  std::size_t length = 0;
  bool invalid = false;
  bool ascii = true;
};
Utf8Prefix StrictUtf8Prefix(std::string_view bytes);

}  // namespace termsift
