/*
 * Turns the text of a list count into a positive number, or nullopt. ReadListCount strips spaces
 * and one sign, then lets the prefix choose between ReadHex and ReadDecimal, which get the
 * remaining digits and the sign. Both refuse an empty digit string, so a lone sign or prefix gives
 * nullopt.
 */
#include "core/corpus/formats/listcount.h"

#include <cstdint>

namespace termsift {

namespace {

int HexDigit(char byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return -1;
}

std::optional<Count> ReadHex(std::string_view digits, bool negative) {
  if (digits.empty()) {
    return std::nullopt;
  }
  std::uint64_t pattern = 0;
  for (const char byte : digits) {
    const int digit = HexDigit(byte);
    if (digit < 0) {
      return std::nullopt;
    }
    pattern = pattern * 16 + static_cast<std::uint64_t>(digit);
    // Checking after each digit keeps the 64-bit pattern from overflowing, however many leading
    // zeros there are.
    if (pattern > 0xFFFFFFFFU) {
      return std::nullopt;
    }
  }
  // The sign negates the pattern in 32-bit arithmetic.
  const auto value = static_cast<std::int32_t>(negative ? 0U - static_cast<std::uint32_t>(pattern)
                                                        : static_cast<std::uint32_t>(pattern));
  // "-$FFFFFFFF" gives 1, as 0 - 0xFFFFFFFF wraps to 1; "-$80000000" stays negative and is
  // refused.
  return value > 0 ? std::optional<Count>(static_cast<Count>(value)) : std::nullopt;
}

std::optional<Count> ReadDecimal(std::string_view digits, bool negative) {
  if (digits.empty()) {
    return std::nullopt;
  }
  Count value = 0;
  for (const char byte : digits) {
    if (byte < '0' || byte > '9') {
      return std::nullopt;
    }
    const auto digit = static_cast<Count>(byte - '0');
    // True exactly when value * 10 + digit would exceed kMaxCount, tested before multiplying.
    if (value > (kMaxCount - digit) / 10) {
      return std::nullopt;
    }
    value = value * 10 + digit;
  }
  // A negative count, however large, is passed over like one that does not read.
  return negative || value == 0 ? std::nullopt : std::optional<Count>(value);
}

}  // namespace

std::optional<Count> ReadListCount(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    return std::nullopt;
  }
  text.remove_prefix(start);
  bool negative = false;
  // At least one character is left here, so front() is valid; after the sign there may be none.
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (text.starts_with(prefix)) {
      return ReadHex(text.substr(prefix.size()), negative);
    }
  }
  return ReadDecimal(text, negative);
}

}  // namespace termsift
