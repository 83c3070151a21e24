// Decoding: byte-order marks, strict UTF-8, UTF-16 in both byte orders, Windows-1252, and the
// splitting into lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/utf.h"
#include "core/corpus/input/decoding.h"
#include "tests/fuzz/fuzzsupport.h"

namespace {

using namespace termsift;
using fuzz::Check;

// Drains a LineReader into a vector. The same buffer goes into each Next call, so a line is copied
// out before the following call fills the buffer again.
std::vector<std::u16string> Lines(EncodedText text) {
  LineReader reader(text);
  std::vector<std::u16string> lines;
  std::u16string line;
  while (reader.Next(line)) lines.push_back(line);
  return lines;
}

// The byte lines of UTF-8 or single-byte text: CR LF, CR and LF end a line.
std::vector<std::string_view> ByteLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // For "a\r\n\nb" this gives "a", "" and "b". A line end that closes the text opens no further
  // line: "a\n" gives one line, and an empty text gives none.
  while (start < bytes.size()) {
    const std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    // The test of `end + 1` against the size comes before the lookup, so a CR as the last byte is
    // not followed by a read past the end.
    start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

void CheckLines(const std::vector<std::u16string>& lines) {
  for (const std::u16string& line : lines) {
    Check(line.find_first_of(u"\r\n") == std::u16string::npos, "no line holds a line end");
    Check(line.find(u'\0') == std::u16string::npos, "no line holds U+0000");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const EncodedText utf8 = Utf8FileText(bytes);
  Check(utf8.encoding == TextEncoding::kUtf8, "word lists are UTF-8");
  Check(utf8.bytes.find('\0') == std::string_view::npos, "the text ends before U+0000");
  Check(IsStrictUtf8(utf8.bytes), "only strict UTF-8 is handed on");
  const std::vector<std::u16string> utf8Lines = Lines(utf8);
  CheckLines(utf8Lines);
  const std::vector<std::string_view> byteLines = ByteLines(utf8.bytes);
  // Has to hold before the loop, which walks byteLines and uses the same index on utf8Lines; Check
  // aborts, so the loop never starts on unequal lists.
  Check(utf8Lines.size() == byteLines.size(), "one decoded line per byte line");
  for (std::size_t i = 0; i < byteLines.size(); ++i) {
    // Encoding each decoded line again and comparing bytes finds a lost or replaced character as
    // well as a line cut at the wrong place.
    Check(ToUtf8(utf8Lines[i]) == byteLines[i], "strict UTF-8 decodes without loss");
  }

  const EncodedText standard = StandardFileText(bytes);
  Check(standard.bytes.size() <= bytes.size(), "the text lies within the file");
  const std::vector<std::u16string> standardLines = Lines(standard);
  CheckLines(standardLines);
  if (standard.encoding == TextEncoding::kWindows1252) {
    const std::vector<std::string_view> single = ByteLines(standard.bytes);
    Check(single.size() == standardLines.size(), "one line per byte line");
    for (std::size_t i = 0; i < single.size(); ++i) {
      Check(single[i].size() == standardLines[i].size(), "one code unit per byte");
      for (std::size_t k = 0; k < single[i].size(); ++k) {
        // Where char is signed, a byte from 0x80 up would be negative; the cast brings it into 0
        // to 255 before the lookup.
        Check(standardLines[i][k] == Windows1252Unit(static_cast<unsigned char>(single[i][k])),
              "every byte is its code page unit");
      }
    }
  } else if (standard.encoding == TextEncoding::kUtf8) {
    Check(IsStrictUtf8(standard.bytes), "UTF-8 running text is strict");
  } else {
    // An upper limit, not an equality: line ends take bytes but are not in the lines, and an odd
    // last byte makes no unit. Seven bytes allow at most 7 / 2 = 3 units.
    std::size_t units = 0;
    for (const std::u16string& line : standardLines) units += line.size();
    Check(units <= standard.bytes.size() / 2, "UTF-16 gives at most one unit per two bytes");
  }
  return 0;
}
