#pragma once

#include <string>
#include <string_view>

namespace termsift {

// UTF-8's byte-order mark: every file the program writes starts with it, and readers skip it.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Lenient conversions for names, messages and output lines. Invalid input becomes U+FFFD;
// the strict decoding of corpus files lives in corpus/decoding.h.
std::string ToUtf8(std::u16string_view text);
// ToUtf8(text) appended to `out`, so that a writer can reuse one buffer for many texts.
void AppendUtf8(std::string& out, std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

}  // namespace termsift
