#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/strictutf8.h"
#include "core/common/utf.h"
#include "core/corpus/input/filebytes.h"

namespace termsift {

// The byte-order marks of UTF-16; UTF-8's is kUtf8ByteOrderMark (core/common/utf.h).
inline constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
inline constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

enum class TextEncoding { kUtf8, kUtf16LittleEndian, kUtf16BigEndian, kWindows1252 };

// The bytes of a file's text, without byte-order mark and cut at the first U+0000, with the
// encoding they are to be decoded in. Decoding these bytes cannot fail.
struct EncodedText {
  TextEncoding encoding = TextEncoding::kUtf8;
  std::string_view bytes;
};

enum class FileUtf8 { kAscii, kUtf8, kInvalid };

struct FileUtf8Check {
  FileUtf8 kind = FileUtf8::kAscii;
  std::uint64_t firstInvalid = 0;  // the file offset of the first invalid byte when kInvalid
};

// Whether the rest of the file, after the first `skip` bytes, is strict UTF-8 (and ASCII at
// that), read through `chunks` up to its end or its first invalid byte.
FileUtf8Check CheckUtf8File(FileChunks& chunks, std::size_t skip);

// Word lists, frequency lists and Arabic text: UTF-8 after an optional byte-order mark. A file
// that is not strict UTF-8 anywhere gives an empty text.
EncodedText Utf8FileText(std::string_view fileBytes);

// Running text: the byte-order mark decides (UTF-8, UTF-16 LE, UTF-16 BE); without one, bytes
// that are strict UTF-8 throughout are UTF-8 and any others Windows-1252, which never fails. A
// lone last byte of UTF-16 text is ignored.
EncodedText StandardFileText(std::string_view fileBytes);

// The UTF-16 code unit of a Windows-1252 byte; the five bytes the code page leaves undefined
// (0x81 0x8D 0x8F 0x90 0x9D) keep their C1 code points.
char16_t Windows1252Unit(unsigned char byte);

// Decodes bytes that are strict UTF-8 into `out`, replacing what it held.
void DecodeUtf8(std::string_view bytes, std::u16string& out);
// As above, into at least bytes.size() units at `out`; returns the number written.
std::size_t DecodeUtf8(std::string_view bytes, char16_t* out);

// The offset of the first CR or LF in `bytes` at or after `from`; bytes.size() when none is.
std::size_t FindLineEnd(std::string_view bytes, std::size_t from);
// As above for the first TAB, CR or LF.
std::size_t FindTabOrLineEnd(std::string_view bytes, std::size_t from);

// Splits a text into lines and decodes them one at a time into a buffer the caller reuses.
// CR LF, CR and LF each end a line; a line end at the very end starts no empty last line.
//   LineReader lines(StandardFileText(bytes));
//   std::u16string line;
//   while (lines.Next(line)) { ... }
class LineReader {
 public:
  explicit LineReader(EncodedText text) : text_(text) {}

  // Decodes the next line, without its line end, into `line`. False when no line is left.
  bool Next(std::u16string& line);

 private:
  std::size_t FindByteLineEnd() const;
  std::size_t FindUnitLineEnd() const;
  char16_t UnitAt(std::size_t byteOffset) const;

  EncodedText text_;
  std::size_t position_ = 0;
};

}  // namespace termsift
