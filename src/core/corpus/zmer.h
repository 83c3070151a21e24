#pragma once

#include <string>
#include <vector>

#include "corpus/readobserver.h"
#include "corpus/wordtable.h"

namespace termsift {

// A list of file names, one per entry (UTF-8, as the user typed or chose them).
using FileList = std::vector<std::string>;

// Tidies the list in place: empty entries and names of things that are not existing files are
// removed, each reported to `observer`; ".txt" is appended to names without an extension
// before the existence test.
void TidyFileList(FileList& list, ReadObserver& observer = SilentReadObserver());

// Counts the words of every file of the tidied list into `Slovnik` with the reader of format
// `DruhVstupu` (0 to 5; any other value only tidies). Throws Error when a listed file cannot be
// read or a count would pass kMaxCount; what was counted before stays in the table. `observer`
// hears of every file before it is read.
void zmer(WordTable& Slovnik, FileList& JmenavStupuAktualne, int DruhVstupu, bool caseSensitive,
          ReadObserver& observer = SilentReadObserver());

}  // namespace termsift
