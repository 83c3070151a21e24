#pragma once

#include <string>

#include "core/corpus/counts/wordtable.h"
#include "core/corpus/input/encodingname.h"
#include "core/corpus/input/filelist.h"
#include "core/corpus/input/readobserver.h"

namespace termsift {

// Told by whoever counts a list for its own sake (not for a run) when tidying left no file.
inline constexpr const char* kNothingToCountMessage = "None of the files to count exists.";
// The same when some of the names named something that is not a regular file.
inline constexpr const char* kNoRegularFileToCountMessage =
    "None of the files to count is a regular file.";

// Counts the words of every file of the tidied list into `Slovnik` with the reader of format
// `DruhVstupu` (0 to 5; any other value only tidies). Throws Error when a listed file cannot be
// read or a count would pass kMaxCount; what was counted before stays in the table. `observer`
// hears of every file before it is read. The files are read in `encoding`, a name ICU knows
// ("windows-1251"), decoded into UTF-8 before the format reads them; kAutoEncoding keeps each
// format's own rule. Throws Error("Unknown encoding \"<name>\".") before reading for a name
// ICU does not know.
// `tidiedAhead`, when given and made from this very list, is taken as the list's tidying.
//   zmer(table, files, 0, true, SilentReadObserver(), "koi8-r");
void zmer(WordTable& Slovnik, FileList& JmenavStupuAktualne, int DruhVstupu, bool caseSensitive,
          ReadObserver& observer = SilentReadObserver(),
          const std::string& encoding = std::string(kAutoEncoding),
          const TidiedList* tidiedAhead = nullptr);

}  // namespace termsift
