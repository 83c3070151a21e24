/*
 * Keeps the word column in sight by laying a second table view over the left edge of the first.
 * Both views share one model and one selection model, and signals pass row scrolling and the word
 * column's width between them. PlaceFrozenColumn fits the overlay again after a resize, a geometry
 * update or a change of that width. scrollTo and moveCursor correct the base class, which knows
 * nothing of the covered strip.
 */
#include "gui/results/resulttableview.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include "gui/results/selectiontext.h"

namespace termsift::gui {

ResultTableView::ResultTableView(QAbstractItemModel* model, QWidget* parent)
    : QTableView(parent), frozen_(new QTableView(this)) {
  setModel(model);
  setTabKeyNavigation(false);
  // Whole pixels, so the columns right of the word column slide under it evenly.
  setHorizontalScrollMode(ScrollPerPixel);

  frozen_->setModel(model);
  // setModel gives a view a selection model of its own, so the shared one is set after both calls;
  // a row picked in either view is then selected in both.
  frozen_->setSelectionModel(selectionModel());
  frozen_->setFocusPolicy(Qt::NoFocus);
  frozen_->setFrameShape(QFrame::NoFrame);
  frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->verticalHeader()->hide();
  frozen_->setContextMenuPolicy(Qt::NoContextMenu);
  // Both are children of this widget; without this order the viewport could cover the frozen
  // column.
  viewport()->stackUnder(frozen_);

  auto* copy = new QAction(tr("Copy"), this);
  copy->setShortcut(QKeySequence::Copy);
  // The shortcut works while this view itself has the focus, so it does not take the key from
  // other controls.
  copy->setShortcutContext(Qt::WidgetShortcut);
  connect(copy, &QAction::triggered, this, [this] { CopySelection(false); });
  auto* selectAll = new QAction(tr("Select all"), this);
  selectAll->setShortcut(QKeySequence::SelectAll);
  selectAll->setShortcutContext(Qt::WidgetShortcut);
  connect(selectAll, &QAction::triggered, this, &QTableView::selectAll);
  addAction(copy);
  addAction(selectAll);
  setContextMenuPolicy(Qt::ActionsContextMenu);

  // Both views keep the same rows in sight and the same width for the word column.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(),
          &QScrollBar::setValue);
  // Needed for the wheel over the frozen column. The pair does not loop, as a scroll bar set to
  // the value it has sends no signal.
  connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
          &QScrollBar::setValue);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int column, int, int size) {
            if (column != 0) return;
            frozen_->setColumnWidth(0, size);
            PlaceFrozenColumn();
          });
  connect(frozen_->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int column, int, int size) {
            if (column == 0) setColumnWidth(0, size);
          });
  // A reset can bring columns that the frozen view has not hidden yet.
  connect(model, &QAbstractItemModel::modelReset, this, [this] {
    for (int column = 1; column < this->model()->columnCount(); ++column) {
      frozen_->setColumnHidden(column, true);
    }
  });
  for (int column = 1; column < model->columnCount(); ++column)
    frozen_->setColumnHidden(column, true);
}

void ResultTableView::CopySelection(bool withHeader) {
  QGuiApplication::clipboard()->setText(
      SelectionText(*model(), selectionModel()->selection(), withHeader));
}

void ResultTableView::keyPressEvent(QKeyEvent* event) {
  // Ctrl+Shift+C, which has no menu entry, copies with the header row.
  const bool withHeader =
      event->key() == Qt::Key_C && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
  // The base class would answer the copy key with the current cell alone, so the key must not
  // reach it.
  if (withHeader || event == QKeySequence::Copy) {
    CopySelection(withHeader);
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void ResultTableView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  PlaceFrozenColumn();
}

void ResultTableView::updateGeometries() {
  QTableView::updateGeometries();
  PlaceFrozenColumn();
}

void ResultTableView::PlaceFrozenColumn() {
  // Ends at the viewport's lower edge, which leaves a horizontal scroll bar uncovered.
  frozen_->setGeometry(frameWidth(), frameWidth(), columnWidth(0),
                       viewport()->height() + horizontalHeader()->height());
}

// The word column never scrolls sideways; other cells are brought out from under it.
void ResultTableView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  const int sideways = horizontalScrollBar()->value();
  QTableView::scrollTo(index, hint);
  if (index.column() == 0) horizontalScrollBar()->setValue(sideways);
}

QModelIndex ResultTableView::moveCursor(CursorAction cursorAction,
                                        Qt::KeyboardModifiers modifiers) {
  const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
  // Negative when the cell starts under the frozen column: with a left edge at 40 and a word
  // column 64 wide it is -24, and the bar goes back by 24.
  const int hiddenWidth = visualRect(current).left() - columnWidth(0);
  if (cursorAction == MoveLeft && current.column() > 0 && hiddenWidth < 0) {
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + hiddenWidth);
  }
  return current;
}

}  // namespace termsift::gui
