/*
 * Opens an ICU collator set up for a locale and turns texts into its binary sort keys, appended to
 * a buffer the caller owns.
 */
#include "gui/results/collationkey.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <algorithm>

namespace termsift::gui {

Collator OpenCollator(const QLocale& locale) {
  // ICU locale ids use underscores: "de-AT" becomes "de_AT".
  const QByteArray id = locale.bcp47Name().toLatin1().replace('-', '_');
  UErrorCode status = U_ZERO_ERROR;
  Collator collator(ucol_open(id.constData(), &status));
  if (U_FAILURE(status)) return nullptr;
  ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
  // Secondary strength compares letters and accents but drops the tertiary level, where case
  // differs.
  ucol_setAttribute(collator.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
  ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
  ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
  // ICU calls do nothing once the status holds a failure, so one check covers all four settings.
  if (U_FAILURE(status)) return nullptr;
  return collator;
}

void AppendSortKey(const UCollator* collator, std::u16string_view text,
                   std::vector<std::uint8_t>& bytes) {
  // Room for a typical key of a short word; longer ones grow the buffer.
  constexpr std::size_t kMinRoom = 64;
  const std::size_t start = bytes.size();
  const auto length = static_cast<std::int32_t>(text.size());
  std::size_t room = std::max(kMinRoom, text.size() * 4 + 8);
  std::int32_t size = 0;
  for (;;) {
    bytes.resize(start + room);
    size = ucol_getSortKey(collator, text.data(), length, bytes.data() + start,
                           static_cast<std::int32_t>(room));
    // The returned size is what the key needs even when it didn't fit, so a second round has room:
    // 20 units start with 88 bytes.
    if (static_cast<std::size_t>(size) <= room) break;
    room = static_cast<std::size_t>(size);
  }
  if (size == 0) {
    bytes[start] = 0;
    size = 1;
  }
  bytes.resize(start + static_cast<std::size_t>(size));
}

}  // namespace termsift::gui
