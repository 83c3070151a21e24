#include "cli/localeseparator.h"

#include <clocale>
#include <string>

#include "core/common/utf.h"

namespace termsift::cli {

char16_t LocaleDecimalSeparator() {
  char16_t separator = u'.';
  if (std::setlocale(LC_NUMERIC, "") != nullptr) {
    const std::u16string decoded = FromUtf8(std::localeconv()->decimal_point);
    if (decoded.size() == 1) {
      separator = decoded[0];
    }
  }
  // Number text is made by the program itself; the C library must keep writing "1.5".
  std::setlocale(LC_NUMERIC, "C");
  return separator;
}

}  // namespace termsift::cli
