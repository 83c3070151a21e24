#pragma once

#include "core/results/resultlist.h"

class QLocale;

namespace termsift::gui {

// Sorts the entries by word type in the locale's linguistic order, letter case ignored; texts
// that differ only in case keep their order. Each text's collation key is made once, so the
// sort itself only compares keys. Descending gives Z to A, ties still in their order.
void SortAlphabetically(ResultData& data, const QLocale& locale, bool descending = false);

}  // namespace termsift::gui
