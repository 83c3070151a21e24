#pragma once

#include <QString>

class QAbstractItemModel;
class QItemSelection;

namespace termsift::gui {

// The selected cells as tab-separated text, ready to paste into a spreadsheet: one line per row
// with a selected cell, rows and columns in the table's order, each cell's display text. A
// column selected in another row but not in this one gives an empty field, so columns line up.
// TAB, LF and CR in a cell become their control pictures, as in the result file; a cell that
// starts with a quotation mark is put in quotation marks, inner ones doubled.
// With `withHeader`, a first line holds the header texts of the columns that the lines hold.
QString SelectionText(const QAbstractItemModel& model, const QItemSelection& selection,
                      bool withHeader = false);

}  // namespace termsift::gui
