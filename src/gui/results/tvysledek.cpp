#include "gui/results/tvysledek.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <filesystem>

#include "core/results/resultfile.h"
#include "core/results/resultsort.h"
#include "gui/common/dialogs.h"
#include "gui/common/places.h"
#include "gui/common/preferences.h"
#include "gui/common/windowlook.h"
#include "gui/results/alphabeticalsort.h"
#include "gui/results/headercelldelegate.h"
#include "gui/results/resulttablemodel.h"
#include "gui/results/resulttableview.h"
#include "gui/results/spinarrows.h"

namespace termsift::gui {

bool SortDescending = false;

namespace {

constexpr int kPanelHeight = 25;
constexpr int kRowHeight = 24;
constexpr int kColumnWidths[] = {64, 126, 263, 259, 129, 119};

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
  resize(992, 520);
  if (const QScreen* screen = this->screen()) move(screen->geometry().topLeft());
}

TVysledek::~TVysledek() = default;

void TVysledek::BuildPanel() {
  Panel1 = new QWidget(this);
  Panel1->setFixedHeight(kPanelHeight);
  BtnUloz = new QPushButton(QStringLiteral("Save"), Panel1);
  BtnUloz->setFixedSize(48, 23);
  BtnNacti = new QPushButton(QStringLiteral("Load"), Panel1);
  BtnNacti->setFixedSize(48, 23);
  ComboSort = new QComboBox(Panel1);
  ComboSort->setEditable(true);
  ComboSort->setInsertPolicy(QComboBox::NoInsert);
  ComboSort->setFixedSize(176, 23);
  ComboSort->addItems(
      {QStringLiteral("Type (alphabetically)"), QStringLiteral("MR (Minimal Ratio)"),
       QStringLiteral("Frequency in the reference text"),
       QStringLiteral("Frequency in the subtext"), QStringLiteral("Lower confidence limit"),
       QStringLiteral("Upper confidence limit")});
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
  row->addStretch(1);

  connect(BtnUloz, &QPushButton::clicked, this, &TVysledek::BtnUlozClick);
  connect(BtnNacti, &QPushButton::clicked, this, &TVysledek::BtnNactiClick);
  connect(ComboSort, &QComboBox::activated, this, &TVysledek::ComboSortSelect);
  connect(SpinButton, &SpinArrows::UpClicked, this, &TVysledek::SpinButtonUpClick);
  connect(SpinButton, &SpinArrows::DownClicked, this, &TVysledek::SpinButtonDownClick);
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
  SetUpTableLook(*Tabulka->FrozenColumn());
  Tabulka->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Tabulka->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TVysledek::ShowWindow() {
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void TVysledek::PresentResults() {
  const bool wasVisible = isVisible();
  ShowWindow();
  // A visible window gets no show event, yet the new rows must appear in the usual order.
  if (wasVisible) FormShow();
}

void TVysledek::FormShow() {
  SortDescending = true;
  if (!results_.Data) {
    results_.Ensure();
    return;
  }
  SeradData(ComboSort->currentIndex());
}

void TVysledek::SeradData(int PodleCeho) {
  if (results_.Data) {
    if (PodleCeho == kSortAlphabetical) {
      SortAlphabetically(*results_.Data, QLocale());
    } else {
      SortByNumericKey(*results_.Data, PodleCeho, SortDescending);
    }
  }
  FillTable();
}

void TVysledek::FillTable() {
  model_->Fill(results_, decimalSeparator_);
}

QString TVysledek::ResultsFolder() const {
  const QString folder = preferences_.ResultsFolder();
  return folder.isEmpty() ? DocumentsFolder() : folder;
}

void TVysledek::RememberResultsFolder(const QString& path) {
  preferences_.SetResultsFolder(QFileInfo(path).absolutePath());
}

std::optional<QString> TVysledek::AskResultsPath(const QString& title) {
  std::optional<QString> path = AskSavePath(dialogs_, this, title, ResultsFolder());
  if (path) RememberResultsFolder(*path);
  return path;
}

void TVysledek::BtnUlozClick() {
  RunHandler(dialogs_, this, [this] {
    const std::optional<QString> path = AskResultsPath(QStringLiteral("Save the results"));
    if (!path) return;
    WriteResultFile(FilePath(*path), results_.D, results_.Subd, model_->Table());
  });
}

// All or nothing: the file is read into a list of its own, which replaces the shown results
// only once the whole file has loaded.
void TVysledek::BtnNactiClick() {
  RunHandler(dialogs_, this, [this] {
    const std::optional<QString> path = dialogs_.OpenFile(this, ResultsFolder());
    if (!path) return;
    RememberResultsFolder(*path);
    ResultList loaded;
    loaded.Ensure();
    LoadResultFile(FilePath(*path), loaded, decimalSeparator_);
    results_ = std::move(loaded);
    SeradData(ComboSort->currentIndex());
  });
}

void TVysledek::ComboSortSelect() {
  SeradData(ComboSort->currentIndex());
}

void TVysledek::SpinButtonDownClick() {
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
  event->ignore();
  hide();
}

}  // namespace termsift::gui
