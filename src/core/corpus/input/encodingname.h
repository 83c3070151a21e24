#pragma once

#include <span>
#include <string>
#include <string_view>

namespace termsift {

// The encoding of a list whose files are read by each format's own rule: the byte-order mark,
// then UTF-8, and Windows-1252 for running text that is not UTF-8.
inline constexpr std::string_view kAutoEncoding = "auto";

// Whether `name` asks for each format's own rule: "auto" in any letter case.
bool IsAutoEncoding(std::string_view name);

// Throws Error("Unknown encoding \"<name>\".") unless `name` is kAutoEncoding or a name of an
// encoding that ICU's converters know ("windows-1251", "KOI8-R", "iso-8859-2", "utf-16le").
void CheckEncodingName(const std::string& name);

// The encodings offered where one is chosen from a list, kAutoEncoding first.
std::span<const std::string_view> CommonEncodings();

}  // namespace termsift
