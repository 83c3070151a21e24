/*
 * Reads all bytes of a list from standard input or a file, drops a leading byte-order mark, then
 * cuts the text into lines and checks each before adding it to the result.
 */
#include "core/corpus/input/namelist.h"

#include <unistd.h>

#include <array>
#include <string_view>

#include "core/common/error.h"
#include "core/common/inputfile.h"
#include "core/common/strictutf8.h"
#include "core/common/utf.h"
#include "core/corpus/input/bytesource.h"

namespace termsift {

namespace {

std::string ReadStandardInput() {
  const std::string name(kStandardInputName);
  std::string bytes;
  std::array<char, 65536> block;
  while (const std::size_t count = ReadSome(STDIN_FILENO, block.data(), block.size(), name)) {
    bytes.append(block.data(), count);
  }
  return bytes;
}

[[noreturn]] void ThrowBadLine(const std::string& file, std::size_t line, const char* what) {
  throw Error("Cannot read the list of files \"" + file + "\". Line " + std::to_string(line) + " " +
              what + ".");
}

}  // namespace

FileList ReadNameList(const std::string& file) {
  const std::string bytes = IsStandardInput(file) ? ReadStandardInput() : ReadFileBytes(file);
  std::string_view text = bytes;
  if (text.starts_with(kUtf8ByteOrderMark)) {
    text.remove_prefix(kUtf8ByteOrderMark.size());
  }
  FileList names;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a further LF the rest of the text is the last line; `end + 1` would wrap to 0 there
    // and the loop would not end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // A CR is dropped only before an LF: a last line "b.txt\r" with no LF keeps its CR as part of
    // the name.
    if (line.ends_with('\r') && end != std::string_view::npos) {
      line.remove_suffix(1);
    }
    // Earlier lines, empty ones too, are all in `names`, so its size plus one is this line's
    // 1-based number.
    if (!IsStrictUtf8(line)) {
      ThrowBadLine(file, names.size() + 1, "is not valid UTF-8");
    }
    if (line.find('\0') != std::string_view::npos) {
      ThrowBadLine(file, names.size() + 1, "holds a U+0000 character");
    }
    names.emplace_back(line);
  }
  return names;
}

}  // namespace termsift
