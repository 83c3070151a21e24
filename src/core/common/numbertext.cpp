#include "core/common/numbertext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <system_error>

#include "core/common/error.h"
#include "core/common/utf.h"
#include "core/common/visiblename.h"

namespace termsift {

namespace {

constexpr int kSignificantDigits = 15;

std::string SeparatorUtf8(char16_t separator) {
  return ToUtf8(std::u16string_view(&separator, 1));
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The exact decimal value rounded half up to 15 significant digits, as the digit string
// "d1..d15" and the power of ten of d1.
struct RoundedDecimal {
  std::array<char, kSignificantDigits> digits;
  int exponent;
};

int ParseExponent(const char* text, const char* end) {
  int exponent = 0;
  std::from_chars(*text == '+' ? text + 1 : text, end, exponent);
  return exponent;
}

// Scientific digits of a positive finite value: "d.ddd...e±x". 780 digits after the point hold
// every double exactly; 20 decide the rounding of all but the rare near-ties, and cost far less.
template <int kPrecision>
struct Scientific {
  std::array<char, kPrecision + 16> text;
  const char* end;

  explicit Scientific(double value) {
    end = std::to_chars(text.data(), text.data() + text.size(), value,
                        std::chars_format::scientific, kPrecision)
              .ptr;
  }
  // Digit n (0-based) of the significand, skipping the point.
  char Digit(int n) const { return n == 0 ? text[0] : text[static_cast<std::size_t>(n) + 1]; }
  const char* ExponentText() const { return text.data() + kPrecision + 3; }
};

template <int kPrecision>
bool RoundsUp(const Scientific<kPrecision>& sci) {
  return sci.Digit(kSignificantDigits) >= '5';
}

RoundedDecimal RoundTo15Digits(double magnitude) {
  constexpr int kPrecision = 20;
  const Scientific<kPrecision> sci(magnitude);
  RoundedDecimal result{};
  for (int i = 0; i < kSignificantDigits; ++i) {
    result.digits[static_cast<std::size_t>(i)] = sci.Digit(i);
  }
  result.exponent = ParseExponent(sci.ExponentText(), sci.end);

  // The tail below the 15th digit, printed to 6 digits, decides round half up unless it reads
  // exactly one half: then the printed last digit may itself have been rounded up. A carry of
  // that rounding into the 15th digit gives the right result as it is.
  bool roundUp = RoundsUp(sci);
  if (sci.Digit(kSignificantDigits) == '5') {
    bool restZero = true;
    for (int i = kSignificantDigits + 1; i <= kPrecision && restZero; ++i) {
      restZero = sci.Digit(i) == '0';
    }
    if (restZero) {
      roundUp = RoundsUp(Scientific<780>(magnitude));
    }
  }
  if (roundUp) {
    int i = kSignificantDigits - 1;
    while (i >= 0 && result.digits[static_cast<std::size_t>(i)] == '9') {
      result.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      result.digits[0] = '1';
      ++result.exponent;
    } else {
      ++result.digits[static_cast<std::size_t>(i)];
    }
  }
  return result;
}

}  // namespace

std::string FormatReal(double value, char16_t decimalSeparator) {
  if (std::isnan(value)) {
    return "NAN";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-INF" : "INF";
  }
  if (value == 0) {
    return "0";
  }
  // A whole number below 10^15 (MR is most often 1) is its own rounding to 15 digits and is
  // written without a point: its digits are the integer's.
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
    std::array<char, 24> text{};
    return std::string(text.data(), std::to_chars(text.data(), text.data() + text.size(),
                                                  static_cast<std::int64_t>(value))
                                        .ptr);
  }
  const RoundedDecimal rounded = RoundTo15Digits(std::fabs(value));
  std::string_view digits(rounded.digits.data(), rounded.digits.size());
  digits = digits.substr(0, digits.find_last_not_of('0') + 1);
  const int count = static_cast<int>(digits.size());
  const int exponent = rounded.exponent;

  std::string out;
  out.reserve(32);
  if (value < 0) {
    out += '-';
  }
  if (exponent >= -4 && exponent < kSignificantDigits) {
    if (exponent < 0) {
      out += '0';
      out += SeparatorUtf8(decimalSeparator);
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    } else if (count <= exponent + 1) {
      out += digits;
      out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
      out += digits.substr(0, static_cast<std::size_t>(exponent + 1));
      out += SeparatorUtf8(decimalSeparator);
      out += digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    return out;
  }
  out += digits[0];
  if (count > 1) {
    out += SeparatorUtf8(decimalSeparator);
    out += digits.substr(1);
  }
  out += 'E';
  if (exponent < 0) {
    out += '-';
  }
  std::array<char, 8> exponentText{};
  const int magnitude = exponent < 0 ? -exponent : exponent;
  out.append(
      exponentText.data(),
      std::to_chars(exponentText.data(), exponentText.data() + exponentText.size(), magnitude).ptr);
  return out;
}

std::string FormatCount(std::uint64_t value) {
  std::array<char, 20> text{};
  return std::string(text.data(), std::to_chars(text.data(), text.data() + text.size(), value).ptr);
}

namespace {

// A real number in the reading grammar, rewritten for std::from_chars: "-12.5e3".
struct NormalisedReal {
  std::string ascii;
  bool negative = false;
  // Power of ten of the first significant digit, saturated; meaningful when that digit exists.
  std::int64_t leadExponent = 0;
};

std::optional<NormalisedReal> Normalise(std::string_view text, char16_t decimalSeparator) {
  const std::string separator = SeparatorUtf8(decimalSeparator);
  NormalisedReal result;
  std::size_t i = 0;
  const auto at = [&](char c) { return i < text.size() && text[i] == c; };
  while (at(' ')) {
    ++i;
  }
  if (at('+') || at('-')) {
    result.negative = text[i] == '-';
    if (result.negative) {
      result.ascii += '-';
    }
    ++i;
  }

  int mantissaDigits = 0;
  std::int64_t integerSignificant = 0;  // integer digits from the first non-zero one
  std::int64_t fractionZeros = 0;       // zeros after the separator before any non-zero digit
  bool seenNonZero = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    result.ascii += text[i];
    ++mantissaDigits;
    seenNonZero = seenNonZero || text[i] != '0';
    integerSignificant += seenNonZero ? 1 : 0;
  }
  if (mantissaDigits == 0) {
    result.ascii += '0';  // ".5" reads as "0.5"
  }
  if (text.substr(i, separator.size()) == separator) {
    i += separator.size();
    result.ascii += '.';
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      result.ascii += text[i];
      ++mantissaDigits;
      if (!seenNonZero && text[i] == '0') {
        ++fractionZeros;
      }
      seenNonZero = seenNonZero || text[i] != '0';
    }
    if (result.ascii.back() == '.') {
      result.ascii += '0';  // "5." reads as "5.0"
    }
  }
  if (mantissaDigits == 0) {
    return std::nullopt;
  }

