#pragma once

#include <memory>
#include <string>

#include "core/corpus/input/bytesource.h"

namespace termsift {

// The bytes of `source`, text in `encoding` (a name ICU's converters know), as UTF-8, converted
// piece by piece with the converters' state carried from one piece to the next, so that memory
// stays that of a few buffers whatever the file's size. A byte sequence that is not valid in the
// encoding becomes U+FFFD (or U+001A, as the encoding's converter has it). Throws
// Error("Unknown encoding \"<encoding>\".") for an encoding ICU does not know.
std::unique_ptr<ByteSource> NewTranscodingSource(std::unique_ptr<ByteSource> source,
                                                 const std::string& encoding,
                                                 const std::string& name);

}  // namespace termsift
