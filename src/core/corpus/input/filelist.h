#pragma once

#include <string>
#include <vector>

#include "core/corpus/input/readobserver.h"

namespace termsift {

// A list of file names, one per entry (UTF-8, as the user typed or chose them).
using FileList = std::vector<std::string>;

// Tidies the list in place: empty entries and names of things that are not existing files are
// removed, each reported to `observer`. A name without an extension that names a regular file
// stays as it is; ".txt" is appended to one that names nothing (or a folder, when the longer
// name names something) before the existence test.
void TidyFileList(FileList& list, ReadObserver& observer = SilentReadObserver());

}  // namespace termsift
