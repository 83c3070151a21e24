#include "core/results/resulttable.h"

#include "core/common/numbertext.h"
#include "core/common/utf.h"

namespace termsift {

void ResultTable::Fill(const ResultList& list, char16_t decimalSeparator) {
  static const ResultData kNone;
  const ResultData& entries = list.Data ? *list.Data : kNone;
  std::size_t length = 0;
  for (const ResultEntry& entry : entries) length += entry.text.size();
  texts_.clear();
  texts_.reserve(length);
  textEnds_.clear();
  textEnds_.reserve(entries.size());
  records_.clear();
  records_.reserve(entries.size());
  for (const ResultEntry& entry : entries) {
    texts_ += entry.text;
    textEnds_.push_back(texts_.size());
    records_.push_back(entry.record);
  }
  D_ = list.D;
  Subd_ = list.Subd;
  separator_ = decimalSeparator;
  filled_ = true;
}

std::size_t ResultTable::RowCount() const {
  return filled_ ? records_.size() + 1 : 2;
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
  const std::size_t index = row - 1;
  const TDatova& record = records_[index];
  switch (column) {
    case 0: {
      const std::size_t start = index == 0 ? 0 : textEnds_[index - 1];
      return texts_.substr(start, textEnds_[index] - start);
    }
    case 1:
      return FromUtf8(FormatReal(record.LPR, separator_));
    case 2:
      return FromUtf8(FormatCount(record.F));
    case 3:
      return FromUtf8(FormatCount(record.FSub));
    case 4:
      return FromUtf8(FormatCount(record.LCL));
    case 5:
      return FromUtf8(FormatCount(record.UCL));
    default:
      return {};
  }
}

}  // namespace termsift
