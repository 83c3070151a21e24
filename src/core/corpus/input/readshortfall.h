#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/corpus/input/filebytes.h"
#include "core/corpus/input/readobserver.h"

namespace termsift {

// Where and why a file's text was counted only in part, or not at all.
struct ReadShortfall {
  enum class Kind {
    kNone,
    kZeroUnit,     // the text ends at a U+0000 at `offset`; what follows is not counted
    kInvalidUtf8,  // the byte at `offset` is not valid UTF-8, so nothing is counted
  };
  Kind kind = Kind::kNone;
  std::uint64_t offset = 0;  // in bytes from the start of the file
};

// Reads the text of `chunks`, after an optional UTF-8 byte-order mark whose length goes to
// `skip`, to check that it is strict UTF-8, then rewinds them; the shortfall of a file that is
// not (kInvalidUtf8), else none.
ReadShortfall CheckStrictUtf8Text(FileChunks& chunks, std::size_t& skip);

// Tells `observer` of the shortfall through FileWarning; nothing when there is none.
void ReportShortfall(ReadObserver& observer, const std::string& file,
                     const ReadShortfall& shortfall);

}  // namespace termsift
