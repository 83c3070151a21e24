#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace termsift {

// The longest word or line, in UTF-16 code units, that a reader takes and a result file may hold; a
// longer one is an error. It bounds the memory a reader needs whatever a file holds.
inline constexpr std::size_t kMaxWordLength = std::size_t{1} << 20;

// A word type as a field of a TAB-separated line that the program writes (result file, batch
// file): TAB, LF and CR, which would break the row, become their visible control pictures
// U+2409, U+240A and U+240D. Every other word type stays as it is.
//   WordTypeAsField(u"a\tb") == u"a\u2409b"
std::u16string WordTypeAsField(std::u16string_view word);
// The same field in UTF-8, as the program's files hold it.
std::string WordField(std::u16string_view word);
// WordField(word) appended to `out`.
void AppendWordField(std::string& out, std::u16string_view word);

// The word type a field stands for: the inverse of WordTypeAsField. A word type that itself
// held one of the three control pictures reads back with the control character instead. The
// field is taken by value and turned into its word in place, so a decoded field is not copied.
std::u16string WordTypeFromField(std::u16string field);

}  // namespace termsift
