#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "core/corpus/input/readobserver.h"

namespace termsift {

// The one-line texts that tell what reading passed over, with file names made visible:
//   Passed over "typo.tx": no such file
//   Passed over 3 lines without a valid count in "list.txt" (lines 1, 2, 4)
//   "a.txt": <the text of a file warning>
std::string EntryPassedOverText(const std::string& entry, PassOverReason reason);
std::string LinesPassedOverText(const std::string& file, std::size_t count,
                                std::span<const std::size_t> firstLines);
std::string FileWarningText(const std::string& file, const std::string& text);

}  // namespace termsift
