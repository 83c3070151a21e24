#pragma once

#include <filesystem>
#include <iosfwd>

#include "results/resultlist.h"
#include "results/resulttable.h"

namespace termsift {

// The result file: UTF-8 with byte-order mark, CR LF after every line; D, Subd, then every
// table row (the header row first) with its cells joined by TAB.
void WriteResultFile(const std::filesystem::path& path, Count D, Count Subd,
                     const ResultTable& table);
// The same bytes to a stream (the command line writes to standard output).
void WriteResultFile(std::ostream& out, Count D, Count Subd, const ResultTable& table);

// Reads a result file into `list`: sets D and Subd from lines 1 and 2 and appends one entry per
// line from line 4 on. `list.Data` must exist (the caller has emptied it). Throws Error with the
// program's messages ("Cannot open file ...", "List index out of bounds (%d)", the number
// parse messages); entries read before the error stay.
void LoadResultFile(const std::filesystem::path& path, ResultList& list, char16_t decimalSeparator);

}  // namespace termsift
