/*
 * Reads the count of a frequency-list line: skips leading spaces, takes one optional sign, then
 * reads hexadecimal digits after a prefix or else decimal ones. Only a count above zero is
 * returned; anything else gives nullopt.
 */
#include "corpus/listcount.h"

#include <cstdint>

namespace termsift {

namespace {

int HexDigit(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  return -1;
}

std::optional<Count> ReadHex(std::u16string_view digits, bool negative) {
  if (digits.empty()) {
    return std::nullopt;
  }
  std::uint64_t pattern = 0;
  for (const char16_t unit : digits) {
    const int digit = HexDigit(unit);
    if (digit < 0) {
      return std::nullopt;
    }
    pattern = pattern * 16 + static_cast<std::uint64_t>(digit);
    // Checked at each digit, so the 64-bit pattern cannot overflow however long the text; leading
    // zeros do no harm.
    if (pattern > 0xFFFFFFFFU) {
      return std::nullopt;
    }
  }
  // The sign negates the pattern in 32-bit arithmetic.
  const auto value = static_cast<std::int32_t>(negative ? 0U - static_cast<std::uint32_t>(pattern)
                                                        : static_cast<std::uint32_t>(pattern));
  // The pattern is read as signed: "$80000000" is negative and gives nothing, while "-$FFFFFFFF"
  // negates to 1 and counts as 1.
  return value > 0 ? std::optional<Count>(static_cast<Count>(value)) : std::nullopt;
}

std::optional<Count> ReadDecimal(std::u16string_view digits, bool negative) {
  if (digits.empty()) {
    return std::nullopt;
  }
  Count value = 0;
  for (const char16_t unit : digits) {
    if (unit < u'0' || unit > u'9') {
      return std::nullopt;
    }
    const auto digit = static_cast<Count>(unit - u'0');
    // Tests before multiplying, so that `value` never passes kMaxCount. Were the limit 25, a value
    // of 2 could take the digit 5, as 20 / 10 is 2, but not 6, as 19 / 10 is 1.
    if (value > (kMaxCount - digit) / 10) {
      return std::nullopt;
    }
    value = value * 10 + digit;
  }
  // A negative count, however large, is passed over like one that does not read.
  return negative || value == 0 ? std::nullopt : std::optional<Count>(value);
}

}  // namespace

std::optional<Count> ReadListCount(std::u16string_view text) {
  const std::size_t start = text.find_first_not_of(u' ');
  if (start == std::u16string_view::npos) {
    return std::nullopt;
  }
  text.remove_prefix(start);
  bool negative = false;
  // The search above found a character that is not a space, so front() is valid. After the sign
  // the text may be empty, which both readers refuse.
  if (text.front() == u'+' || text.front() == u'-') {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  // The sign comes before the prefix: "-0x10" is read as hexadecimal, "0x-10" is refused. A prefix
  // without digits is refused too, not tried as decimal.
  for (const std::u16string_view prefix : {u"0x", u"0X", u"$", u"x", u"X"}) {
    if (text.starts_with(prefix)) {
      return ReadHex(text.substr(prefix.size()), negative);
    }
  }
  return ReadDecimal(text, negative);
}

}  // namespace termsift
