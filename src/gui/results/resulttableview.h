#pragma once

#include <QTableView>

namespace termsift::gui {

// The result table's view. Its word-type column stays in place when the other columns scroll
// sideways (a second view over the left edge shows it); the user may widen it by dragging or
// double-clicking its header edge. Ctrl+C and the context menu copy the selected rows as
// tab-separated text, Ctrl+Shift+C with the header row first; Tab leaves the table.
class ResultTableView : public QTableView {
  Q_OBJECT

 public:
  ResultTableView(QAbstractItemModel* model, QWidget* parent = nullptr);

  // The view that shows the word-type column over the left edge.
  QTableView* FrozenColumn() const { return frozen_; }

  // Puts the selected cells on the clipboard, with the header texts first when `withHeader`.
  void CopySelection(bool withHeader = false);

  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  void updateGeometries() override;

 private:
  void PlaceFrozenColumn();

  QTableView* frozen_;
};

}  // namespace termsift::gui
