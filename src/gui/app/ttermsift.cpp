#include "gui/app/ttermsift.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <string_view>
#include <utility>

#include "core/corpus/input/encodingname.h"
#include "core/run/keywordrun.h"
#include "core/run/progresstext.h"
#include "gui/app/backgroundrun.h"
#include "gui/app/clearicon.h"
#include "gui/app/filelistmemo.h"
#include "gui/app/memolines.h"
#include "gui/app/windowrunhost.h"
#include "gui/common/dialogs.h"
#include "gui/common/preferences.h"
#include "gui/common/windowlook.h"
#include "gui/info/tfrminfo.h"
#include "gui/results/tvysledek.h"

namespace termsift::gui {

namespace {

constexpr int kStripHeight = 27;
constexpr int kClearWidth = 29;
constexpr int kLoadWidth = 184;
constexpr int kBottomHeight = 135;
constexpr int kBottomMinWidth = 430;
constexpr int kButtonTop = 104;
constexpr int kButtonHeight = 25;
constexpr int kInfoWidth = 42;
constexpr int kEncodingWidth = 96;
// Designed for a 522 wide window with "Info" at x = 480: its gap to the right edge.
constexpr int kInfoRightGap = 522 - 480 - kInfoWidth;
constexpr int kLabelSpacing = 3;
// The run's progress: its text in the free row right of "Batch mode", the bar and "Cancel"
// between "Show results" and "Info".
constexpr int kStatusLeft = 135;
constexpr int kStatusTop = 46;
constexpr int kStatusHeight = 17;
constexpr int kProgressLeft = 231;
constexpr int kCancelWidth = 60;
constexpr int kProgressGap = 6;

const QString& BatchCancelledMessage() {
  static const QString text = QStringLiteral(
      "Cancelled. \"BatchKeywordsOutput.txt\" holds every file finished before the cancel.");
  return text;
}

const QStringList& FormatItems() {
  static const QStringList items = {
      QStringLiteral("Standard text (UTF-8)"),
      QStringLiteral("Arabic text (UTF-8), vocalisation insensitive"),
      QStringLiteral("Words delimited by new lines (UTF-8)"),
      QStringLiteral("Words delimited by white spaces (UTF-8)"),
      QStringLiteral("Words delimited by tabs (UTF-8)"),
      // A frequency list ("word<TAB>count" lines); users know the item by this caption.
      QStringLiteral("Concordance ( UTF-8)"),
  };
  return items;
}

template <class Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

struct FilePaneNames {
  const char* pane;
  const char* memo;
  const char* strip;
  const char* format;
  const char* encoding;
  const char* clear;
  const char* load;
};

struct FilePane {
  QWidget* pane;
  FileListMemo* memo;
  QWidget* strip;
  QComboBox* format;
  QComboBox* encoding;
  QPushButton* clear;
  QPushButton* load;
};

// The encoding of a list's files: "auto" or a common encoding picked from the list, or any name
// ICU knows typed in.
QComboBox* NewEncodingBox(QWidget* parent, const char* name) {
  auto* box = Named(new QComboBox(parent), name);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string_view encoding : CommonEncodings()) {
    box->addItem(QString::fromLatin1(encoding.data(), static_cast<qsizetype>(encoding.size())));
  }
  box->setCurrentIndex(0);
  box->setToolTip(QStringLiteral(
      "Encoding of the input files: auto (a byte-order mark, else UTF-8, else Windows-1252 for "
      "standard text) or the encoding they are in"));
  box->setFixedWidth(kEncodingWidth);
  return box;
}

// One half of the upper area: a file-name memo above a strip with the format list and the
// clear and load buttons, which keep their widths.
FilePane BuildFilePane(QWidget* parent, const FilePaneNames& names, const QString& loadCaption) {
  FilePane p{};
  p.pane = Named(new QWidget(parent), names.pane);
  p.memo = Named(new FileListMemo(p.pane), names.memo);
  p.memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab moves on, so the whole window can be worked from the keyboard.
  p.memo->setTabChangesFocus(true);
  // The memo may shrink to nothing when the window is made small.
  p.memo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);

