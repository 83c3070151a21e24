/*
 * Checks a whole file as strict UTF-8 before it is counted, and turns a shortfall into the warning
 * its observer hears.
 */
#include "core/corpus/input/readshortfall.h"

#include "core/common/utf.h"
#include "core/corpus/input/decoding.h"

namespace termsift {

ReadShortfall CheckStrictUtf8Text(FileChunks& chunks, std::size_t& skip) {
  // `chunks` must stand at the start of the file, as the mark is looked for in the bytes it holds
  // now; with a mark `skip` becomes 3.
  skip = chunks.bytes().starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
  const FileUtf8Check utf8 = CheckUtf8File(chunks, skip);
  if (utf8.kind == FileUtf8::kInvalid) {
    return {ReadShortfall::Kind::kInvalidUtf8, utf8.firstInvalid};
  }
  // The check has read through the chunks, so counting must start over; an invalid file returns
  // above without the rewind.
  chunks.Rewind();
  return {};
}

void ReportShortfall(ReadObserver& observer, const std::string& file,
                     const ReadShortfall& shortfall) {
  const std::string offset = std::to_string(shortfall.offset);
  switch (shortfall.kind) {
    case ReadShortfall::Kind::kNone:
      return;
    case ReadShortfall::Kind::kZeroUnit:
      observer.FileWarning(
          file, "counted only up to byte " + offset + ", where a U+0000 character ends the text");
      return;
    case ReadShortfall::Kind::kInvalidUtf8:
      observer.FileWarning(file, "not counted: the byte at " + offset + " is not valid UTF-8");
      return;
  }
}

}  // namespace termsift
