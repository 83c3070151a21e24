/*
 * Shows a list of results as a table in a window where it can be sorted, filtered, saved, loaded,
 * exported and plotted. results_ holds the whole list, while view_ holds the filter and the
 * measure columns. The index of ComboSort is the sort key and also the table column, and
 * SortDescending is the direction. Changes of key, direction or measures go to SeradData, which
 * sorts the list in place and calls FillTable to rebuild the model, the title and an open plot. A
 * filter change goes straight to FillTable, since the list keeps its order.
 */
#include "gui/results/tvysledek.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>

#include "core/common/numbertext.h"
#include "core/results/csvfile.h"
#include "core/results/exportrows.h"
#include "core/results/resultfile.h"
#include "core/results/resultsort.h"
#include "core/results/xlsxfile.h"
#include "core/run/rundescription.h"
#include "gui/common/dialogs.h"
#include "gui/common/preferences.h"
#include "gui/common/resultsfolder.h"
#include "gui/common/windowlook.h"
#include "gui/concordance/tkonkordance.h"
#include "gui/results/alphabeticalsort.h"
#include "gui/results/headercelldelegate.h"
#include "gui/results/keynessplot.h"
#include "gui/results/resulttablemodel.h"
#include "gui/results/resulttableview.h"
#include "gui/results/spinarrows.h"

namespace termsift::gui {

// Belongs to no single window: any instance of this class sorts by the same flag. It must be set
// before SeradData runs; picking a key in ComboSort leaves it as it was.
bool SortDescending = false;

namespace {

constexpr int kPanelHeight = 25;
constexpr int kRowHeight = 24;
// Widths of the leading columns, by column number. The measure columns after them vary in number
// and get kMeasureWidth whenever the table is filled.
constexpr int kColumnWidths[] = {64, 126, 263, 259, 129, 119};
constexpr int kMeasureWidth = 130;
std::vector<const MeasureColumn*> RememberedMeasures(const Preferences& preferences) {
  std::vector<const MeasureColumn*> measures;
  for (const QString& name : preferences.MeasureColumns()) {
    // A remembered name that the registry does not know is dropped, so an outdated setting does no
    // harm.
    if (const MeasureColumn* column = FindMeasureColumn(name.toStdString())) {
      measures.push_back(column);
    }
  }
  return measures;
}

// The columns in the order of the registry, each once.
std::vector<const MeasureColumn*> InRegistryOrder(const std::vector<const MeasureColumn*>& chosen) {
  // Walks the registry rather than the choice, which gives the order and drops doubles at once: C,
  // A, C comes out as A, C. Columns are compared by address, so the pointers must point into the
  // registry itself.
  std::vector<const MeasureColumn*> ordered;
  for (const Measure& measure : AllMeasures()) {
    for (const MeasureColumn& column : measure.columns) {
      if (std::find(chosen.begin(), chosen.end(), &column) != chosen.end()) {
        ordered.push_back(&column);
      }
    }
  }
  return ordered;
}

QString Utf8(const std::string& text) {
  return QString::fromStdString(text);
}

std::filesystem::path FilePath(const QString& name) {
  return std::filesystem::path(QFile::encodeName(name).toStdString());
}

}  // namespace

TVysledek::TVysledek(Dialogs& dialogs, Preferences& preferences, char16_t decimalSeparator,
                     QWidget* parent)
    : QWidget(parent, Qt::Window),
      dialogs_(dialogs),
      preferences_(preferences),
      decimalSeparator_(decimalSeparator) {
  setWindowTitle(QStringLiteral("Output"));
  // This window does not keep the application running once the last window that has the attribute
  // is closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  ApplyWindowLook(*this);
  BuildPanel();
  BuildTable();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel1);
  layout->addWidget(Tabulka, 1);
  setTabOrder(BtnUloz, BtnNacti);
  setTabOrder(BtnNacti, ComboSort);
  setTabOrder(ComboSort, SpinButton);
  setTabOrder(SpinButton, Tabulka);
  PressButtonsOnEnter(*this);
  // The measures must be in place before UpdateSortItems, which makes one sort item for each.
  view_.measures = InRegistryOrder(RememberedMeasures(preferences_));
  UpdateSortItems();
  resize(992, 520);
  if (const QScreen* screen = this->screen()) move(screen->geometry().topLeft());
}

