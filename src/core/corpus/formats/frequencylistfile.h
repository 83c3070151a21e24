#pragma once

#include <filesystem>
#include <ostream>

#include "core/common/textfile.h"
#include "core/corpus/counts/wordtable.h"

namespace termsift {

// Writes the table as a frequency list (word TAB count, one line per word type) in table order,
// or by count, largest first and ties in table order, with `byCount`; UTF-8 with byte-order mark
// and CR LF, as every file the program writes. Throws Error, writing nothing, when a word type
// is empty or holds a TAB, CR or LF or an unpaired surrogate, which no line of the list could
// give back; a
// file that cannot be created or written throws FileError and leaves the old file as it was.
void WriteFrequencyList(const WordTable& table, bool byCount, const std::filesystem::path& path);
// The same into a writer made before (so that its output was known to be fit before counting),
// which it commits.
void WriteFrequencyList(const WordTable& table, bool byCount, TextFileWriter& file);
// The same bytes to a stream (standard output), whose write failure throws Error.
void WriteFrequencyList(const WordTable& table, bool byCount, std::ostream& out);

}  // namespace termsift
