#pragma once

#include <cstddef>
#include <string_view>

namespace termsift {

// How many of `text`'s bytes are `byte`.
std::size_t CountByte(std::string_view text, char byte);

// How many line ends `text` holds, CR LF, CR and LF each being one. `lastCr` tells whether the
// text before it ended in CR, whose line end a LF first in `text` then only completes; it is set
// for the text after.
std::size_t CountLineEnds(std::string_view text, bool& lastCr);

}  // namespace termsift
