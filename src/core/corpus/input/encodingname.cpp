/*
 * Checks encoding names given by a user and holds the ones offered for choice. "auto" is settled
 * here without ICU; any other name is valid exactly when ICU can open a converter for it, which is
 * closed again at once.
 */
#include "core/corpus/input/encodingname.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "core/common/error.h"

namespace termsift {

namespace {

constexpr std::array<std::string_view, 18> kCommonEncodings = {
    kAutoEncoding,  "utf-8",        "utf-16le",     "utf-16be",     "windows-1250", "windows-1251",
    "windows-1252", "windows-1253", "windows-1254", "windows-1255", "windows-1256", "windows-1257",
    "koi8-r",       "koi8-u",       "iso-8859-1",   "iso-8859-2",   "iso-8859-5",   "iso-8859-15"};

}  // namespace

bool IsAutoEncoding(std::string_view name) {
  // Lengths must agree too, so "AUTO" matches but "aut" does not. Only `name` is lowered, so
  // kAutoEncoding must stay in lower case.
  return std::equal(
      name.begin(), name.end(), kAutoEncoding.begin(), kAutoEncoding.end(),
      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

void CheckEncodingName(const std::string& name) {
  if (IsAutoEncoding(name)) {
    return;
  }
  UErrorCode status = U_ZERO_ERROR;
  // An empty name never reaches ICU: the converter stays null and the name is refused below.
  UConverter* converter = name.empty() ? nullptr : ucnv_open(name.c_str(), &status);
  if (converter == nullptr || U_FAILURE(status)) {
    throw Error("Unknown encoding \"" + name + "\".");
  }
  ucnv_close(converter);
}

std::span<const std::string_view> CommonEncodings() {
  return kCommonEncodings;
}

}  // namespace termsift
