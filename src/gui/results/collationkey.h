#pragma once

#include <unicode/ucol.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class QLocale;

namespace termsift::gui {

struct CollatorCloser {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, CollatorCloser>;

// The collator QCollator builds for the locale with letter case ignored (same locale id, same
// attributes), so its keys, and with them the order, are the ones QCollator gives. Null if the
// collation data cannot be loaded.
Collator OpenCollator(const QLocale& locale);

// Appends the collator's key of `text`, which ends in its only zero byte. A key that cannot be
// made becomes the empty key (a lone zero), which sorts first.
void AppendSortKey(const UCollator* collator, std::u16string_view text,
                   std::vector<std::uint8_t>& bytes);

}  // namespace termsift::gui
