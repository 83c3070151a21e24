#include "core/common/wordfield.h"

#include "core/common/utf.h"

namespace termsift {

namespace {

constexpr char16_t kTabPicture = u'\u2409';
constexpr char16_t kLineFeedPicture = u'\u240A';
constexpr char16_t kCarriageReturnPicture = u'\u240D';

// The control picture that stands for `unit` in a field, or 0 when it stands for itself.
char16_t PictureOf(char16_t unit) {
  switch (unit) {
    case u'\t':
      return kTabPicture;
    case u'\n':
      return kLineFeedPicture;
    case u'\r':
      return kCarriageReturnPicture;
    default:
      return 0;
  }
}

}  // namespace

std::u16string WordTypeAsField(std::u16string_view word) {
  std::u16string field(word);
  for (char16_t& unit : field) {
    if (const char16_t picture = PictureOf(unit); picture != 0) {
      unit = picture;
    }
  }
  return field;
}

std::string WordField(std::u16string_view word) {
  std::string field;
  AppendWordField(field, word);
  return field;
}

void AppendWordField(std::string& out, std::u16string_view word) {
  // No control character belongs to a surrogate pair, so the pieces between them convert alone.
  std::size_t start = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (const char16_t picture = PictureOf(word[i]); picture != 0) {
      AppendUtf8(out, word.substr(start, i - start));
      AppendUtf8(out, std::u16string_view(&picture, 1));
      start = i + 1;
    }
  }
  AppendUtf8(out, word.substr(start));
}

std::u16string WordTypeFromField(std::u16string field) {
  for (char16_t& unit : field) {
    if (unit == kTabPicture) {
      unit = u'\t';
    } else if (unit == kLineFeedPicture) {
      unit = u'\n';
    } else if (unit == kCarriageReturnPicture) {
      unit = u'\r';
    }
  }
  return field;
}

}  // namespace termsift