  constexpr std::int64_t kSaturation = std::int64_t{1} << 40;
  std::int64_t exponent = 0;
  if (at('E') || at('e')) {
    ++i;
    result.ascii += 'e';
    bool negativeExponent = false;
    if (at('+') || at('-')) {
      negativeExponent = text[i] == '-';
      result.ascii += text[i];
      ++i;
    }
    const std::size_t firstDigit = i;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      result.ascii += text[i];
      exponent = std::min(exponent * 10 + (text[i] - '0'), kSaturation);
    }
    if (i == firstDigit) {
      return std::nullopt;
    }
    exponent = negativeExponent ? -exponent : exponent;
  }
  while (at(' ')) {
    ++i;
  }
  if (i != text.size()) {
    return std::nullopt;
  }
  result.leadExponent =
      exponent + (integerSignificant > 0 ? integerSignificant - 1 : -fractionZeros - 1);
  return result;
}

// Parses the normalised text; a value beyond the type's range becomes an infinity or zero.
template <typename Real>
Real Convert(const NormalisedReal& real) {
  Real value = 0;
  const char* begin = real.ascii.data();
  const auto [end, error] = std::from_chars(begin, begin + real.ascii.size(), value);
  if (error == std::errc::result_out_of_range) {
    value = real.leadExponent >= 0 ? std::numeric_limits<Real>::infinity() : Real{0};
    return real.negative ? -value : value;
  }
  return value;
}

}  // namespace

bool FitDecimalSeparator(char16_t c) {
  return !((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'E' || c == u'e' ||
           c == u' ' || c < 0x20 || (c >= 0x7F && c <= 0x9F));
}

std::optional<long double> TryReadReal(std::string_view text, char16_t decimalSeparator) {
  const std::optional<NormalisedReal> real = Normalise(text, decimalSeparator);
  if (!real) {
    return std::nullopt;
  }
  return Convert<long double>(*real);
}

double ReadReal(std::string_view text, char16_t decimalSeparator) {
  const std::optional<NormalisedReal> real = Normalise(text, decimalSeparator);
  if (real) {
    const double value = Convert<double>(*real);
    if (!std::isinf(value)) {
      return value;
    }
    // The largest doubles are written rounded up to 1.79769313486232E308, just past the range;
    // that text still reads back as the largest double.
    constexpr long double kLargestWritten = 1.79769313486232E308L;
    const long double wide = Convert<long double>(*real);
    if (std::fabs(wide) <= kLargestWritten) {
      return std::copysign(std::numeric_limits<double>::max(), static_cast<double>(wide));
    }
  }
  throw Error("'" + ElidedText(text) + "' is not a valid floating point value");
}

std::optional<std::int32_t> TryReadInteger(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) {
    return std::nullopt;
  }
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  std::string_view rest = text.substr(i);
  int base = 10;
  for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (rest.starts_with(prefix)) {
      rest.remove_prefix(prefix.size());
      base = 16;
      break;
    }
  }
  if (rest.empty()) {
    return std::nullopt;
  }
  // from_chars would take a sign of its own; the grammar allows only the one before any prefix.
  if (rest.front() == '-' || rest.front() == '+') {
    return std::nullopt;
  }
  std::uint64_t magnitude = 0;
  const auto [end, error] =
      std::from_chars(rest.data(), rest.data() + rest.size(), magnitude, base);
  if (error != std::errc() || end != rest.data() + rest.size()) {
    return std::nullopt;
  }
  if (base == 16) {
    if (magnitude > 0xFFFFFFFFu) {
      return std::nullopt;
    }
    // Hex is a bit pattern; the sign negates it in 32-bit arithmetic.
    const auto pattern = static_cast<std::uint32_t>(magnitude);
    return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
  }
  const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
  if (magnitude > limit) {
    return std::nullopt;
  }
  const auto signedMagnitude = static_cast<std::int64_t>(magnitude);
  return static_cast<std::int32_t>(negative ? -signedMagnitude : signedMagnitude);
}

std::optional<Count> TryReadCount(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i != std::string_view::npos && text[i] == '+') ++i;
  if (i == std::string_view::npos || i == text.size() || !IsDigit(text[i])) return std::nullopt;
  Count value = 0;
  const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > kMaxCount) {
    return std::nullopt;
  }
  return value;
}

}  // namespace termsift