  p.strip = Named(new QWidget(p.pane), names.strip);
  p.strip->setFixedHeight(kStripHeight);
  p.format = Named(new QComboBox(p.strip), names.format);
  p.format->addItems(FormatItems());
  p.format->setCurrentIndex(0);
  p.format->setToolTip(QStringLiteral("Input files format"));
  p.format->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  p.format->setMinimumContentsLength(1);
  p.encoding = NewEncodingBox(p.strip, names.encoding);
  p.clear = Named(new QPushButton(p.strip), names.clear);
  p.clear->setIcon(ClearIcon());
  p.clear->setFixedSize(kClearWidth, kStripHeight);
  p.load = Named(new QPushButton(loadCaption, p.strip), names.load);
  p.load->setFixedSize(kLoadWidth, kStripHeight);

  auto* stripLayout = new QHBoxLayout(p.strip);
  stripLayout->setContentsMargins(0, 0, 0, 0);
  stripLayout->setSpacing(0);
  stripLayout->addWidget(p.format, 1);
  stripLayout->addWidget(p.encoding);
  stripLayout->addWidget(p.clear);
  stripLayout->addWidget(p.load);

  auto* paneLayout = new QVBoxLayout(p.pane);
  paneLayout->setContentsMargins(0, 0, 0, 0);
  paneLayout->setSpacing(0);
  paneLayout->addWidget(p.memo, 1);
  paneLayout->addWidget(p.strip);
  return p;
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& caption, bool checked,
                       QPoint place) {
  auto* box = Named(new QCheckBox(caption, parent), name);
  box->setChecked(checked);
  box->adjustSize();
  box->move(place);
  return box;
}

// A check box's own size includes some room after its caption; it must not reach under the
// next box of the row, which would take its clicks.
void KeepLeftOf(QCheckBox& box, const QWidget& next) {
  box.resize(qMin(box.width(), next.x() - box.x()), box.height());
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, QRect place) {
  auto* button = Named(new QPushButton(caption, parent), name);
  button->setGeometry(place);
  return button;
}

}  // namespace

