#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/count.h"

// Number text: how numbers are written and read everywhere in the program. Texts are UTF-8;
// the decimal separator is the user's regional one and may be any BMP character.
namespace termsift {

// General format, 15 significant digits, the 16th digit of the exact value rounding half up.
// Fixed notation for 0.0001 <= |x| < 1E15, otherwise 1E-5, 1.5E-7, 1E15; "0", "-", "INF", "NAN".
//   FormatReal(7.0 / 3, u'.') == "2.33333333333333"; FormatReal(2.5, u',') == "2,5"
std::string FormatReal(double value, char16_t decimalSeparator);

// Plain decimal digits, no sign, no separators.
std::string FormatCount(std::uint64_t value);

// Whether numbers written with `c` as their decimal separator read back: not a digit, a sign,
// "E" or "e", a space or a control character.
bool FitDecimalSeparator(char16_t c);

// Reads "  -12,5E3 ": spaces (U+0020 only), sign, digits, separator and digits, exponent, spaces.
// An overflowing exponent reads as an infinity of the right sign.
std::optional<long double> TryReadReal(std::string_view text, char16_t decimalSeparator);

// As TryReadReal, rounded to double; throws Error("'<text>' is not a valid floating point value").
double ReadReal(std::string_view text, char16_t decimalSeparator);

// Reads spaces, sign, decimal digits or "$"/"x"/"X"/"0x"/"0X" hex digits, into the signed 32-bit
// range; hex up to FFFFFFFF is a two's-complement bit pattern. Nothing may follow the digits.
std::optional<std::int32_t> TryReadInteger(std::string_view text);

// A count or total in a result file: plain decimal digits up to kMaxCount, as the program writes
// them, with the leading spaces and "+" that TryReadInteger allows. No sign "-" and no
// hexadecimal: a negative or hexadecimal count is no count a run writes.
std::optional<Count> TryReadCount(std::string_view text);

}  // namespace termsift
