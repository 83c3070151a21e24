#pragma once

#include <string>
#include <vector>

#include "core/corpus/input/readobserver.h"

namespace termsift {

// A list of file names, one per entry (UTF-8, as the user typed or chose them).
using FileList = std::vector<std::string>;

// Tidies the list in place: empty entries and names of things that are not existing files are
// removed, each reported to `observer`; ".txt" is appended to names without an extension
// before the existence test.
void TidyFileList(FileList& list, ReadObserver& observer = SilentReadObserver());

}  // namespace termsift
