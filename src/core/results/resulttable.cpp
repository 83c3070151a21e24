#include "results/resulttable.h"

#include "common/numbertext.h"
#include "common/utf.h"

namespace termsift {

void ResultTable::Fill(const ResultList& list, char16_t decimalSeparator) {
  rows_ = list.Data ? *list.Data : ResultData();
  D_ = list.D;
  Subd_ = list.Subd;
  separator_ = decimalSeparator;
  filled_ = true;
}

std::size_t ResultTable::RowCount() const {
  return filled_ ? rows_.size() + 1 : 2;
}

std::u16string ResultTable::Cell(std::size_t row, int column) const {
  if (!filled_ || row >= RowCount()) return {};
  if (row == 0) {
    switch (column) {
      case 0:
        return u"Type";
      case 1:
        return u"MR (Minimal Ratio)";
      case 2:
        return u"Freq. in the ref. text (out of " + FromUtf8(FormatCount(D_)) + u" tokens)";
      case 3:
        return u"Freq. in the subtext (out of " + FromUtf8(FormatCount(Subd_)) + u" tokens)";
      case 4:
        return u"Lower confidence limit";
      case 5:
        return u"Upper confidence limit";
      default:
        return {};
    }
  }
  const ResultEntry& entry = rows_[row - 1];
  switch (column) {
    case 0:
      return entry.text;
    case 1:
      return FromUtf8(FormatReal(entry.record.LPR, separator_));
    case 2:
      return FromUtf8(FormatCount(entry.record.F));
    case 3:
      return FromUtf8(FormatCount(entry.record.FSub));
    case 4:
      return FromUtf8(FormatCount(entry.record.LCL));
    case 5:
      return FromUtf8(FormatCount(entry.record.UCL));
    default:
      return {};
  }
}

}  // namespace termsift
