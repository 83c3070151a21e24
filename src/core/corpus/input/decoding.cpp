/*
 * Determines how a file's text is encoded and turns its bytes into UTF-16 code units, whole or
 * line by line. Utf8FileText and StandardFileText drop the byte-order mark, choose the encoding
 * and cut the text at its first zero; LineReader then walks the remaining bytes and decodes one
 * line at a time. CheckUtf8File makes the validity check on a file that is read in chunks.
 * Decoding does not check continuation bytes, so UTF-8 has to be validated before it.
 */
#include "core/corpus/input/decoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace termsift {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::uint64_t kLowBits = 0x0101010101010101ULL;

std::uint64_t Load8(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Non-zero when one of the eight bytes of `word` is zero; its lowest set bit is the high bit of
// the lowest zero byte.
constexpr std::uint64_t HasZeroByte(std::uint64_t word) {
  // Subtracting 1 turns a zero byte's high bit on, and ~word drops the bytes that had it on
  // already. A borrow can also mark a 0x01 byte above a zero one, so only the lowest mark is
  // exact.
  return (word - kLowBits) & ~word & kHighBits;
}

constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr std::array<char16_t, 256> BuildWindows1252Table() {
  std::array<char16_t, 256> table{};
  for (std::size_t byte = 0; byte < table.size(); ++byte) {
    // Only 0x80 to 0x9F go through the table; every other byte is its own code unit, so 0xE9 gives
    // U+00E9.
    table[byte] =
        byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : static_cast<char16_t>(byte);
  }
  return table;
}

constexpr std::array<char16_t, 256> kWindows1252 = BuildWindows1252Table();

// Bytes before the first zero byte.
std::string_view CutAtNulByte(std::string_view bytes) {
  const std::size_t nul = bytes.find('\0');
  return nul == std::string_view::npos ? bytes : bytes.substr(0, nul);
}

// Whole code units before the first zero unit; a lone last byte is dropped.
std::string_view CutAtNulUnit(std::string_view bytes) {
  // Clearing the lowest bit turns 7 bytes into 6, so bytes[i + 1] stays in range.
  const std::size_t even = bytes.size() & ~std::size_t{1};
  for (std::size_t i = 0; i < even; i += 2) {
    // Tested at whole units only: in 41 00 00 01 the two zeros belong to different units and do
    // not end the text.
    if (bytes[i] == '\0' && bytes[i + 1] == '\0') {
      return bytes.substr(0, i);
    }
  }
  return bytes.substr(0, even);
}

// Decodes UTF-8 that has already been checked; returns the number of code units written.
std::size_t DecodeUtf8Units(std::string_view bytes, char16_t* out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* const end = p + bytes.size();
  char16_t* const start = out;
  while (p < end) {
    // With no high bit set, all eight bytes are ASCII and each is one code unit; the byte order of
    // the loaded word makes no difference to this test.
    if (end - p >= 8 && (Load8(reinterpret_cast<const char*>(p)) & kHighBits) == 0) {
      for (int k = 0; k < 8; ++k) {
        *out++ = p[k];
      }
      p += 8;
      continue;
    }
    const unsigned char lead = *p;
    if (lead < 0x80) {
      *out++ = lead;
      ++p;
    } else if (lead < 0xE0 && end - p >= 2) {
      *out++ = static_cast<char16_t>(((lead & 0x1F) << 6) | (p[1] & 0x3F));
      p += 2;
    } else if (lead < 0xF0 && end - p >= 3) {
      *out++ = static_cast<char16_t>(((lead & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
      p += 3;
    } else if (end - p >= 4) {
      // A code point above U+FFFF becomes a surrogate pair: F0 9F 98 80 is 0x1F600, less 0x10000
      // is 0xF600, which gives D83D and DE00.
      const std::uint32_t code =
          ((lead & 0x07U) << 18) | ((p[1] & 0x3FU) << 12) | ((p[2] & 0x3FU) << 6) | (p[3] & 0x3FU);
      *out++ = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
      p += 4;
    } else {
      // A sequence cut off by the end of the bytes is left out, and the units written so far are
      // returned.
      break;
    }
  }
  return static_cast<std::size_t>(out - start);
}

}  // namespace

FileUtf8Check CheckUtf8File(FileChunks& chunks, std::size_t skip) {
  bool ascii = true;
  // The skip is capped at the chunk's size, as substr throws when it starts past the end.
  std::string_view bytes = chunks.bytes().substr(std::min(skip, chunks.bytes().size()));
  while (true) {
    const Utf8Prefix prefix = StrictUtf8Prefix(bytes);
    ascii = ascii && prefix.ascii;
    // An unfinished sequence is an error only at the end of the file; before that, the next chunk
    // may complete it.
    if (prefix.invalid || (chunks.atEnd() && prefix.length < bytes.size())) {
      // The skipped bytes count too: with a skip of 3 in the first chunk and 10 valid bytes after
      // it, the reported offset is 13.
      const auto before = static_cast<std::uint64_t>(bytes.data() - chunks.bytes().data());
      return {FileUtf8::kInvalid, chunks.offset() + before + prefix.length};
    }
    if (chunks.atEnd()) {
      return {ascii ? FileUtf8::kAscii : FileUtf8::kUtf8, 0};
    }
    // Keeps the bytes of a sequence split by the chunk's end, so that it is checked again together
    // with the bytes that follow.
    chunks.Next(bytes.size() - prefix.length);
    bytes = chunks.bytes();
  }
}

EncodedText Utf8FileText(std::string_view fileBytes) {
  if (fileBytes.starts_with(kUtf8ByteOrderMark)) {
    fileBytes.remove_prefix(kUtf8ByteOrderMark.size());
  }
  // The check runs before the cut, so a malformed byte behind a zero byte also leaves the text
  // empty.
  if (!IsStrictUtf8(fileBytes)) {
    return {TextEncoding::kUtf8, {}};
  }
  return {TextEncoding::kUtf8, CutAtNulByte(fileBytes)};
}

EncodedText StandardFileText(std::string_view fileBytes) {
  // A UTF-8 mark settles the encoding: malformed bytes after it give an empty text, not a fall
  // back to Windows-1252.
  if (fileBytes.starts_with(kUtf8ByteOrderMark)) {
    return Utf8FileText(fileBytes);
  }
  if (fileBytes.starts_with(kUtf16LittleEndianMark)) {
    return {TextEncoding::kUtf16LittleEndian, CutAtNulUnit(fileBytes.substr(2))};
  }
  if (fileBytes.starts_with(kUtf16BigEndianMark)) {
    return {TextEncoding::kUtf16BigEndian, CutAtNulUnit(fileBytes.substr(2))};
  }
  // Without a mark, one malformed sequence anywhere, such as a lone E9 before a space, makes the
  // whole file Windows-1252.
  return {IsStrictUtf8(fileBytes) ? TextEncoding::kUtf8 : TextEncoding::kWindows1252,
          CutAtNulByte(fileBytes)};
}

// `out` needs room for bytes.size() units, the most that can be written: one byte gives one unit
// at most, and four bytes give two.
std::size_t DecodeUtf8(std::string_view bytes, char16_t* out) {
  return DecodeUtf8Units(bytes, out);
}

void DecodeUtf8(std::string_view bytes, std::u16string& out) {
  // Sized for the upper bound first, then cut to the units really written.
  out.resize(bytes.size());
  out.resize(DecodeUtf8Units(bytes, out.data()));
}

namespace {

// The offset of the first of `kStops` in `bytes` at or after `from`; bytes.size() when none is.
// Eight bytes at a time: lines and words end at varying places, which a loop byte by byte
// mispredicts.
template <char... kStops>
std::size_t FindFirstOf(std::string_view bytes, std::size_t from) {
  std::size_t at = from;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word = Load8(bytes.data() + at);
    if constexpr (std::endian::native != std::endian::little) {
      // Puts the first byte lowest on a big-endian machine too, as the search for the lowest mark
      // expects.
      word = __builtin_bswap64(word);
    }
    // The lowest bit set marks the first stop (the first byte being the lowest one).
    const std::uint64_t found = (HasZeroByte(word ^ (kLowBits * kStops)) | ...);
    if (found != 0) {
      // The mark is the high bit of its byte, so a stop in the third byte gives 23 trailing zeros,
      // and 23 / 8 is 2.
      return at + static_cast<std::size_t>(std::countr_zero(found)) / 8;
    }
  }
  // Fewer than eight bytes are left here, and loading eight would read past the end.
  while (at < bytes.size() && ((bytes[at] != kStops) && ...)) {
    ++at;
  }
  return at;
}

}  // namespace

std::size_t FindLineEnd(std::string_view bytes, std::size_t from) {
  return FindFirstOf<'\n', '\r'>(bytes, from);
}

std::size_t FindTabOrLineEnd(std::string_view bytes, std::size_t from) {
  return FindFirstOf<'\t', '\n', '\r'>(bytes, from);
}

char16_t Windows1252Unit(unsigned char byte) {
  return kWindows1252[byte];
}

bool LineReader::Next(std::u16string& line) {
  const std::string_view bytes = text_.bytes;
  // A line end that closes the text starts no further line: "a\n" gives one line, "a\n\nb" gives
  // three, the second empty.
  if (position_ >= bytes.size()) {
    return false;
  }
  const bool wide = text_.encoding == TextEncoding::kUtf16LittleEndian ||
                    text_.encoding == TextEncoding::kUtf16BigEndian;
  const std::size_t end = wide ? FindUnitLineEnd() : FindByteLineEnd();
  const std::string_view content = bytes.substr(position_, end - position_);
  switch (text_.encoding) {
    case TextEncoding::kUtf8:
      line.resize(content.size());
      // Shrinks the line to the units decoded, which are fewer than its bytes when it holds more
      // than ASCII.
      line.resize(DecodeUtf8Units(content, line.data()));
      break;
    case TextEncoding::kWindows1252:
      line.resize(content.size());
      for (std::size_t i = 0; i < content.size(); ++i) {
        line[i] = kWindows1252[static_cast<unsigned char>(content[i])];
      }
      break;
    case TextEncoding::kUtf16LittleEndian:
    case TextEncoding::kUtf16BigEndian:
      line.resize(content.size() / 2);
      for (std::size_t i = 0; i < line.size(); ++i) {
        line[i] = UnitAt(position_ + 2 * i);
      }
      break;
  }
  position_ = end;
  // Steps over the line end, with CR LF taken as one: in "a\r\nb" the position goes from 1 to 3.
  // The last line may have none.
  if (position_ < bytes.size()) {
    const std::size_t step = wide ? 2 : 1;
    const bool cr = wide ? UnitAt(position_) == u'\r' : bytes[position_] == '\r';
    position_ += step;
    const bool crLf = cr && position_ < bytes.size() &&
                      (wide ? UnitAt(position_) == u'\n' : bytes[position_] == '\n');
    if (crLf) {
      position_ += step;
    }
  }
  return true;
}

std::size_t LineReader::FindByteLineEnd() const {
  // UTF-8 can be searched undecoded, since every byte of a multi-byte sequence is 0x80 or above.
  return FindLineEnd(text_.bytes, position_);
}

// Goes by whole units from position_, so a 0x0A byte that is half of another unit, as in U+0A05,
// does not end the line.
std::size_t LineReader::FindUnitLineEnd() const {
  std::size_t offset = position_;
  while (offset < text_.bytes.size()) {
    const char16_t unit = UnitAt(offset);
    if (unit == u'\n' || unit == u'\r') {
      break;
    }
    offset += 2;
  }
  return offset;
}

// Reads two bytes, so one more must follow `byteOffset`; the even length that CutAtNulUnit leaves
// ensures it for every unit.
char16_t LineReader::UnitAt(std::size_t byteOffset) const {
  const auto first = static_cast<unsigned char>(text_.bytes[byteOffset]);
  const auto second = static_cast<unsigned char>(text_.bytes[byteOffset + 1]);
  return text_.encoding == TextEncoding::kUtf16LittleEndian
             ? static_cast<char16_t>(first | (second << 8))
             : static_cast<char16_t>((first << 8) | second);
}

}  // namespace termsift
