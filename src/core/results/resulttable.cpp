/*
 * Builds a table's cells from a copy of the chosen entries. Both Fill overloads let ShownRows pick
 * positions, and Take copies the entries found there with the list's totals and settings, so the
 * reading methods no longer need the list. Row 0 is the header, and data row r sits at index r -
 * 1. AppendCell and AppendCellUtf8 lean on each other: the UTF-8 one makes the numbers, the UTF-16
 * one the header texts.
 */
#include "core/results/resulttable.h"

#include <algorithm>
#include <string_view>

#include "core/common/numbertext.h"
#include "core/common/utf.h"

namespace termsift {

namespace {

// The limits name the correction they were computed under; without one they read as always.
std::u16string LimitHeader(std::u16string_view name, const ResultSettings& settings) {
  std::u16string header(name);
  if (settings.correction != Correction::kNone) {
    header += u" (" + FromUtf8(CorrectionTitle(settings.correction)) + u", m = " +
              FromUtf8(FormatCount(settings.testedTypes)) + u")";
  }
  return header;
}

// Number texts are ASCII but for a decimal separator beyond it; the ASCII ones need no decoding.
void AppendNumberText(std::u16string& out, std::string_view text) {
  // Where char is signed, bytes from 0x80 up are negative, so a single one sends the whole text
  // through the decoder. ASCII bytes have the same values in UTF-16 and are just widened.
  if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0; })) {
    out.append(text.begin(), text.end());
  } else {
    out += FromUtf8(text);
  }
}

// What a table shows of an absent list.
const ResultData& NoEntries() {
  // Static, because callers hold the reference after this call returns.
  static const ResultData kNone;
  return kNone;
}

}  // namespace

// With D = 1000 and Subd = 200 the reference total is 800; with D = 100 it is 0, not a difference
// below zero.
KeynessCounts CountsOf(const TDatova& record, Count D, Count Subd) {
  // The reference table holds the text to explore, so the reference without it has D - Subd.
  return KeynessCounts{record.FSub, record.F, Subd, D >= Subd ? D - Subd : 0};
}

MeasureInput MeasureInputOf(std::u16string_view word, const TDatova& record, Count D, Count Subd,
                            const DispersionTable* dispersion) {
  MeasureInput in{CountsOf(record, D, Subd), {}, kNotCounted, kNotCounted};
  if (dispersion) {
    in.dispersion = dispersion->Of(word);
    in.filesText = dispersion->FilesText();
    in.filesReference = dispersion->FilesReference();
  }
  return in;
}

void ResultTable::Fill(const ResultList& list, char16_t decimalSeparator, const TableView& view) {
  const ResultData& entries = list.Data ? *list.Data : NoEntries();
  // The vector from ShownRows lives until this statement ends, so Take may read it through a span
  // but must not keep the span.
  Take(list, ShownRows(entries, view.filter), decimalSeparator, view);
}

void ResultTable::Fill(const ResultList& list, char16_t decimalSeparator, const TableView& view,
                       std::span<const std::uint32_t> order) {
  const ResultData& entries = list.Data ? *list.Data : NoEntries();
  Take(list, ShownRows(entries, view.filter, order), decimalSeparator, view);
}

void ResultTable::Take(const ResultList& list, std::span<const std::uint32_t> shown,
                       char16_t decimalSeparator, const TableView& view) {
  const ResultData& entries = list.Data ? *list.Data : NoEntries();
  // The lengths are summed first so that texts_ needs at most one allocation.
  std::size_t length = 0;
  for (const std::uint32_t i : shown) length += entries[i].text.size();
  texts_.clear();
  texts_.reserve(length);
  textEnds_.clear();
  textEnds_.reserve(shown.size());
  records_.clear();
  records_.reserve(shown.size());
  for (const std::uint32_t i : shown) {
    texts_ += entries[i].text;
    textEnds_.push_back(texts_.size());
    records_.push_back(entries[i].record);
  }
  // Only pointers are copied, so the measure columns must outlive their use by this table.
  measures_ = view.measures;
  D_ = list.D;
  Subd_ = list.Subd;
  settings_ = list.settings;
  dispersion_ = list.dispersion;
  separator_ = decimalSeparator;
  filled_ = true;
}

std::size_t ResultTable::RowCount() const {
  return filled_ ? records_.size() + 1 : 2;
}

// Entries "ab" and "c" are stored as "abc" with ends 2 and 3, so row 2 has index 1 and takes one
// unit from position 2. Row 0 must not be asked for, since row - 1 would wrap around. The view
// points into texts_ and is invalid after the next Fill.
std::u16string_view ResultTable::Word(std::size_t row) const {
  const std::size_t index = row - 1;
  const std::size_t start = index == 0 ? 0 : textEnds_[index - 1];
  return std::u16string_view(texts_).substr(start, textEnds_[index] - start);
}

// Column 6 is measures_[0]. Nothing is checked here, so the caller must pass a data row and a
// measure column that exist.
double ResultTable::MeasureValue(std::size_t row, int column) const {
  const MeasureColumn& measure = *measures_[static_cast<std::size_t>(column - kColumnCount)];
  return measure.value(MeasureInputOf(Word(row), Record(row), D_, Subd_, dispersion_.get()),
                       settings_.measures);
}

std::u16string ResultTable::Header(int column) const {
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
      return LimitHeader(u"Lower confidence limit", settings_);
    case 5:
      return LimitHeader(u"Upper confidence limit", settings_);
    default:
      return FromUtf8(MeasureHeader(*measures_[static_cast<std::size_t>(column - kColumnCount)],
                                    settings_.measures, separator_));
  }
}

std::u16string ResultTable::Cell(std::size_t row, int column) const {
  std::u16string text;
  AppendCell(text, row, column);
  return text;
}

void ResultTable::AppendCell(std::u16string& out, std::size_t row, int column) const {
  if (!filled_ || row >= RowCount() || column < 0 || column >= ColumnCount()) return;
  if (row == 0) {
    out += Header(column);
  } else if (column == 0) {
    out += Word(row);
  } else {
    std::string number;
    AppendCellUtf8(number, row, column);
    AppendNumberText(out, number);
  }
}

void ResultTable::AppendCellUtf8(std::string& out, std::size_t row, int column) const {
  // Cell goes through AppendCell, which writes the header and leaves blank or outside cells empty.
  // The two cannot call each other forever, because AppendCell comes here only for number cells of
  // existing data rows, which skip this branch.
  if (!filled_ || row == 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) {
    AppendUtf8(out, Cell(row, column));
    return;
  }
  const TDatova& record = Record(row);
  switch (column) {
    case 0:
      AppendUtf8(out, Word(row));
      return;
    case 1:
      out += FormatReal(record.LPR, separator_);
      return;
    case 2:
      out += FormatCount(record.F);
      return;
    case 3:
      out += FormatCount(record.FSub);
      return;
    case 4:
      out += FormatCount(record.LCL);
      return;
    case 5:
      out += FormatCount(record.UCL);
      return;
    default:
      out += MeasureText(*measures_[static_cast<std::size_t>(column - kColumnCount)],
                         MeasureValue(row, column), separator_);
  }
}

}  // namespace termsift
