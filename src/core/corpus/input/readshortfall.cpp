#include "core/corpus/input/readshortfall.h"

namespace termsift {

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
