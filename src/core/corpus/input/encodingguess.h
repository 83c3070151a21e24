#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace termsift {

// How much of a file's start the encoding guess looks at.
inline constexpr std::size_t kEncodingGuessBytes = 64 * 1024;

// The least confidence (0 to 100) of ICU's charset detector in an encoding that is named. Its
// confidence in ordinary prose of the encodings it knows runs from about 25 (Arabic) through
// 40 to 50 (Russian, Czech) to 70 (Greek, Turkish), while Western text in Windows-1252 is
// taken for that, or for ISO-8859-1, at 80 and more, so that it is never named.
inline constexpr int kLikelyEncodingConfidence = 25;

// The single-byte encoding other than Windows-1252 (and its part ISO-8859-1) that ICU's charset
// detector takes `head`, the start of a file (its first kEncodingGuessBytes), to be in before
// any other, with a confidence of at least kLikelyEncodingConfidence, by its ICU name
// ("windows-1251", "KOI8-R", "ISO-8859-2"); nullopt when it takes it for none.
std::optional<std::string> LikelyOtherSingleByteEncoding(std::string_view head);

// The text of the warning for a file read as Windows-1252 that looks like `encoding`, as words
// that follow the file's name.
std::string LikelyEncodingWarning(const std::string& encoding);

}  // namespace termsift
