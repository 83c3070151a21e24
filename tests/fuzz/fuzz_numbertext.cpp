// Number text: every written double reads back to a double that writes the same text and lies
// within the 15 digits of the original; counts and integer texts read consistently.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/common/error.h"
#include "core/common/numbertext.h"
#include "tests/fuzz/fuzzsupport.h"

namespace {

using namespace termsift;
using fuzz::Check;

// Runs the same value through three decimal separators. NaN and the infinities are compared as
// text and skip the way back, since the difference and tolerance below mean nothing for them.
void CheckWrittenReal(double value) {
  for (const char16_t separator : {u'.', u',', u'\u066B'}) {
    const std::string text = FormatReal(value, separator);
    if (std::isnan(value)) {
      Check(text == "NAN", "NaN is NAN");
      continue;
    }
    if (std::isinf(value)) {
      Check(text == (value < 0 ? "-INF" : "INF"), "infinities are INF");
      continue;
    }
    const double back = ReadReal(text, separator);
    Check(FormatReal(back, separator) == text, "a written double writes the same text again");
    // Rounding to 15 significant digits moves a value by at most about 5e-15 of its size, which
    // 1e-14 covers. Next to zero that product underflows to 0, so the smallest subnormal is added
    // as a fixed allowance.
    Check(std::fabs(back - value) <= std::fabs(value) * 1e-14 + DBL_TRUE_MIN,
          "a written double reads back within 15 digits");
    // Zero is exempt, so a negative zero may come back as a positive one.
    Check(std::signbit(back) == std::signbit(value) || value == 0, "the sign comes back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= sizeof(double)) {
    double value;
    // Copies the raw bits, as the input need not be aligned for a double. NaN, infinities and
    // subnormals all turn up this way.
    std::memcpy(&value, data, sizeof value);
    CheckWrittenReal(value);
  }
  if (size >= sizeof(std::uint64_t)) {
    std::uint64_t raw;
    std::memcpy(&raw, data, sizeof raw);
    // The remainder covers 0 to kMaxCount with both ends included, so the limit itself is tried
    // too.
    const Count count = raw % (kMaxCount + 1);
    Check(TryReadCount(FormatCount(count)) == count, "a written count reads back");
  }

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char16_t separator : {u'.', u','}) {
    const std::optional<long double> wide = TryReadReal(text, separator);
    try {
      const double value = ReadReal(text, separator);
      // The check goes one way: a text may read as a long double and still be refused by ReadReal,
      // which then throws.
      Check(wide.has_value(), "what reads as a double reads as a long double");
      Check(std::isfinite(value), "a read double is finite");
      CheckWrittenReal(value);
    } catch (const Error& error) {
      // what() ends at a U+0000 of the text; the message is whole up to there.
      const std::string message = "'" + std::string(text) + "' is not a valid floating point value";
      Check(message.starts_with(error.what()), "the real message quotes the text");
    }
  }
  const std::optional<std::int32_t> integer = TryReadInteger(text);
  const std::optional<Count> count = TryReadCount(text);
  if (count) {
    // The two readers need not accept the same texts, so a missing integer is allowed; where both
    // accept, the integer must not be negative.
    Check(integer == std::nullopt || *integer >= 0, "a count is never negative");
    Check(text.find_first_of("-$xX") == std::string_view::npos, "a count is decimal digits");
  }
  if (count) Check(*count <= kMaxCount, "no count passes the limit");
  return 0;
}