TTermsift::TTermsift(Dialogs& dialogs, Preferences& preferences, QString defaultBatchPath,
                     char16_t decimalSeparator, QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      preferences_(preferences),
      defaultBatchPath_(std::move(defaultBatchPath)),
      decimalSeparator_(decimalSeparator) {
  setObjectName(QStringLiteral("Termsift"));
  setWindowTitle(QStringLiteral("Termsift"));
  ApplyWindowLook(*this);

  GridPanel1 = Named(new QWidget(this), "GridPanel1");
  const FilePane explored = BuildFilePane(
      GridPanel1,
      {"Panel3", "JmenaVstupu", "Panel1", "InputDruh", "InputKodovani", "btnclear", "Nacti"},
      QStringLiteral("Load input files (texts to explore)"));
  const FilePane reference = BuildFilePane(
      GridPanel1,
      {"Panel4", "JmenaVstupu2", "Panel2", "InputDruh2", "InputKodovani2", "BtnClear2", "Nacti2"},
      QStringLiteral("Load input files (reference corpus)"));
  Panel3 = explored.pane;
  JmenaVstupu = explored.memo;
  Panel1 = explored.strip;
  InputDruh = explored.format;
  InputKodovani = explored.encoding;
  btnclear = explored.clear;
  Nacti = explored.load;
  Panel4 = reference.pane;
  JmenaVstupu2 = reference.memo;
  Panel2 = reference.strip;
  InputDruh2 = reference.format;
  InputKodovani2 = reference.encoding;
  BtnClear2 = reference.clear;
  Nacti2 = reference.load;

  auto* grid = new QGridLayout(GridPanel1);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  grid->addWidget(Panel3, 0, 0);
  grid->addWidget(Panel4, 1, 0);
  grid->setRowStretch(0, 1);
  grid->setRowStretch(1, 1);

  BuildBottomPanel();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(GridPanel1, 1);
  layout->addWidget(Panel5);

  // "Cancel" shows only during a run, next to the button that started it.
  const QList<QWidget*> tabOrder = {JmenaVstupu, InputDruh,       InputKodovani,  btnclear,
                                    Nacti,       JmenaVstupu2,    InputDruh2,     InputKodovani2,
                                    BtnClear2,   Nacti2,          BtnInfo,        Jed,
                                    BtnCancel,   Button1,         EdSignificance, ChPosOnly,
                                    ChObsahuje,  ChCaseSensitive, ChBatchMode};
  for (qsizetype i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  for (FileListMemo* memo : {JmenaVstupu, JmenaVstupu2}) {
    connect(memo, &FileListMemo::FolderFilesAdded, this,
            [this](const QString& message) { dialogs_.Message(this, message); });
  }
  connect(Nacti, &QPushButton::clicked, this, &TTermsift::NactiClick);
  connect(Nacti2, &QPushButton::clicked, this, &TTermsift::Nacti2Click);
  connect(btnclear, &QPushButton::clicked, this, &TTermsift::btnclearClick);
  connect(BtnClear2, &QPushButton::clicked, this, &TTermsift::BtnClear2Click);
  connect(Jed, &QPushButton::clicked, this, &TTermsift::JedClick);
  connect(Button1, &QPushButton::clicked, this, &TTermsift::Button1Click);
  connect(BtnInfo, &QPushButton::clicked, this, &TTermsift::BtnInfoClick);
  connect(BtnCancel, &QPushButton::clicked, this, &TTermsift::BtnCancelClick);
  PressButtonsOnEnter(*this);

  setMinimumSize(446, 230);
  resize(522, 662);

  // The other windows belong to this one: no taskbar buttons of their own, and they go when it
  // goes. Only this window keeps the program alive.
  Vysledek = new TVysledek(dialogs_, preferences_, decimalSeparator_, this);
  Vysledek->setAttribute(Qt::WA_QuitOnClose, false);
  frmInfo = new TfrmInfo(this);
  host_ = std::make_unique<WindowRunHost>(dialogs_, *this, *Vysledek);
  background_ = std::make_unique<BackgroundRun>(*host_);
  RestoreChoices();
}

TTermsift::~TTermsift() = default;

void TTermsift::BuildBottomPanel() {
  Panel5 = Named(new QWidget(this), "Panel5");
  Panel5->setFixedHeight(kBottomHeight);
  Panel5->setMinimumWidth(kBottomMinWidth);

  EdSignificance = Named(new QLineEdit(QStringLiteral("95"), Panel5), "EdSignificance");
  EdSignificance->setGeometry(119, 16, 50, 21);
  EdSignificanceLabel =
      Named(new QLabel(QStringLiteral("Confidence level (%)  "), Panel5), "EdSignificanceLabel");
  EdSignificanceLabel->setBuddy(EdSignificance);
  EdSignificanceLabel->adjustSize();
  EdSignificanceLabel->move(
      EdSignificance->x() - kLabelSpacing - EdSignificanceLabel->width(),
      EdSignificance->y() + (EdSignificance->height() - EdSignificanceLabel->height()) / 2);

  ChBatchMode = NewCheckBox(Panel5, "ChBatchMode", QStringLiteral("Batch mode"), false, {9, 46});
  ChPosOnly =
      NewCheckBox(Panel5, "ChPosOnly", QStringLiteral("Positive keywords only"), true, {9, 69});
  ChObsahuje = NewCheckBox(Panel5, "ChObsahuje",
                           QStringLiteral("The reference corpus contains the text to explore "),
                           false, {142, 69});
  ChCaseSensitive =
      NewCheckBox(Panel5, "ChCaseSensitive", QStringLiteral("Case sensitive"), true, {415, 70});
  KeepLeftOf(*ChPosOnly, *ChObsahuje);
  KeepLeftOf(*ChObsahuje, *ChCaseSensitive);

  Jed = NewButton(Panel5, "Jed", QStringLiteral("Find the keywords"), {0, kButtonTop, 129, 25});
  Button1 = NewButton(Panel5, "Button1", QStringLiteral("Show results"), {135, kButtonTop, 90, 25});
  BtnInfo = NewButton(Panel5, "BtnInfo", QStringLiteral("Info"),
                      {480, kButtonTop, kInfoWidth, kButtonHeight});
  BuildRunProgress();
  Panel5->installEventFilter(this);
}

void TTermsift::BuildRunProgress() {
  RunStatus = Named(new QLabel(Panel5), "RunStatus");
  RunProgress = Named(new QProgressBar(Panel5), "RunProgress");
  RunProgress->setTextVisible(true);
  RunProgress->setAlignment(Qt::AlignCenter);
  BtnCancel = NewButton(Panel5, "BtnCancel", QStringLiteral("Cancel"), {});
  for (QWidget* widget : {static_cast<QWidget*>(RunStatus), static_cast<QWidget*>(RunProgress),
                          static_cast<QWidget*>(BtnCancel)}) {
    widget->hide();
  }
}

void TTermsift::PlaceRunProgress() {
  const int cancelLeft = BtnInfo->x() - kProgressGap - kCancelWidth;
  BtnCancel->setGeometry(cancelLeft, kButtonTop, kCancelWidth, kButtonHeight);
  RunProgress->setGeometry(kProgressLeft, kButtonTop,
                           std::max(0, cancelLeft - kProgressGap - kProgressLeft), kButtonHeight);
  RunStatus->setGeometry(kStatusLeft, kStatusTop,
                         std::max(0, Panel5->width() - kProgressGap - kStatusLeft), kStatusHeight);
}

bool TTermsift::eventFilter(QObject* watched, QEvent* event) {
  // "Info" keeps its distance from the right edge; everything else in the panel stays put.
  if (watched == Panel5 && event->type() == QEvent::Resize) {
    BtnInfo->move(Panel5->width() - kInfoRightGap - kInfoWidth, kButtonTop);
    PlaceRunProgress();
  }
  return QWidget::eventFilter(watched, event);
}

void TTermsift::LoadFileNames(FileListMemo& memo) {
  const QStringList files = dialogs_.OpenFiles(
      this, QStringLiteral("Load text input files (UTF-8)"), preferences_.InputFolder());
  if (!files.isEmpty()) preferences_.SetInputFolder(QFileInfo(files.constFirst()).absolutePath());
  memo.AddChosen(files);
}

MainChoices TTermsift::Choices() const {
  MainChoices choices;
  choices.exploredFormat = InputDruh->currentIndex();
  choices.referenceFormat = InputDruh2->currentIndex();
  choices.confidenceLevel = EdSignificance->text();
  choices.batchMode = ChBatchMode->isChecked();
  choices.positiveOnly = ChPosOnly->isChecked();
  choices.referenceContainsExplored = ChObsahuje->isChecked();
  choices.caseSensitive = ChCaseSensitive->isChecked();
  return choices;
}

void TTermsift::RestoreChoices() {
  const MainChoices choices = preferences_.Choices(Choices());
  InputDruh->setCurrentIndex(choices.exploredFormat);
  InputDruh2->setCurrentIndex(choices.referenceFormat);
  EdSignificance->setText(choices.confidenceLevel);
  ChBatchMode->setChecked(choices.batchMode);
  ChPosOnly->setChecked(choices.positiveOnly);
  ChObsahuje->setChecked(choices.referenceContainsExplored);
  ChCaseSensitive->setChecked(choices.caseSensitive);
}

void TTermsift::RememberChoices() {
  preferences_.SetChoices(Choices());
}

// The first batch run after a start asks where its file goes, proposing the one chosen last
// time; later runs write there. An existing file is replaced only once the user has agreed to
// it for that path, and that is remembered.
std::optional<QString> TTermsift::BatchFileForRun() {
  QString path = preferences_.BatchPath();
  if (path.isEmpty()) path = defaultBatchPath_;
  if (!batchFileChosen_) {
    const std::optional<QString> chosen =
        dialogs_.SaveFile(this, QStringLiteral("Save the batch output as"), path);
    if (!chosen) return std::nullopt;
    path = *chosen;
  }
  if (QFileInfo::exists(path) && !preferences_.BatchReplaceConfirmed(path)) {
    if (!dialogs_.ConfirmOverwrite(this, path)) return std::nullopt;
    preferences_.ConfirmBatchReplace(path);
  }
  preferences_.SetBatchPath(path);
  batchFileChosen_ = true;
  return path;
}

void TTermsift::NactiClick() {
  LoadFileNames(*JmenaVstupu);
}

void TTermsift::Nacti2Click() {
  LoadFileNames(*JmenaVstupu2);
}

void TTermsift::btnclearClick() {
  JmenaVstupu->clear();
}

void TTermsift::BtnClear2Click() {
  JmenaVstupu2->clear();
}

RunSettings TTermsift::ReadRunSettings() const {
  RunSettings settings;
  settings.exploredFiles = MemoLines(JmenaVstupu->toPlainText());
  settings.exploredFormat = InputDruh->currentIndex();
  settings.exploredEncoding = InputKodovani->currentText().trimmed().toStdString();
  settings.referenceFiles = MemoLines(JmenaVstupu2->toPlainText());
  settings.referenceFormat = InputDruh2->currentIndex();
  settings.referenceEncoding = InputKodovani2->currentText().trimmed().toStdString();
  settings.caseSensitive = ChCaseSensitive->isChecked();
  settings.confidenceLevel = EdSignificance->text().toStdString();
  settings.positiveOnly = ChPosOnly->isChecked();
  settings.referenceContainsExplored = ChObsahuje->isChecked();
  settings.batchMode = ChBatchMode->isChecked();
  settings.decimalSeparator = decimalSeparator_;
  // Each file is counted alone as well only for the columns of spread the results show.
  settings.countFiles = NeedFiles(Vysledek->View().measures);
  return settings;
}

// What a run started from the window works on: its settings, the lists as the memos held them,
// and a result list of its own, which reaches the results window only when the run has made
// results (the results window may be shown and sorted meanwhile).
struct TTermsift::RunState {
  RunSettings settings;
  FileList explored;
  FileList reference;
  ResultList results;
  bool resultsTaken = false;
};

// The run tidies the lists it counts; the memos show what it made of them. A batch run leaves
// the explored list as the user wrote it.
void TTermsift::ShowPreparedLists(const RunState& run) {
  const RunSettings& settings = run.settings;
  if (settings.referenceFiles != run.reference) {
    JmenaVstupu2->setPlainText(MemoText(settings.referenceFiles));
  }
  if (!settings.batchMode && settings.exploredFiles != run.explored) {
    JmenaVstupu->setPlainText(MemoText(settings.exploredFiles));
  }
}

void TTermsift::JedClick() {
  if (RunInProgress()) return;
  RememberChoices();
  RunSettings settings = ReadRunSettings();
  // A run without both lists writes no batch file, so it asks nothing.
  QString batchPath;
  if (settings.batchMode && !settings.exploredFiles.empty() && !settings.referenceFiles.empty()) {
    const std::optional<QString> path = BatchFileForRun();
    if (!path) return;
    batchPath = *path;
  }
  host_->SetBatchPath(QFile::encodeName(batchPath).toStdString());
  run_ = std::make_unique<RunState>();
  RunState& run = *run_;
  run.settings = std::move(settings);
  run.explored = run.settings.exploredFiles;
  run.reference = run.settings.referenceFiles;
  Vysledek->Results().Ensure();
  // The memos show the lists as the run tidies them, also while it shows a message.
  host_->SetRunView({
      .beforeShowing = [this, &run] { ShowPreparedLists(run); },
      .takeResults =
          [this, &run] {
            Vysledek->Results() = std::move(run.results);
            run.resultsTaken = true;
          },
      .progress = [this](const ProgressReport& progress) { ShowProgress(progress); },
  });
  SetRunning(true);
  background_->Start([&run](RunHost& host) { KeywordRun(run.settings, run.results, host); },
                     [this](std::exception_ptr error) { RunEnded(error); });
}

void TTermsift::RunEnded(std::exception_ptr error) {
  RunState& run = *run_;
  // What the run tidied stays tidied, also after an error or a cancel.
  ShowPreparedLists(run);
  host_->ShowPassedOver();
  host_->SetRunView({});
  bool cancelled = false;
  QString failure;
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const RunCancelled&) {
      cancelled = true;
    } catch (const std::exception& e) {
      failure = ErrorBoxText(QString::fromUtf8(e.what()));
    }
  }
  // A run that reached the statistics has set the token totals, never 0 there (both tables held
  // two word types or more): the results window gets what it made, as far as it got. A
  // cancelled interactive run leaves the results as they were.
  const bool batch = run.settings.batchMode;
  if (!run.resultsTaken && run.results.D != 0 && !(cancelled && !batch)) {
    Vysledek->Results() = std::move(run.results);
  }
  run_.reset();
  SetRunning(false);
  if (cancelled && batch) dialogs_.Message(this, BatchCancelledMessage());
  if (!failure.isEmpty()) dialogs_.Error(this, failure);
  if (closeAfterRun_) close();
}

