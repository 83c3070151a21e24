// The confidence-level text: the tail probability always lies in [0, 0.5], and a message comes
// exactly when the text is not a level from 0 to 100 (and then the level is 95).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/numbertext.h"
#include "core/run/confidencelevel.h"
#include "tests/fuzz/fuzzsupport.h"

namespace {

using namespace termsift;
using fuzz::Check;

class CountingHost : public RunHost {
 public:
  void ShowMessage(std::string_view) override { ++messages; }
  void ShowResults() override {}
  std::filesystem::path BatchOutputDirectory() const override { return {}; }
  int messages = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char16_t separator = (data[0] & 1) != 0 ? u',' : u'.';
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  CountingHost host;
  const long double q = ReadTailProbability(text, separator, host);
  Check(q >= 0.0L && q <= 0.5L, "q lies in [0, 0.5]");
  const std::optional<long double> level = TryReadReal(text, separator);
  const bool valid = level && *level >= 0.0L && *level <= 100.0L;
  Check(host.messages == (valid ? 0 : 1), "one message exactly for an unusable level");
  Check(valid ? q == (100.0L - *level) / 200.0L : q == 0.025L, "q follows the level or 95");
  return 0;
}