TVysledek::~TVysledek() = default;

void TVysledek::BuildPanel() {
  Panel1 = new QWidget(this);
  Panel1->setFixedHeight(kPanelHeight);
  // A narrow window clips the filter bar at its right end rather than growing.
  Panel1->setMinimumWidth(1);
  BtnUloz = new QPushButton(QStringLiteral("Save"), Panel1);
  BtnUloz->setFixedSize(48, 23);
  BtnNacti = new QPushButton(QStringLiteral("Load"), Panel1);
  BtnNacti->setFixedSize(48, 23);
  ComboSort = new QComboBox(Panel1);
  ComboSort->setEditable(true);
  // Text typed into the box must not become an item, because an item's index is taken as a sort
  // key and a column number.
  ComboSort->setInsertPolicy(QComboBox::NoInsert);
  ComboSort->setFixedSize(176, 23);
  // Same order as the table's fixed columns: HeaderClick uses a column number as an index here,
  // and SeradData uses an index as a column number. Moving an item would sort by the wrong key.
  ComboSort->addItems(
      {QStringLiteral("Type (alphabetically)"), QStringLiteral("MR (Minimal Ratio)"),
       QStringLiteral("Frequency in the reference text"),
       QStringLiteral("Frequency in the subtext"), QStringLiteral("Lower confidence limit"),
       QStringLiteral("Upper confidence limit")});
  // Index -1 means that no key is chosen yet; the edit text then serves as a prompt.
  ComboSort->setCurrentIndex(-1);
  ComboSort->setEditText(QStringLiteral("Sort according to:"));
  SpinButton = new SpinArrows(Panel1);
  SpinButton->setFixedSize(20, 23);

  auto* row = new QHBoxLayout(Panel1);
  row->setContentsMargins(0, 1, 0, 1);
  row->setSpacing(0);
  row->addWidget(BtnUloz);
  row->addWidget(BtnNacti);
  row->addWidget(ComboSort);
  row->addWidget(SpinButton);
  BuildFilters(Panel1, *row);

  connect(BtnUloz, &QPushButton::clicked, this, &TVysledek::BtnUlozClick);
  connect(BtnNacti, &QPushButton::clicked, this, &TVysledek::BtnNactiClick);
  // activated comes from the user's choice alone, not from setCurrentIndex, so code that sets the
  // index must call SeradData itself and the table is not sorted twice.
  connect(ComboSort, &QComboBox::activated, this, &TVysledek::ComboSortSelect);
  connect(SpinButton, &SpinArrows::UpClicked, this, &TVysledek::SpinButtonUpClick);
  connect(SpinButton, &SpinArrows::DownClicked, this, &TVysledek::SpinButtonDownClick);
}

void TVysledek::BuildFilters(QWidget* panel, QHBoxLayout& row) {
  // Outside the Tab chain, which stays that of the window's first controls.
  BtnExport = new QPushButton(QStringLiteral("Export..."), panel);
  BtnExport->setFixedHeight(23);
  BtnExport->setFocusPolicy(Qt::ClickFocus);
  BtnPlot = new QPushButton(QStringLiteral("Plot"), panel);
  BtnPlot->setFixedHeight(23);
  BtnPlot->setFocusPolicy(Qt::ClickFocus);
  EdMinFreq = new QSpinBox(panel);
  EdMinFreq->setRange(0, std::numeric_limits<int>::max());
  EdTop = new QSpinBox(panel);
  EdTop->setRange(0, std::numeric_limits<int>::max());
  // Shown in place of the lowest value, 0, which FilterChange turns into no limit.
  EdTop->setSpecialValueText(QStringLiteral("all"));
  ChHideMr1 = new QCheckBox(QStringLiteral("Hide MR = 1"), panel);
  row.addSpacing(8);
  row.addWidget(BtnExport);
  row.addWidget(BtnPlot);
  row.addStretch(1);
  for (QWidget* edit : {static_cast<QWidget*>(EdMinFreq), static_cast<QWidget*>(EdTop)}) {
    edit->setFixedSize(90, 23);
    edit->setFocusPolicy(Qt::ClickFocus);
  }
  ChHideMr1->setFocusPolicy(Qt::ClickFocus);
  row.addWidget(new QLabel(QStringLiteral("Min. freq.: "), panel));
  row.addWidget(EdMinFreq);
  row.addSpacing(8);
  row.addWidget(new QLabel(QStringLiteral("Top: "), panel));
  row.addWidget(EdTop);
  row.addSpacing(8);
  row.addWidget(ChHideMr1);
  row.addSpacing(4);

  // FilterChange fills model_, which BuildTable makes only after this panel, so the controls get
  // their ranges before they are connected and must not change value until the model exists.
  connect(BtnExport, &QPushButton::clicked, this, &TVysledek::BtnExportClick);
  connect(BtnPlot, &QPushButton::clicked, this, &TVysledek::BtnPlotClick);
  connect(EdMinFreq, &QSpinBox::valueChanged, this, &TVysledek::FilterChange);
  connect(EdTop, &QSpinBox::valueChanged, this, &TVysledek::FilterChange);
  connect(ChHideMr1, &QCheckBox::toggled, this, &TVysledek::FilterChange);
}

