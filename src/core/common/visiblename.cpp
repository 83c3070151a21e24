/*
 * Turns file names of arbitrary bytes into one line of readable UTF-8 and back, and shortens
 * values for messages. VisibleName walks the name one UTF-8 sequence at a time, escaping byte by
 * byte what is invalid or would not show, and NameFromVisible undoes this in a single pass. The
 * two must change together: an escape added on one side has to be read back on the other, and has
 * to count when deciding whether a backslash is doubled.
 */
#include "core/common/visiblename.h"

#include <cstddef>

namespace termsift {

namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// The length of the valid UTF-8 sequence at `at`, or 0 when the byte there starts none.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const auto continuation = [&](std::size_t k) {
    // The bounds test comes first, so a sequence cut off by the end of the text counts as invalid
    // instead of being read past its end.
    return at + k < text.size() && (byte(k) & 0xC0) == 0x80;
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!continuation(1) || !continuation(2)) return 0;
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;   // overlong
    if (lead == 0xED && byte(1) >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;   // overlong
    if (lead == 0xF4 && byte(1) >= 0x90) return 0;  // above U+10FFFF
    return 4;
  }
  return 0;
}

// Whether the sequence of `length` bytes at `at` is written as escapes: invalid bytes, control
// characters, and the two Unicode line and paragraph separators.
bool NeedsEscape(std::string_view text, std::size_t at, std::size_t length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (length == 0) return true;
  if (length == 1) return lead < 0x20 || lead == 0x7F;
  // U+0080 to U+009F are encoded as C2 80 to C2 9F; from C2 A0 on the characters are printable or
  // spaces and stay.
  if (length == 2) return lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
  return length == 3 && text.substr(at, 2) == "\xE2\x80" &&
         (text[at + 2] == '\xA8' || text[at + 2] == '\xA9');
}

void AppendEscape(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\t':
      out += "\\t";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    default:
      out += "\\x";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string VisibleName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  std::size_t at = 0;
  while (at < name.size()) {
    const std::size_t length = SequenceLength(name, at);
    if (NeedsEscape(name, at, length)) {
      // An invalid byte is escaped alone and decoding resumes at the next one, while a valid
      // control sequence is escaped whole: C2 85 becomes \xC2\x85.
      const std::size_t count = length == 0 ? 1 : length;
      for (std::size_t k = 0; k < count; ++k) {
        AppendEscape(out, static_cast<unsigned char>(name[at + k]));
      }
      at += count;
      continue;
    }
    if (name[at] == '\\') {
      const std::size_t next = at + 1;
      // A single backslash here would merge with what follows and read back as an escape: C:\temp
      // has to become C:\\temp, or its \t would return as a TAB. A following byte that gets
      // escaped counts too, since its output begins with a backslash. At the end of the name
      // nothing can follow, so the backslash stays single.
      const bool escapeFollows =
          next < name.size() &&
          (name[next] == '\\' || name[next] == 't' || name[next] == 'n' || name[next] == 'r' ||
           name[next] == 'x' || NeedsEscape(name, next, SequenceLength(name, next)));
      out += escapeFollows ? "\\\\" : "\\";
    } else {
      out.append(name.substr(at, length));
    }
    at += length;
  }
  return out;
}

std::string NameFromVisible(std::string_view visible) {
  std::string name;
  name.reserve(visible.size());
  for (std::size_t at = 0; at < visible.size(); ++at) {
    // NUL stands for the end of the text here, so a final backslash is copied as it is.
    const char next = at + 1 < visible.size() ? visible[at + 1] : '\0';
    if (visible[at] != '\\' || next == '\0') {
      name += visible[at];
    } else if (next == '\\') {
      name += '\\';
      ++at;
    } else if (next == 't' || next == 'n' || next == 'r') {
      name += next == 't' ? '\t' : next == 'n' ? '\n' : '\r';
      ++at;
    } else if (next == 'x' && at + 3 < visible.size() && HexValue(visible[at + 2]) >= 0 &&
               HexValue(visible[at + 3]) >= 0) {
      name += static_cast<char>(HexValue(visible[at + 2]) * 16 + HexValue(visible[at + 3]));
      at += 3;
    } else {
      name += '\\';
    }
  }
  return name;
}

std::string ElidedText(std::string_view utf8) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::string quoted;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    // Every byte but a continuation byte starts a character.
    if ((static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80) {
      quoted += utf8[at];
    } else if (characters++ == kQuotedLength) {
      // Reached at the start of character 81, so a text of exactly 80 characters comes back whole,
      // and the continuation bytes of the last one kept are already copied.
      return quoted + "\u2026";
    } else if (utf8.substr(at).starts_with(kByteOrderMark)) {
      quoted += "U+FEFF";
      // The loop's own ++at steps over the last of the three bytes. The mark counts as one
      // character although six are written for it.
      at += kByteOrderMark.size() - 1;
    } else {
      quoted += utf8[at];
    }
  }
  return quoted;
}

}  // namespace termsift
