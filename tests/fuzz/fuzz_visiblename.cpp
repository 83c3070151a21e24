// Visible file names: every name becomes one line of valid UTF-8 without control characters
// that reads back to the same bytes; word fields keep rows whole and read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/utf.h"
#include "core/common/visiblename.h"
#include "core/common/wordfield.h"
#include "core/corpus/input/decoding.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace termsift;
  using fuzz::Check;
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  const std::string visible = VisibleName(name);
  Check(IsStrictUtf8(visible), "a visible name is valid UTF-8");
  // A byte-wise look is enough in valid UTF-8: every byte of a multi-byte character is 0x80 or
  // above, so a byte below 0x20 or equal to 0x7F is a control character itself.
  for (const char c : visible) {
    const auto byte = static_cast<unsigned char>(c);
    Check(byte >= 0x20 && byte != 0x7F, "a visible name holds no control byte");
  }
  Check(NameFromVisible(visible) == name, "a visible name reads back to the same bytes");
  // Decoded whether or not the name is strict UTF-8, because the field checks further down use the
  // word for every input.
  const std::u16string word = FromUtf8(name);
  if (IsStrictUtf8(name)) {
    bool plain = true;
    for (const char16_t unit : word) {
      plain = plain && unit >= 0x20 && !(unit >= 0x7F && unit <= 0x9F) && unit != u'\\' &&
              unit != 0x2028 && unit != 0x2029;
    }
    // One way only: a name with a control character, a backslash, U+2028 or U+2029 is not required
    // to change here.
    Check(!plain || visible == name, "a plain UTF-8 name stays as it is");
  }

  const std::u16string field = WordTypeAsField(word);
  Check(field.find_first_of(u"\t\r\n") == std::u16string::npos, "a field holds no TAB or line end");
  Check(field.size() == word.size(), "a field is as long as its word");
  // U+2409, U+240A and U+240D are the visible symbols for TAB, LF and CR. A word that already
  // holds one is left out of the way back.
  if (word.find_first_of(u"\u2409\u240A\u240D") == std::u16string::npos) {
    Check(WordTypeFromField(field) == word, "a field reads back to its word");
  }
  if (word.find_first_of(u"\t\r\n") == std::u16string::npos) {
    Check(field == word, "a word without TAB or line ends stays as it is");
  }
  return 0;
}
