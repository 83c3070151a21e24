#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace termsift {

// A file name (any bytes, as Linux allows) as one line of valid UTF-8 text, for the batch file
// and for messages. Valid UTF-8 without control characters stays as it is. Otherwise:
//   TAB, LF, CR            -> \t \n \r
//   other control bytes, the bytes of U+0080 to U+009F, U+2028 and U+2029, and every byte
//   that is not part of valid UTF-8                     -> \xHH (two upper-case hex digits)
//   a backslash            -> \\ only where the next output character is \, t, n, r or x;
//                             elsewhere it stays single, so C:\corpus\a.txt is unchanged.
//   VisibleName("caf\xE9\n.txt") == "caf\\xE9\\n.txt"
std::string VisibleName(std::string_view name);

// The bytes a visible name stands for: \\, \t, \n, \r and \xHH are read back, any other
// backslash is itself. The inverse of VisibleName.
std::string NameFromVisible(std::string_view visible);

// A value as a message quotes it: whole up to kQuotedLength characters, else its first
// kQuotedLength characters and "…", cut between UTF-8 sequences, so that no message grows with
// what a file holds. A byte-order mark inside it (U+FEFF, which shows as nothing) is spelled
// "U+FEFF".
inline constexpr std::size_t kQuotedLength = 80;
std::string ElidedText(std::string_view utf8);

}  // namespace termsift