namespace {

// The look both views of the table share: a fixed column drawn as header cells, rows 24 high.
void SetUpTableLook(QTableView& view) {
  view.setFrameShape(QFrame::NoFrame);
  view.setShowGrid(true);
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  view.setSelectionMode(QAbstractItemView::ExtendedSelection);
  view.setEditTriggers(QAbstractItemView::NoEditTriggers);
  view.setWordWrap(false);
  view.setCornerButtonEnabled(false);
  // A view does not own its delegate, so the delegate is made a child of the view and goes with
  // it.
  view.setItemDelegateForColumn(0, new HeaderCellDelegate(&view));

  QHeaderView* rows = view.verticalHeader();
  rows->hide();
  rows->setMinimumSectionSize(kRowHeight);
  rows->setDefaultSectionSize(kRowHeight);
  rows->setSectionResizeMode(QHeaderView::Fixed);

  QHeaderView* columns = view.horizontalHeader();
  columns->setFixedHeight(kRowHeight);
  columns->setHighlightSections(false);
  columns->setSectionsClickable(false);
  columns->setSectionsMovable(false);
  columns->setStretchLastSection(false);
  columns->setMinimumSectionSize(1);
  // Sets the mode of the whole header, so the exception for the word column has to come after it.
  columns->setSectionResizeMode(QHeaderView::Fixed);
  // Only the word column can be widened, to read long words.
  columns->setSectionResizeMode(0, QHeaderView::Interactive);
  columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  for (int column = 0; column < static_cast<int>(std::size(kColumnWidths)); ++column) {
    columns->resizeSection(column, kColumnWidths[column]);
  }
}

}  // namespace

void TVysledek::BuildTable() {
  model_ = new ResultTableModel(this);
  Tabulka = new ResultTableView(model_, this);
  SetUpTableLook(*Tabulka);
  // Equal row and header heights in both views keep the words level with their numbers.
  SetUpTableLook(*Tabulka->FrozenColumn());
  Tabulka->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Tabulka->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QHeaderView* header = Tabulka->horizontalHeader();
  // Has to follow SetUpTableLook, which turns section clicks off.
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  // Column 1, largest first, is also what SeradData marks while no key is chosen.
  header->setSortIndicator(1, Qt::DescendingOrder);
  connect(header, &QHeaderView::sectionClicked, this, &TVysledek::HeaderClick);
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(header, &QHeaderView::customContextMenuRequested, this,
          [this, header](const QPoint& at) { ColumnMenu()->popup(header->mapToGlobal(at)); });

  // The table shows its actions as its context menu, so adding the action there is enough to make
  // it a menu entry.
  auto* concordance = new QAction(QStringLiteral("Concordance"), Tabulka);
  connect(concordance, &QAction::triggered, this,
          [this] { OpenConcordance(Tabulka->currentIndex().row()); });
  Tabulka->addAction(concordance);
  // The frozen view lies over the word column and gets the mouse there, so a double click has to
  // be caught in both.
  for (QTableView* view : {static_cast<QTableView*>(Tabulka), Tabulka->FrozenColumn()}) {
    connect(view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { OpenConcordance(index.row()); });
  }
  Tabulka->installEventFilter(this);
}

