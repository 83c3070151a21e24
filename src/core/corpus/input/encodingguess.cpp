/*
 * Guesses from the start of a file whether its bytes are in a single-byte encoding other than
 * Windows-1252, and words the warning about it. ICU's detector gives its best match, which is then
 * sifted by confidence, by name and by the width of its characters. A failure in ICU counts as no
 * guess.
 */
#include "core/corpus/input/encodingguess.h"

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include <memory>

namespace termsift {

namespace {

struct DetectorClose {
  void operator()(UCharsetDetector* detector) const { ucsdet_close(detector); }
};

// Whether ICU's converter of `encoding` takes one byte for every character.
bool IsSingleByte(const char* encoding) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(encoding, &status);
  // UTF-8, whose maximum is 3 bytes, gives false, as does a name ICU cannot open.
  const bool single =
      converter != nullptr && U_SUCCESS(status) && ucnv_getMaxCharSize(converter) == 1;
  ucnv_close(converter);
  return single;
}

// Whether the two names are the same encoding to ICU.
bool SameEncoding(const char* a, const char* b) {
  return ucnv_compareNames(a, b) == 0;
}

}  // namespace

std::optional<std::string> LikelyOtherSingleByteEncoding(std::string_view head) {
  head = head.substr(0, kEncodingGuessBytes);
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UCharsetDetector, DetectorClose> detector(ucsdet_open(&status));
  if (U_FAILURE(status)) {
    return std::nullopt;
  }
  // The detector keeps a pointer to these bytes, so they must outlive the detection; the cut to
  // 65536 bytes makes the cast lossless.
  ucsdet_setText(detector.get(), head.data(), static_cast<int32_t>(head.size()), &status);
  const UCharsetMatch* match = ucsdet_detect(detector.get(), &status);
  if (U_FAILURE(status) || match == nullptr ||
      ucsdet_getConfidence(match, &status) < kLikelyEncodingConfidence) {
    return std::nullopt;
  }
  const char* name = ucsdet_getName(match, &status);
  if (U_FAILURE(status) || name == nullptr || SameEncoding(name, "windows-1252") ||
      SameEncoding(name, "ISO-8859-1") || !IsSingleByte(name)) {
    return std::nullopt;
  }
  // Copied, since the match owns the name and goes with the detector on return.
  return std::string(name);
}

std::string LikelyEncodingWarning(const std::string& encoding) {
  return "read as Windows-1252, but it looks like " + encoding +
         " text; choose that encoding for its list to read it so";
}

}  // namespace termsift
