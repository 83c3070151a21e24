#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace termsift {

// What ends every line of the program's files.
inline constexpr std::string_view kLineEnd = "\r\n";
// What separates the fields of a row.
inline constexpr char kFieldSeparator = '\t';

// Appends one row to `text`: the fields as given, joined by `separator`, then `lineEnd` (empty
// where the writer ends the line itself). Every row of every file and of copied text is formed
// here; a field that holds a word type comes from WordField (core/common/wordfield.h), so that the
// word cannot break the row. `Fields` is any range of strings or string views of the text's
// character type.
//   std::string row;
//   AppendRow(row, {WordField(u"a\tb"), "3"});   // row == "a\u2409b\t3\r\n", in UTF-8
template <class Char, class Fields>
void AppendRow(std::basic_string<Char>& text, const Fields& fields, Char separator,
               std::basic_string_view<Char> lineEnd) {
  bool first = true;
  for (const auto& field : fields) {
    if (!first) text += separator;
    first = false;
    text += field;
  }
  text += lineEnd;
}

// A UTF-8 row of the program's files: TAB between the fields, CR LF after them.
inline void AppendRow(std::string& text, std::initializer_list<std::string_view> fields,
                      std::string_view lineEnd = kLineEnd) {
  AppendRow(text, fields, kFieldSeparator, lineEnd);
}

}  // namespace termsift