bool TTermsift::RunInProgress() const {
  return background_->IsRunning();
}

void TTermsift::BtnCancelClick() {
  if (!RunInProgress()) return;
  background_->RequestCancel();
  BtnCancel->setEnabled(false);
  RunStatus->setText(QStringLiteral("Cancelling..."));
}

// The bar runs over the bytes of a counting step (or the groups of the statistics) in steps of a
// thousandth; it shows what is done of the total and, once known, the time left. The row above
// says what the run does, with the file k of n and its name.
void TTermsift::ShowProgress(const ProgressReport& progress) {
  if (!run_) return;  // a report posted just before the run ended
  QString status =
      QString::fromUtf8(progress.step.data(), static_cast<qsizetype>(progress.step.size()));
  if (progress.fileNumber > 0) {
    status += QStringLiteral(", file %1 of %2: %3")
                  .arg(progress.fileNumber)
                  .arg(progress.fileCount)
                  .arg(QString::fromUtf8(progress.file.data(),
                                         static_cast<qsizetype>(progress.file.size())));
  }
  ShowStatus(status);
  constexpr int kSteps = 1000;
  const double part = progress.total == 0 ? 1.0
                                          : static_cast<double>(progress.done) /
                                                static_cast<double>(progress.total);
  RunProgress->setRange(0, kSteps);
  RunProgress->setValue(static_cast<int>(part * kSteps));
  QString text =
      progress.inBytes
          ? QString::fromStdString(ByteText(progress.done) + " of " + ByteText(progress.total))
          : QStringLiteral("%1 %").arg(static_cast<int>(part * 100));
  if (progress.secondsLeft) {
    text += QStringLiteral(", %1 left")
                .arg(QString::fromStdString(DurationText(*progress.secondsLeft)));
  }
  RunProgress->setFormat(text);
}

