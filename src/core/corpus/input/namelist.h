#pragma once

#include <string>

#include "core/corpus/input/filelist.h"

namespace termsift {

// The file names of a list file, one a line, as the lines of a file-name memo: UTF-8 (after an
// optional byte-order mark), lines ended by LF or CR LF, a line end at the very end starting no
// empty line; empty lines stay, for tidying to drop. `file` "-" reads standard input. Throws
// Error naming the file (and the line, for a line that is not UTF-8 or holds a U+0000).
//   ReadNameList("names.txt")  // "a.txt\r\nb.txt\r\n" -> {"a.txt", "b.txt"}
FileList ReadNameList(const std::string& file);

}  // namespace termsift
