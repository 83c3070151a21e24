#include "core/common/wordfield.h"

#include "core/common/utf.h"

namespace termsift {

namespace {

constexpr char16_t kTabPicture = u'\u2409';
constexpr char16_t kLineFeedPicture = u'\u240A';
constexpr char16_t kCarriageReturnPicture = u'\u240D';

}  // namespace

std::u16string WordTypeAsField(std::u16string_view word) {
  std::u16string field(word);
  for (char16_t& unit : field) {
    if (unit == u'\t') {
      unit = kTabPicture;
    } else if (unit == u'\n') {
      unit = kLineFeedPicture;
    } else if (unit == u'\r') {
      unit = kCarriageReturnPicture;
    }
  }
  return field;
}

std::string WordField(std::u16string_view word) {
  return ToUtf8(WordTypeAsField(word));
}

std::u16string WordTypeFromField(std::u16string_view field) {
  std::u16string word(field);
  for (char16_t& unit : word) {
    if (unit == kTabPicture) {
      unit = u'\t';
    } else if (unit == kLineFeedPicture) {
      unit = u'\n';
    } else if (unit == kCarriageReturnPicture) {
      unit = u'\r';
    }
  }
  return word;
}

}  // namespace termsift
