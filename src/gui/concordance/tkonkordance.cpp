/*
 * Drives the concordance window: a table model is filled by a search thread and reordered by a
 * sorting thread, both reporting through signals. Search() gives up whatever is running, empties
 * the model and starts anew; file names, hit batches and layouts then flow into the model, and
 * SearchFinished asks ApplyOrder for the order chosen. SetTexts has to come before a search can
 * find anything. The two cancel flags and the sort's progress are shared state from which
 * UpdateCount words the status line.
 */
#include "gui/concordance/tkonkordance.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTableView>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "core/common/textfile.h"
#include "core/common/utf.h"
#include "core/corpus/hits/findhits.h"
#include "gui/common/dialogs.h"
#include "gui/common/imagefile.h"
#include "gui/common/resultsfolder.h"
#include "gui/common/windowlook.h"
#include "gui/concordance/concordancemodel.h"
#include "gui/concordance/concordancesorter.h"
#include "gui/concordance/dispersionplot.h"
#include "gui/concordance/hitsearch.h"

namespace termsift::gui {

namespace {

constexpr int kRowHeight = 22;
// Bytes of a file shown on each side of a hit: the view stays small whatever the file's size.
constexpr std::uint64_t kFileViewBytes = 64 << 10;
// Runs parallel to the items of ComboOrder: the box's index picks the entry here, and SortFinished
// maps an order back to an index. Index 4, for instance, is "1R" and k1R, so an item added or
// moved in one list must be added or moved in the other.
constexpr ConcordanceOrder kOrders[] = {ConcordanceOrder::kPosition, ConcordanceOrder::k1L,
                                        ConcordanceOrder::k2L,       ConcordanceOrder::k3L,
                                        ConcordanceOrder::k1R,       ConcordanceOrder::k2R,
                                        ConcordanceOrder::k3R};

// Goes through Qt's file name encoding, so a name with non-ASCII letters reaches the standard
// library in the bytes Qt itself would use for that file.
std::filesystem::path FilePath(const QString& name) {
  return std::filesystem::path(QFile::encodeName(name).toStdString());
}

}  // namespace

// The model has to exist before BuildControls, which hands it to the table. The signals are
// connected once here and serve each later search and sort, since the same two workers are reused.
TKonkordance::TKonkordance(Dialogs& dialogs, Preferences& preferences, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), preferences_(preferences) {
  setWindowTitle(QStringLiteral("Concordance"));
  setAttribute(Qt::WA_QuitOnClose, false);
  ApplyWindowLook(*this);
  model_ = new ConcordanceModel(this);
  search_ = new HitSearch(this);
  sorter_ = new ConcordanceSorter(this);
  BuildControls();
  BuildPlot();
  connect(search_, &HitSearch::FileStarted, this,
          [this](const std::string& name, std::uint64_t size) { model_->AddFile(name, size); });
  connect(search_, &HitSearch::HitsFound, this, [this](const std::vector<WordHit>& hits) {
    model_->AddHits(hits);
    UpdateCount();
  });
  connect(search_, &HitSearch::FileDone, this,
          [this](std::optional<TextLayout> layout) { model_->SetLayout(layout); });
  connect(search_, &HitSearch::Finished, this, &TKonkordance::SearchFinished);
  // Only the number of lines read is kept. The total is ignored because UpdateCount takes it from
  // the model's hits.
  connect(sorter_, &ConcordanceSorter::Progress, this, [this](std::size_t read, std::size_t) {
    sortRead_ = read;
    UpdateCount();
  });
  connect(sorter_, &ConcordanceSorter::Finished, this, &TKonkordance::SortFinished);
  resize(900, 480);
}

TKonkordance::~TKonkordance() = default;

void TKonkordance::BuildControls() {
  EdSearch = new QLineEdit(this);
  EdSearch->setPlaceholderText(QStringLiteral("Word type"));
  ComboWhere = new QComboBox(this);
  ComboWhere->addItems({QStringLiteral("Texts to explore"), QStringLiteral("Reference corpus")});
  EdWidth = new QSpinBox(this);
  EdWidth->setRange(1, 1000);
  // Set before the signals are connected below, so ContextChange does not run for it.
  EdWidth->setValue(50);
  EdWidth->setSuffix(QStringLiteral(" characters"));
  ChLineEnds = new QCheckBox(QStringLiteral("Stop at line ends"), this);
  ComboOrder = new QComboBox(this);
  ComboOrder->addItems({QStringLiteral("File and position"), QStringLiteral("1L"),
                        QStringLiteral("2L"), QStringLiteral("3L"), QStringLiteral("1R"),
                        QStringLiteral("2R"), QStringLiteral("3R")});
  BtnExport = new QPushButton(QStringLiteral("Export..."), this);
  BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  BtnCancel->setEnabled(false);
  BtnPlot = new QPushButton(QStringLiteral("Plot..."), this);
  LblCount = new QLabel(this);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(4, 4, 4, 4);
  row->addWidget(EdSearch, 1);
  row->addWidget(ComboWhere);
  row->addSpacing(8);
  row->addWidget(new QLabel(QStringLiteral("Context:"), this));
  row->addWidget(EdWidth);
  row->addWidget(ChLineEnds);
  row->addSpacing(8);
  row->addWidget(new QLabel(QStringLiteral("Sort:"), this));
  row->addWidget(ComboOrder);
  row->addSpacing(8);
  row->addWidget(BtnExport);
  row->addWidget(BtnPlot);
  row->addWidget(BtnCancel);

  Lines = new QTableView(this);
  Lines->setModel(model_);
  Lines->setSelectionBehavior(QAbstractItemView::SelectRows);
  Lines->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Lines->setWordWrap(false);
  Lines->setShowGrid(false);
  Lines->setTextElideMode(Qt::ElideNone);
  Lines->verticalHeader()->hide();
  Lines->verticalHeader()->setDefaultSectionSize(kRowHeight);
  Lines->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Uniform rows keep scrolling through millions of lines from measuring them.
  Lines->horizontalHeader()->setStretchLastSection(true);
  Lines->setColumnWidth(ConcordanceModel::kFile, 110);
  Lines->setColumnWidth(ConcordanceModel::kLine, 60);
  Lines->setColumnWidth(ConcordanceModel::kLeft, 320);
  Lines->setColumnWidth(ConcordanceModel::kNode, 100);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(row);
  layout->addWidget(Lines, 1);
  auto* status = new QHBoxLayout;
  status->setContentsMargins(4, 2, 4, 2);
  status->addWidget(LblCount, 1);
  layout->addLayout(status);

  connect(EdSearch, &QLineEdit::returnPressed, this, &TKonkordance::Search);
  connect(ComboWhere, &QComboBox::activated, this, &TKonkordance::Search);
  connect(EdWidth, &QSpinBox::valueChanged, this, &TKonkordance::ContextChange);
  connect(ChLineEnds, &QCheckBox::toggled, this, &TKonkordance::ContextChange);
  // `activated` fires for a choice by the user, not for setCurrentIndex. SortFinished relies on
  // this when it puts the box back: with currentIndexChanged that would call OrderChange again.
  connect(ComboOrder, &QComboBox::activated, this, &TKonkordance::OrderChange);
  connect(BtnExport, &QPushButton::clicked, this, &TKonkordance::BtnExportClick);
  // One button serves both workers and does not ask which of them is running.
  connect(BtnCancel, &QPushButton::clicked, this, [this] {
    search_->Cancel();
    sorter_->Cancel();
  });
  connect(BtnPlot, &QPushButton::clicked, this, &TKonkordance::ShowPlot);
  connect(Lines, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { ShowFile(index.row()); });
  // The shortcut is limited to the table's own focus, so Ctrl+C in the search field still copies
  // the field's text.
  auto* copy = new QShortcut(QKeySequence::Copy, Lines, nullptr, nullptr, Qt::WidgetShortcut);
  connect(copy, &QShortcut::activated, this, &TKonkordance::CopySelection);
}

// The plot window is built with the main one and stays hidden until asked for, so SearchFinished
// can test its visibility without a null check. The file window, by contrast, is null until the
// first line is opened.
void TKonkordance::BuildPlot() {
  plotWindow_ = new QWidget(this, Qt::Window);
  plotWindow_->setWindowTitle(QStringLiteral("Dispersion plot"));
  plotWindow_->setAttribute(Qt::WA_QuitOnClose, false);
  ApplyWindowLook(*plotWindow_);
  Plot = new DispersionPlot(plotWindow_);
  auto* save = new QPushButton(QStringLiteral("Save..."), plotWindow_);
  auto* layout = new QVBoxLayout(plotWindow_);
  layout->addWidget(Plot, 1);
  layout->addWidget(save, 0, Qt::AlignRight);
  connect(save, &QPushButton::clicked, this, [this] {
    RunHandler(dialogs_, plotWindow_, [this] {
      const std::optional<QString> path =
          ResultsPathToWrite(dialogs_, preferences_, plotWindow_,
                             dialogs_.ImageFile(plotWindow_, ResultsFolder(preferences_)));
      if (path) SavePlot(*path);
    });
  });
}

void TKonkordance::ShowFile(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  // Built on the first double-click and reused afterwards; a later line replaces the text and
  // marks of the earlier one.
  if (!fileWindow_) {
    fileWindow_ = new QWidget(this, Qt::Window);
    fileWindow_->setAttribute(Qt::WA_QuitOnClose, false);
    ApplyWindowLook(*fileWindow_);
    FileView = new QPlainTextEdit(fileWindow_);
    FileView->setReadOnly(true);
    auto* layout = new QVBoxLayout(fileWindow_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FileView);
    fileWindow_->resize(760, 480);
  }
  RunHandler(dialogs_, this, [&] {
    // The excerpt's offsets are used directly as positions in the view's document, so they must
    // count UTF-16 units from the start of this text, and the text must be set before any cursor
    // is made.
    const ConcordanceModel::Excerpt excerpt = model_->ExcerptOf(row, kFileViewBytes);
    FileView->setPlainText(QString::fromStdU16String(excerpt.text));
    QList<QTextEdit::ExtraSelection> marks;
    QTextCharFormat hitLook;
    hitLook.setBackground(QColor(0xff, 0xf2, 0xb3));
    hitLook.setFontWeight(QFont::Bold);
    for (const auto& [start, length] : excerpt.hits) {
      QTextCursor cursor(FileView->document());
      // The first call drops the anchor at the hit's start and the second drags the position to
      // its end: start 120 with length 5 marks 120 up to 125.
      cursor.setPosition(static_cast<int>(start));
      cursor.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
      marks.append({cursor, hitLook});
    }
    FileView->setExtraSelections(marks);
    // `current` is an index into the hits, so it may be used only when there are some. The line's
    // own hit becomes the real selection, which sets it apart from the other marks and gives
    // centerCursor its target.
    if (!excerpt.hits.empty()) {
      const auto& [start, length] = excerpt.hits[excerpt.current];
      QTextCursor cursor(FileView->document());
      cursor.setPosition(static_cast<int>(start));
      cursor.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
      FileView->setTextCursor(cursor);
    }
    fileWindow_->setWindowTitle(
        QStringLiteral("%1 \u2013 line %2")
            .arg(model_->index(row, ConcordanceModel::kFile).data().toString())
            .arg(model_->index(row, ConcordanceModel::kLine).data().toString()));
    fileWindow_->show();
    fileWindow_->raise();
    // Comes after show(), when the view has its real height to center the cursor in.
    FileView->centerCursor();
  });
}

// May be called while a search runs and then plots the hits found so far; SearchFinished refreshes
// the plot if its window is still open.
void TKonkordance::ShowPlot() {
  Plot->SetHits(model_->Hits(), word_);
  plotWindow_->resize(plotWindow_->sizeHint());
  plotWindow_->show();
  plotWindow_->raise();
}

void TKonkordance::SavePlot(const QString& path) {
  SaveWidgetImage(*Plot, path, QStringLiteral("Dispersion plot"));
}

// Only stores the texts. The lines shown, and a search under way, stay as they are until the next
// Search().
void TKonkordance::SetTexts(std::shared_ptr<const ResultTexts> texts) {
  texts_ = std::move(texts);
}

// Goes through the search field, so a word passed in takes the same path as a typed one. The
// choice between explored texts and reference corpus stays as it was.
void TKonkordance::ShowWord(const QString& word) {
  EdSearch->setText(word);
  // Clears the minimized bit alone, so a window that was maximized before comes back maximized.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  Search();
}

bool TKonkordance::Searching() const {
  return search_->IsRunning();
}

bool TKonkordance::Sorting() const {
  return sorter_->IsRunning();
}

// Each way of starting a search ends up here: the Enter key, the switch between the corpora and
// ShowWord.
void TKonkordance::Search() {
  const bool reference = ComboWhere->currentIndex() == 1;
  word_ = EdSearch->text();
  // Without texts the fallback format, case setting and encoding only serve to clear the model, as
  // the function returns before a search starts.
  const int format = !texts_ ? 0 : reference ? texts_->referenceFormat : texts_->exploredFormat;
  const bool caseSensitive = texts_ ? texts_->caseSensitive : true;
  const std::string encoding = !texts_     ? std::string(kAutoEncoding)
                               : reference ? texts_->referenceEncoding
                                           : texts_->exploredEncoding;
  // Both workers are given up before the model is cleared, since hits of the old search arriving
  // later would mix with the new ones. Clearing comes before the early returns, so the previous
  // word's lines vanish even when there is nothing to look up.
  search_->Abandon();
  sorter_->Abandon();
  sortCancelled_ = false;
  BtnCancel->setEnabled(false);
  model_->Clear(format, caseSensitive, encoding);
  if (!texts_) {
    LblCount->setText(QStringLiteral("The texts of these results are not known."));
    return;
  }
  if (!FormatHoldsText(format)) {
    LblCount->setText(QStringLiteral("A frequency list holds no text to show."));
    return;
  }
  const std::u16string wordType = SearchedWordType(word_.toStdU16String(), format, caseSensitive);
  if (wordType.empty()) {
    LblCount->clear();
    return;
  }
  setWindowTitle(QStringLiteral("Concordance \u2013 ") + QString::fromStdU16String(wordType));
  cancelled_ = false;
  BtnCancel->setEnabled(true);
  search_->Start(reference ? texts_->reference : texts_->explored, format, caseSensitive, encoding,
                 wordType);
  // Called after Start, so that a running search gives "0 lines so far..." until the first batch
  // arrives.
  UpdateCount();
}

void TKonkordance::SearchFinished(const QString& error, bool cancelled) {
  // Has to precede ApplyOrder, which enables the button again when it starts a sort.
  BtnCancel->setEnabled(false);
  cancelled_ = cancelled;
  if (!error.isEmpty()) dialogs_.Error(this, ErrorBoxText(error));
  // Only a complete list is sorted here; after an error or a cancel the lines stay as they were
  // found.
  if (!cancelled && error.isEmpty()) ApplyOrder();
  if (plotWindow_->isVisible()) Plot->SetHits(model_->Hits(), word_);
  UpdateCount();
  // A sort begun by ApplyOrder may still be running at this point: the signal marks the end of the
  // search alone.
  emit SearchEnded();
}

// The tests go by rank: a running search, a cancelled search, a running sort, a cancelled sort. A
// cancelled search outranks sorting, so an incomplete list stays marked as such. With 900 hits of
// which 300 are read, a sort shows "Sorting: 300 of 900 lines...".
void TKonkordance::UpdateCount() {
  const qsizetype count = static_cast<qsizetype>(model_->Hits().size());
  QString text =
      QLocale().toString(count) + (count == 1 ? QStringLiteral(" line") : QStringLiteral(" lines"));
  if (search_->IsRunning()) {
    text += QStringLiteral(" so far...");
  } else if (cancelled_) {
    text += QStringLiteral(" (cancelled)");
  } else if (sorter_->IsRunning()) {
    text = QStringLiteral("Sorting: %1 of %2...")
               .arg(QLocale().toString(static_cast<qsizetype>(sortRead_)), text);
  } else if (sortCancelled_) {
    text += QStringLiteral(" (sorting cancelled)");
  }
  LblCount->setText(text);
}

void TKonkordance::ContextChange() {
  // The sort reads wide contexts of its own: the order stays.
  model_->SetContext(
      ContextSettings{static_cast<std::size_t>(EdWidth->value()), ChLineEnds->isChecked()});
}

void TKonkordance::OrderChange() {
  // A search under way sorts its lines once it has found them all.
  if (!search_->IsRunning()) ApplyOrder();
}

void TKonkordance::ApplyOrder() {
  // An index of -1, a box with nothing chosen, counts as 0 and so as file and position.
  const ConcordanceOrder order = kOrders[std::max(0, ComboOrder->currentIndex())];
  sorter_->Abandon();
  sortCancelled_ = false;
  // Three cases: the model already has the order and nothing is done; file and position needs no
  // sort and is set with an empty list; any other order goes to the sorting thread and reaches the
  // model through SortFinished.
  if (order == model_->Order()) {
    BtnCancel->setEnabled(false);
  } else if (order == ConcordanceOrder::kPosition) {
    model_->SetOrder(order, {});
  } else {
    sortRead_ = 0;
    BtnCancel->setEnabled(true);
    sorter_->Start(model_->SharedHits(), model_->Format(), model_->CaseSensitive(),
                   model_->Encoding(), order);
  }
  UpdateCount();
}

void TKonkordance::SortFinished(const std::shared_ptr<const HitList>& hits, ConcordanceOrder order,
                                const std::shared_ptr<std::vector<std::uint32_t>>& shown,
                                const QString& error, bool cancelled) {
  BtnCancel->setEnabled(false);
  if (!error.isEmpty()) dialogs_.Error(this, ErrorBoxText(error));
  // Compares the identity of the lists, not their contents: a sort's result holds indexes into the
  // list it was started with and would be meaningless for another one.
  if (error.isEmpty() && !cancelled && hits == model_->SharedHits()) {
    model_->SetOrder(order, std::move(*shown));
  } else {
    // The lines stay in the order they had, and the choice says so.
    sortCancelled_ = cancelled;
    const auto kept = std::find(std::begin(kOrders), std::end(kOrders), model_->Order());
    ComboOrder->setCurrentIndex(static_cast<int>(kept - std::begin(kOrders)));
  }
  UpdateCount();
}

void TKonkordance::CopySelection() {
  QModelIndexList rows = Lines->selectionModel()->selectedRows();
  // The selection model does not promise table order. Rows picked as 7, 2, 5 are copied as 2, 5,
  // 7.
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  std::string text;
  for (const QModelIndex& row : rows) {
    text += model_->RowText(row.row(), RowFormat::kTsv);
    text += '\n';
  }
  QApplication::clipboard()->setText(QString::fromStdString(text));
}

void TKonkordance::BtnExportClick() {
  RunHandler(dialogs_, this, [this] {
    const std::optional<QString> path =
        ResultsPathToWrite(dialogs_, preferences_, this,
                           dialogs_.SaveFile(this, QString(), ResultsFolder(preferences_)));
    if (!path) return;
    // Only the ending ".csv", in any letter case, gives CSV: "hits.CSV" does, while "hits.txt" or
    // a name without an extension gives TSV.
    const bool csv = path->endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
    TextFileWriter out(FilePath(*path), false, csv ? TextStyle::kPlain : TextStyle::kWindows);
    // Lines go to the writer one at a time, so the export never builds the whole text here. Commit
    // comes last, after each line has been added.
    model_->WriteAll(csv ? RowFormat::kCsv : RowFormat::kTsv,
                     [&out](std::string_view line) { out.AddLine(line); });
    out.Commit();
  });
}

// Ignoring the event and hiding instead keeps the window and its lines for the next ShowWord. The
// work is cancelled as with the button, not abandoned as for a new search.
void TKonkordance::closeEvent(QCloseEvent* event) {
  search_->Cancel();
  sorter_->Cancel();
  event->ignore();
  hide();
}

}  // namespace termsift::gui