void TTermsift::ShowStatus(const QString& text) {
  if (!BtnCancel->isEnabled()) return;  // "Cancelling..." stays until the run stops
  RunStatus->setText(
      RunStatus->fontMetrics().elidedText(text, Qt::ElideMiddle, RunStatus->width()));
  RunStatus->setToolTip(text);
}

// While a run works, nothing that makes up the run can change, and no second run can start:
// input that the disabled controls get is dropped, not kept for later.
void TTermsift::SetRunning(bool running) {
  const QList<QWidget*> runControls = {JmenaVstupu,
                                       InputDruh,
                                       InputKodovani,
                                       btnclear,
                                       Nacti,
                                       JmenaVstupu2,
                                       InputDruh2,
                                       InputKodovani2,
                                       BtnClear2,
                                       Nacti2,
                                       EdSignificance,
                                       ChBatchMode,
                                       ChPosOnly,
                                       ChObsahuje,
                                       ChCaseSensitive,
                                       Jed,
                                       Vysledek->BtnNacti};
  if (running) {
    RunStatus->clear();
    RunStatus->setToolTip({});
    RunProgress->setRange(0, 0);
    RunProgress->setFormat({});
    BtnCancel->setEnabled(true);
    focusBeforeRun_ = QApplication::focusWidget();
  }
  for (QWidget* widget : {static_cast<QWidget*>(RunStatus), static_cast<QWidget*>(RunProgress),
                          static_cast<QWidget*>(BtnCancel)}) {
    widget->setVisible(running);
  }
  for (QWidget* control : runControls) control->setEnabled(!running);
  if (running) {
    setCursor(Qt::BusyCursor);
    if (runControls.contains(focusBeforeRun_.data())) BtnCancel->setFocus();
  } else {
    unsetCursor();
    if (focusBeforeRun_ && isActiveWindow() && focusWidget() != focusBeforeRun_) {
      focusBeforeRun_->setFocus();
    }
  }
}

void TTermsift::Button1Click() {
  if (ChBatchMode->isChecked()) {
    dialogs_.Message(this, QStringLiteral("This action is not available for the batchmode. The "
                                          "result is to be found \"BatchKeywordsOutput.txt\"."));
    return;
  }
  Vysledek->ShowWindow();
}

void TTermsift::BtnInfoClick() {
  frmInfo->show();
  frmInfo->raise();
  frmInfo->activateWindow();
}

void TTermsift::FormClose() {
  Vysledek->ReleaseResults();
}

void TTermsift::closeEvent(QCloseEvent* event) {
  // The window closes once the run has stopped.
  if (RunInProgress()) {
    closeAfterRun_ = true;
    BtnCancelClick();
    event->ignore();
    return;
  }
  FormClose();
  RememberChoices();
  Vysledek->hide();
  frmInfo->hide();
  QWidget::closeEvent(event);
}

}  // namespace termsift::gui