bool TVysledek::eventFilter(QObject* watched, QEvent* event) {
  // Enter on a row opens its concordance; the table itself has no use for the key.
  if (watched == Tabulka && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      OpenConcordance(Tabulka->currentIndex().row());
      // Returning true stops the key here, before the table's own keyPressEvent.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TVysledek::OpenConcordance(int row) {
  // With no current cell the row is -1, and Enter or the menu entry does nothing.
  if (row < 0 || row >= model_->rowCount()) return;
  if (!concordance_) concordance_ = new TKonkordance(dialogs_, preferences_, this);
  // Passed on at each opening, because a load may have replaced results_ since the last one.
  concordance_->SetTexts(results_.texts);
  // Row 0 of the ResultTable is the header, so the view's row 0 is the table's row 1.
  concordance_->ShowWord(QString::fromStdU16String(
      std::u16string(model_->Table().Word(static_cast<std::size_t>(row) + 1))));
}

QMenu* TVysledek::ColumnMenu() {
  if (!columnMenu_) columnMenu_ = new QMenu(this);
  // Built anew at each opening, since the header texts depend on the settings of the current
  // results and the ticks on view_.measures. clear() also deletes the menu's old actions.
  columnMenu_->clear();
  for (const Measure& measure : AllMeasures()) {
    for (const MeasureColumn& column : measure.columns) {
      QAction* action = columnMenu_->addAction(
          Utf8(MeasureHeader(column, results_.settings.measures, decimalSeparator_)));
      action->setCheckable(true);
      const MeasureColumn* chosen = &column;
      const auto& shown = view_.measures;
      // Ticked before toggled is connected; the other way round, building the menu would already
      // call SetMeasures.
      action->setChecked(std::find(shown.begin(), shown.end(), chosen) != shown.end());
      connect(action, &QAction::toggled, this, [this, chosen](bool on) {
        std::vector<const MeasureColumn*> measures = view_.measures;
        if (on) {
          measures.push_back(chosen);
        } else {
          std::erase(measures, chosen);
        }
        SetMeasures(std::move(measures));
      });
    }
  }
  return columnMenu_;
}

void TVysledek::SetMeasures(std::vector<const MeasureColumn*> measures) {
  // Accepts the columns in any order and with doubles. The steps below depend on this one: the
  // names are saved for the next window, the sort items are rebuilt to match view_.measures, and
  // SeradData then looks its key up in both.
  view_.measures = InRegistryOrder(measures);
  QStringList names;
  for (const MeasureColumn* column : view_.measures) {
    names.append(
        QString::fromUtf8(column->name.data(), static_cast<qsizetype>(column->name.size())));
  }
  preferences_.SetMeasureColumns(names);
  UpdateSortItems();
  SeradData(ComboSort->currentIndex());
}

void TVysledek::UpdateSortItems() {
  const int kept = ComboSort->currentIndex();
  // The first kColumnCount items stand for the fixed columns and stay. Those after them are made
  // again in the order of view_.measures, so item kColumnCount + 2 is view_.measures[2], as
  // SeradData expects.
  while (ComboSort->count() > ResultTable::kColumnCount) {
    ComboSort->removeItem(ComboSort->count() - 1);
  }
  for (const MeasureColumn* column : view_.measures) {
    ComboSort->addItem(Utf8(MeasureHeader(*column, results_.settings.measures, decimalSeparator_)));
  }
  // A measure no longer shown is no longer the sort key: MR is, as when none is chosen.
  if (kept >= ComboSort->count() || kept < 0) {
    ComboSort->setCurrentIndex(-1);
    ComboSort->setEditText(QStringLiteral("Sort according to:"));
  } else {
    ComboSort->setCurrentIndex(kept);
  }
}

void TVysledek::UpdateTitle() {
  if (!results_.Data) return;
  const ResultSettings& about = results_.settings;
  QString title = QStringLiteral("Output");
  if (!about.source.empty()) title += QStringLiteral(" \u2013 ") + Utf8(about.source);
  if (about.correction != Correction::kNone) {
    title += QStringLiteral(", ") + Utf8(std::string(CorrectionTitle(about.correction))) +
             QStringLiteral(" correction for m = ") + Utf8(FormatCount(about.testedTypes));
  }
  // The numbers are put into this piece before it joins the title, so a percent sign in the
  // source's name is not taken for a place marker. The row counts are those after and before the
  // filter, such as 20 of 500, so the model must be filled first.
  title += QStringLiteral("; N = %1, n = %2; %3 of %4 rows")
               .arg(Utf8(FormatCount(results_.D)), Utf8(FormatCount(results_.Subd)))
               .arg(model_->rowCount())
               .arg(results_.Data->size());
  setWindowTitle(title);
}

void TVysledek::ShowWindow() {
  // show() alone would leave a minimized window minimized.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void TVysledek::PresentResults() {
  // Read before ShowWindow, which makes the window visible. A hidden window reaches FormShow
  // through showEvent, a visible one through the call below, so the rows are sorted once either
  // way.
  const bool wasVisible = isVisible();
  ShowWindow();
  // A visible window gets no show event, yet the new rows must appear in the usual order.
  if (wasVisible) FormShow();
}

void TVysledek::FormShow() {
  // Every showing starts in the key's first direction: largest first, words A to Z.
  SortDescending = ComboSort->currentIndex() != kSortAlphabetical;
  if (!results_.Data) {
    results_.Ensure();
    return;
  }
  SeradData(ComboSort->currentIndex());
}

void TVysledek::SeradData(int PodleCeho) {
  // Position among the measure columns: key kColumnCount + 2 gives 2. For a smaller key, or -1,
  // the cast wraps to a huge number, which is why the branch below tests the key as well before it
  // uses this.
  const std::size_t measure = static_cast<std::size_t>(PodleCeho - ResultTable::kColumnCount);
  if (results_.Data) {
    if (PodleCeho == kSortAlphabetical) {
      SortAlphabetically(*results_.Data, QLocale(), SortDescending);
    } else if (PodleCeho >= ResultTable::kColumnCount && measure < view_.measures.size()) {
      SortByMeasure(*results_.Data, *view_.measures[measure], results_.D, results_.Subd,
                    results_.settings.measures, SortDescending, results_.dispersion.get());
    } else {
      // Takes the fixed numeric columns, and also -1 while no key is chosen.
      SortByNumericKey(*results_.Data, PodleCeho, SortDescending);
    }
  }
  // The header shows the key and direction.
  Tabulka->horizontalHeader()->setSortIndicator(
      PodleCeho < 0 ? 1 : PodleCeho, SortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
  FillTable();
}

void TVysledek::FillTable() {
  // Only the table is filtered; results_.Data keeps every row, so a looser filter brings rows back
  // without a new load or sort.
  model_->Fill(results_, decimalSeparator_, view_);
  // Done after each fill, because the number of measure columns follows view_.measures.
  for (int column = ResultTable::kColumnCount; column < model_->columnCount(); ++column) {
    Tabulka->setColumnWidth(column, kMeasureWidth);
  }
  UpdateTitle();
  // An open plot follows the table's order, filter and columns.
  if (plot_ && plot_->isVisible()) plot_->Refresh();
}

void TVysledek::HeaderClick(int column) {
  const int current = ComboSort->currentIndex() < 0 ? 1 : ComboSort->currentIndex();
  // A click on the current key flips the direction; another column starts in its own first
  // direction. With key 1 current, a click on column 1 turns descending into ascending, one on
  // column 3 sorts largest first, and one on the word column sorts from A to Z.
  SortDescending = column == current ? !SortDescending : column != kSortAlphabetical;
  ComboSort->setCurrentIndex(column);
  SeradData(column);
}

void TVysledek::FilterChange() {
  view_.filter.minimumFrequency = static_cast<Count>(EdMinFreq->value());
  // 0, shown as "all", becomes an empty optional, so that it does not mean a table of no rows.
  view_.filter.top = EdTop->value() > 0 ? std::optional<std::size_t>(EdTop->value()) : std::nullopt;
  view_.filter.hideMrOne = ChHideMr1->isChecked();
  FillTable();
}

void TVysledek::BtnExportClick() {
  RunHandler(dialogs_, this, [this] {
    const std::optional<QString> path = ResultsPathToWrite(
        dialogs_, preferences_, this, dialogs_.ExportFile(this, ResultsFolder(preferences_)));
    if (!path) return;
    // The rows come from the shown table, so the export follows its filter, order and measure
    // columns.
    const ResultTable& table = model_->Table();
    const std::vector<std::string_view> names = ExportColumnNames(table.Measures(), false);
    // The ending of the name picks the format: "list.XLSX" becomes a workbook, a name with any
    // other ending or none becomes CSV. Only the workbook gets the description of the results.
    if (path->endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
      XlsxWriter out(FilePath(*path));
      out.Columns(names);
      ExportTableRows(table, std::nullopt, out);
      out.Commit(DescribeResults(results_, view_));
    } else {
      CsvWriter out(FilePath(*path));
      out.Columns(names);
      ExportTableRows(table, std::nullopt, out);
      out.Commit();
    }
  });
}

void TVysledek::BtnPlotClick() {
  if (!plot_) plot_ = new KeynessPlot(dialogs_, preferences_, model_->Table(), this);
  // FillTable leaves a hidden plot alone, so it has to catch up with the table before it is shown.
  plot_->Refresh();
  plot_->show();
  plot_->raise();
}

void TVysledek::BtnUlozClick() {
  RunHandler(dialogs_, this, [this] {
    const std::optional<QString> path = ResultsPathToWrite(
        dialogs_, preferences_, this,
        dialogs_.SaveFile(this, QStringLiteral("Save the results"), ResultsFolder(preferences_)));
    if (!path) return;
    // The rows are those of the shown table, while the two text sizes come from the whole result
    // list.
    WriteResultFile(FilePath(*path), results_.D, results_.Subd, model_->Table());
  });
}

// All or nothing: the file is read into a list of its own, which replaces the shown results
// only once the whole file has loaded.
void TVysledek::BtnNactiClick() {
  RunHandler(dialogs_, this, [this] {
    const std::optional<QString> path = dialogs_.OpenFile(this, ResultsFolder(preferences_));
    if (!path) return;
    // Remembered before the file is read, so the folder is kept even if loading fails.
    RememberResultsFolder(preferences_, *path);
    ResultList loaded;
    loaded.Ensure();
    std::vector<const MeasureColumn*> measures;
    // Rows read in the order of a numeric key are in the table's order already, so the sort below
    // finds nothing to move.
    const int key = ComboSort->currentIndex();
    std::optional<LoadOrder> order;
    if (IsNumericKey(key)) order = LoadOrder{key, SortDescending};
    LoadResultFile(FilePath(*path), loaded, decimalSeparator_, &measures, order);
    // Ends up in the window title through UpdateTitle.
    loaded.settings.source = "loaded from " + QFileInfo(*path).fileName().toStdString();
    results_ = std::move(loaded);
    // Each branch sorts and fills the table once, as SetMeasures ends with SeradData too.
    if (measures.empty()) {
      SeradData(ComboSort->currentIndex());
    } else {
      // The file's measure columns are shown beside those already chosen.
      measures.insert(measures.end(), view_.measures.begin(), view_.measures.end());
      // Doubles are no problem here: a column both in the file and already chosen is kept once by
      // InRegistryOrder.
      SetMeasures(std::move(measures));
    }
  });
}

void TVysledek::ComboSortSelect() {
  SeradData(ComboSort->currentIndex());
}

void TVysledek::SpinButtonDownClick() {
  // The arrows set a direction instead of flipping it, so a second press of the same arrow changes
  // nothing.
  SortDescending = true;
  SeradData(ComboSort->currentIndex());
}

void TVysledek::SpinButtonUpClick() {
  SortDescending = false;
  SeradData(ComboSort->currentIndex());
}

void TVysledek::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events (a restore from the task bar) are no passage from hidden.
  if (!event->spontaneous()) FormShow();
}

void TVysledek::closeEvent(QCloseEvent* event) {
  // The window is hidden, not closed, so its results, filter and sort key are still there when it
  // is shown again; FormShow then resets only the direction and sorts anew.
  event->ignore();
  hide();
}

}  // namespace termsift::gui
