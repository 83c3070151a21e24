/*
 * Drives the real main window with simulated clicks, keys, drops and closes, and checks what a
 * user would see: controls, file lists, messages, the result table and the batch file. Before each
 * test init() builds a new App, whose fake dialogs give prepared answers and record what was
 * shown. A run works in a thread of its own, so tests either wait for its end in FindTheKeywords()
 * or hold its reading at a chosen chunk with a ChunkGate. Chunk settings outlive the App, so a
 * test that changes them has to put them back.
 */
#include "gui/app/ttermsift.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "core/corpus/input/filebytes.h"
#include "core/run/confidencelevel.h"
#include "core/run/progressmeter.h"
#include "core/stats/measures.h"
#include "gui/app/filelistmemo.h"
#include "gui/app/windowrunhost.h"
#include "gui/common/preferences.h"
#include "gui/info/tfrminfo.h"
#include "gui/results/resulttableview.h"
#include "gui/results/tvysledek.h"
#include "tests/gui/fakedialogs.h"
#include "tests/support/chunkgate.h"

using termsift::gui::TTermsift;

namespace {

// The expected texts are written out here and not taken from the program, so a changed wording
// fails the tests. kNoData is also expected as a line of the batch file, not only as a message.
const QString kUseLoad =
    QStringLiteral("Use the \"Load input files\" button to determine input files.");
const QString kNoData =
    QStringLiteral("No data to process. Perhaps the input is in unexpected formating.");
const QString kDone = QStringLiteral("Done!");
const QString kBatchCancelled = QStringLiteral(
    "Cancelled. \"BatchKeywordsOutput.txt\" holds every file finished before the cancel.");
const QString kBatchShow = QStringLiteral(
    "This action is not available for the batchmode. The result is to be found "
    "\"BatchKeywordsOutput.txt\".");

// The one message that names what a run passed over.
QString PassedOver(const QStringList& lines) {
  // A heading, then one line per entry. Tests compare the whole message, so the order of the
  // entries counts too.
  return QStringLiteral("Passed over:\n") + lines.join(u'\n');
}

// A path that is missing from both lists is reported once for each, so such expectations hold this
// line twice.
QString NoSuchFile(const QString& path) {
  return u'"' + path + QStringLiteral("\": no such file");
}

// A failing QVERIFY returns from this helper only; the test is marked as failed but its body goes
// on. The bytes reach the disk when `file` is destroyed at the end of the function.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Each word is followed by a blank, also the last, so more text can be appended directly. The size
// is times * (word length + 1) bytes, on which the tests with many chunks rely.
QByteArray Repeated(const QByteArray& word, int times) {
  QByteArray text;
  for (int i = 0; i < times; ++i) text += word + ' ';
  return text;
}

// A reference corpus and an explored text in which "zebra" is far more frequent than the
// reference predicts: 1001 reference tokens, 40 explored tokens.
struct Corpus {
  // Has to stay the first member: the paths below are initialised from it in declaration order. It
  // also deletes the files when the Corpus goes out of scope.
  QTemporaryDir dir;
  QString reference = dir.filePath(QStringLiteral("ref.txt"));
  QString explored = dir.filePath(QStringLiteral("exp.txt"));
  QString missing = dir.filePath(QStringLiteral("missing.txt"));

  // "zebra" is 20 of 40 tokens here against 1 of 1001 in the reference. Taken together the texts
  // have 1001 + 40 = 1041 tokens, the total that the tests expect. `missing` is never written.
  Corpus() {
    WriteFile(reference, Repeated("the", 500) + Repeated("cat", 500) + "zebra");
    WriteFile(explored, Repeated("zebra", 20) + Repeated("the", 20));
  }
  // The name of a file without its ".txt", which a run appends.
  static QString Bare(const QString& path) { return path.chopped(4); }
};

// The main window with its two companion windows, a fake for every dialog, what it remembers
// in `settingsFile`, and the batch file in a directory of its own: the user takes the proposed
// batch file and agrees to replace it.
struct App {
  // The window and the save dialog get the same path, so a batch run goes to the proposed file
  // unless a test changes `saveAnswer`.
  App(const QString& batchDirectory, const QString& settingsFile)
      : preferences(settingsFile), window(dialogs, preferences, BatchPathIn(batchDirectory), u'.') {
    dialogs.saveAnswer = BatchPathIn(batchDirectory);
    dialogs.replaceAnswer = true;
  }
  static QString BatchPathIn(const QString& directory) {
    return directory + QStringLiteral("/BatchKeywordsOutput.txt");
  }
  // The order of the members matters: `window` is built from the other two, so it comes last and
  // is destroyed first.
  termsift::gui::Preferences preferences;
  FakeDialogs dialogs;
  TTermsift window;
};

// Entry `row` of the result table; the header row is the model's horizontal header.
QString Cell(const QAbstractItemModel& model, int row, int column) {
  // As the tests use it, column 0 is the word type, column 2 its frequency in the reference and
  // column 3 its frequency in the text to explore; column 1 is what the rows are sorted by.
  return model.data(model.index(row, column)).toString();
}

QString Header(const QAbstractItemModel& model, int column) {
  return model.headerData(column, Qt::Horizontal).toString();
}

// A file that cannot be opened gives the same empty array as an empty file, so tests that care
// about the difference ask QFile::exists.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each one, and
// initTestCase() once at the start. A slot whose name ends in _data supplies the rows for the slot
// it is named after. The helpers are ordinary private methods, so they are not run as tests. W()
// and D() reach into the current App, so a reference taken from them is dangling after Restart().
class TTermsiftTest : public QObject {
  Q_OBJECT

 private:
  // Both directories belong to the test object and not to the App, so the settings and the batch
  // file are still there when Restart() builds a new window.
  QTemporaryDir batchDir_;
  QTemporaryDir settingsDir_;
  std::unique_ptr<App> app_;
  QString SettingsFile() const { return settingsDir_.filePath(QStringLiteral("termsift.conf")); }
  // The window as the program would start it again, with what it remembers.
  void Restart(const QString& batchDirectory) {
    // Without this reset, make_unique would build the new window while the old one still exists,
    // and both would work with the same settings file.
    app_.reset();
    app_ = std::make_unique<App>(batchDirectory, SettingsFile());
  }
  // The closing message of a batch run that wrote the batch file.
  QString BatchDone() const { return termsift::gui::BatchDoneText(BatchFile()); }
  TTermsift& W() { return app_->window; }
  FakeDialogs& D() { return app_->dialogs; }
  QString BatchFile() const {
    return batchDir_.filePath(QStringLiteral("BatchKeywordsOutput.txt"));
  }
  // Clicks "Find the keywords", clicks "Cancel" while the reading is held at chunk `chunk`, and
  // waits until the run has ended; false when the reading read more after the cancel.
  bool CancelAtChunk(int chunk) {
    // The gate has to be in place before the click, as the run may reach its first chunk right
    // after it.
    termsift::testing::ChunkGate gate(chunk);
    QTest::mouseClick(W().Jed, Qt::LeftButton);
    // Waits with the event loop running; false here means that the run never got as far as this
    // chunk.
    if (!QTest::qWaitFor([&] { return gate.Held(); }, 20000)) return false;
    W().BtnCancel->click();
    // Released only after the cancel. The reading is held until then, so the run is sure to meet
    // the cancel before it could take another chunk.
    gate.Release();
    if (!QTest::qWaitFor([&] { return !W().RunInProgress(); }, 20000)) return false;
    // An equal number shows that no chunk was read after the one at which the run was held.
    return gate.Chunks() == chunk;
  }
  // Clicks "Find the keywords" and waits until the run, which works in a thread, has ended.
  void FindTheKeywords() {
    // The click returns while the run still works, and the wait below processes the events through
    // which the window learns of the end. On a timeout only this helper returns, so the checks of
    // the calling test still run.
    QTest::mouseClick(W().Jed, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!W().RunInProgress(), 20000);
  }

 private slots:
  // The windows read their remembered choices from the tests' settings, not the user's.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // The files are deleted before the window is built, because it takes its remembered choices from
  // the settings file. A leftover batch file would bring up the question about replacing it.
  void init() {
    QFile::remove(BatchFile());
    QFile::remove(SettingsFile());
    app_ = std::make_unique<App>(batchDir_.path(), SettingsFile());
  }
  // Otherwise the old window would live on until init() has built the next one.
  void cleanup() { app_.reset(); }

  void WindowStartsAtItsDesignedSize() {
    QCOMPARE(W().windowTitle(), QStringLiteral("Termsift"));
    QCOMPARE(W().size(), QSize(522, 662));
    QCOMPARE(W().minimumSize(), QSize(446, 230));
    QVERIFY(!W().Vysledek->isVisible());
    // Hidden but already there: the two companions are created with the main window, and
    // isWindow() shows that they are windows of their own and not panels inside it.
    QVERIFY(!W().frmInfo->isVisible());
    QVERIFY(W().Vysledek->isWindow());
    QVERIFY(W().frmInfo->isWindow());
  }

  void ControlsStartWithTheirTextsAndDefaults() {
    QCOMPARE(W().Nacti->text(), QStringLiteral("Load input files (texts to explore)"));
    QCOMPARE(W().Nacti2->text(), QStringLiteral("Load input files (reference corpus)"));
    QCOMPARE(W().Jed->text(), QStringLiteral("Find the keywords"));
    QCOMPARE(W().Button1->text(), QStringLiteral("Show results"));
    QCOMPARE(W().BtnInfo->text(), QStringLiteral("Info"));
    QCOMPARE(W().EdSignificance->text(), QStringLiteral("95"));
    QCOMPARE(W().EdSignificanceLabel->text(), QStringLiteral("Confidence level (%)  "));
    QCOMPARE(W().EdSignificanceLabel->buddy(), static_cast<QWidget*>(W().EdSignificance));
    // Each entry gives the box, its caption and its state at the start. The blank at the end of
    // the third caption is part of the text.
    const QList<std::tuple<QCheckBox*, QString, bool>> boxes = {
        {W().ChBatchMode, QStringLiteral("Batch mode"), false},
        {W().ChPosOnly, QStringLiteral("Positive keywords only"), true},
        {W().ChObsahuje, QStringLiteral("The reference corpus contains the text to explore "),
         false},
        {W().ChCaseSensitive, QStringLiteral("Case sensitive"), true},
    };
    for (const auto& [box, text, checked] : boxes) {
      QCOMPARE(box->text(), text);
      QCOMPARE(box->isChecked(), checked);
    }
    for (QPlainTextEdit* memo : {W().JmenaVstupu, W().JmenaVstupu2}) {
      QVERIFY(memo->toPlainText().isEmpty());
      QVERIFY(!memo->isReadOnly());
      QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
      QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
      QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
      // Tab leaves the memo and types no TAB character, which TabWalksTheWholeWindow depends on.
      QVERIFY(memo->tabChangesFocus());
    }
    QVERIFY(W().btnclear->text().isEmpty());
  }

  void ClearButtonsShowARedCrossAndAGreyOutlineWhenDisabled() {
    for (QPushButton* clear : {W().btnclear, W().BtnClear2}) {
      const QIcon icon = clear->icon();
      const QImage normal = icon.pixmap(16, QIcon::Normal).toImage();
      const QImage disabled = icon.pixmap(16, QIcon::Disabled).toImage();
      // The middle of the 16 by 16 picture, where the strokes of the cross meet. The limits on the
      // colour leave room for shading and smoothed edges.
      const QColor centre = normal.pixelColor(8, 8);
      QVERIFY(centre.red() > 150 && centre.green() < 80 && centre.blue() < 80);
      QCOMPARE(disabled.pixelColor(8, 8).alpha(), 0);
      // Counts the visible pixels, since a picture that is wholly transparent would pass the grey
      // test without one pixel being looked at.
      int outline = 0;
      for (int y = 0; y < disabled.height(); ++y) {
        for (int x = 0; x < disabled.width(); ++x) {
          const QColor pixel = disabled.pixelColor(x, y);
          if (pixel.alpha() == 0) continue;
          ++outline;
          QVERIFY(pixel.red() == pixel.green() && pixel.green() == pixel.blue());
        }
      }
      QVERIFY(outline > 0);
    }
  }

  void FormatListsOfferTheSixFormats() {
    // The order is part of what is tested: other tests and the remembered choice refer to a format
    // by its index, such as 5 for the last one.
    const QStringList items = {
        QStringLiteral("Standard text (UTF-8)"),
        QStringLiteral("Arabic text (UTF-8), vocalisation insensitive"),
        QStringLiteral("Words delimited by new lines (UTF-8)"),
        QStringLiteral("Words delimited by white spaces (UTF-8)"),
        QStringLiteral("Words delimited by tabs (UTF-8)"),
        QStringLiteral("Concordance ( UTF-8)"),
    };
    for (QComboBox* list : {W().InputDruh, W().InputDruh2}) {
      QVERIFY(!list->isEditable());
      QCOMPARE(list->count(), items.size());
      for (int i = 0; i < items.size(); ++i) QCOMPARE(list->itemText(i), items[i]);
      QCOMPARE(list->currentIndex(), 0);
      QCOMPARE(list->toolTip(), QStringLiteral("Input files format"));
    }
  }

  void EncodingListsOfferAutoAndTheCommonEncodings() {
    for (QComboBox* list : {W().InputKodovani, W().InputKodovani2}) {
      QVERIFY(list->isEditable());
      QCOMPARE(list->currentText(), QStringLiteral("auto"));
      for (const char* name :
           {"utf-8", "utf-16le", "windows-1250", "windows-1251", "koi8-r", "iso-8859-2"}) {
        // findText gives -1 for a name that is not in the list, and 0 would be the first entry, so
        // each of these has to come after another entry.
        QVERIFY2(list->findText(QString::fromLatin1(name)) > 0, name);
      }
    }
    // Beside the format, in the strip of its list.
    QCOMPARE(W().InputKodovani->parentWidget(), W().Panel1);
    QCOMPARE(W().InputKodovani2->parentWidget(), W().Panel2);
  }

  void EachListIsReadInTheEncodingChosenBesideIt() {
    Corpus corpus;
    // The Russian word for "world" twenty times in Windows-1251, once in KOI8-R in the reference.
    WriteFile(corpus.explored, Repeated("\xEC\xE8\xF0", 20) + Repeated("the", 20));
    // The same word in other bytes. The frequency of 1 in the reference comes out only if both
    // files decode to the same letters, each in its own encoding.
    WriteFile(corpus.reference, Repeated("the", 500) + Repeated("cat", 500) + "\xCD\xC9\xD2");
    W().JmenaVstupu->setPlainText(corpus.explored);
    W().JmenaVstupu2->setPlainText(corpus.reference);
    // The two ways to choose are both used: a name set as text here and an entry picked by its
    // index on the next line.
    W().InputKodovani->setCurrentText(QStringLiteral("windows-1251"));
    W().InputKodovani2->setCurrentIndex(W().InputKodovani2->findText(QStringLiteral("koi8-r")));
    FindTheKeywords();
    QVERIFY2(D().errors.isEmpty(), qPrintable(D().errors.join(u'|')));
    QVERIFY(D().messages.isEmpty());
    const QAbstractItemModel& model = *W().Vysledek->Tabulka->model();
    QCOMPARE(Cell(model, 0, 0), QString::fromUtf8("\xD0\xBC\xD0\xB8\xD1\x80"));
    QCOMPARE(Cell(model, 0, 2), QStringLiteral("1"));
    QCOMPARE(Cell(model, 0, 3), QStringLiteral("20"));

    // A name no converter knows stops the run with an error that names it.
    W().InputKodovani2->setCurrentText(QStringLiteral(" x-no-such-encoding "));
    FindTheKeywords();
    // The blanks around the name are gone in the message. The list holds this one error, so the
    // first run added none.
    QCOMPARE(D().errors, QStringList{QStringLiteral("Unknown encoding \"x-no-such-encoding\".")});
  }

  void ALikelyOtherEncodingIsNamedWithWhatWasPassedOver() {
    Corpus corpus;
    // Russian prose in Windows-1251, read with the automatic rule as Windows-1252.
    const QString sentence = QStringLiteral(
        "\u0412 \u044D\u0442\u043E\u043C \u0433\u043E\u0440\u043E\u0434\u0435 "
        "\u0436\u0438\u0432\u0443\u0442 \u043B\u044E\u0434\u0438, \u043A\u043E\u0442"
        "\u043E\u0440\u044B\u0435 \u043B\u044E\u0431\u044F\u0442 \u0441\u0432\u043E"
        "\u0439 \u043A\u0440\u0430\u0439 \u0438 \u0447\u0438\u0442\u0430\u044E\u0442 "
        "\u043A\u043D\u0438\u0433\u0438 \u043F\u043E \u0432\u0435\u0447\u0435\u0440"
        "\u0430\u043C.\n");
    QByteArray windows1251;
    for (const QChar c : sentence) {
      // In Windows-1251 the letters U+0410 to U+044F stand in the same order at 0xC0 to 0xFF, so
      // one offset converts them: U+0412 becomes 0x02 + 0xC0 = 0xC2. The sentence has no other
      // letters, and ASCII stays as it is.
      windows1251 += c.unicode() < 0x80 ? static_cast<char>(c.unicode())
                                        : static_cast<char>(c.unicode() - 0x410 + 0xC0);
    }
    WriteFile(corpus.explored, windows1251.repeated(20) + Repeated("zebra", 20));
    W().JmenaVstupu->setPlainText(corpus.explored);
    W().JmenaVstupu2->setPlainText(corpus.reference);
    FindTheKeywords();
    QVERIFY2(D().errors.isEmpty(), qPrintable(D().errors.join(u'|')));
    // The guess is a message and not an error, and the encoding it names is the one that the
    // second run below is given.
    QCOMPARE(D().messages,
             QStringList{PassedOver({u'"' + corpus.explored +
                                     QStringLiteral("\": read as Windows-1252, but it looks like "
                                                    "windows-1251 text; choose that encoding for "
                                                    "its list to read it so")})});
    // Read in the encoding named, it says nothing.
    D().messages.clear();
    W().InputKodovani->setCurrentText(QStringLiteral("windows-1251"));
    FindTheKeywords();
    QVERIFY(D().messages.isEmpty());
  }

  void ControlsSitWhereTheyWereDesigned() {
    W().show();
    QVERIFY(QTest::qWaitForWindowExposed(&W()));
    QCOMPARE(W().Panel5->height(), 135);
    // QRect::bottom() is the last row inside the rectangle, so height - 1 means that the panel
    // touches the lower edge. The same goes for right() further down.
    QCOMPARE(W().Panel5->geometry().bottom(), W().height() - 1);
    QCOMPARE(W().Panel1->height(), 27);
    QCOMPARE(W().Panel2->height(), 27);
    QCOMPARE(W().btnclear->width(), 29);
    QCOMPARE(W().BtnClear2->width(), 29);
    QCOMPARE(W().Nacti->width(), 184);
    QCOMPARE(W().Nacti2->width(), 184);
    QCOMPARE(W().Nacti->geometry().right(), W().width() - 1);
    // The clear button ends exactly where the load button begins, with neither a gap nor an
    // overlap.
    QCOMPARE(W().btnclear->geometry().right() + 1, W().Nacti->x());
    // The two halves may differ by one pixel, as an odd height cannot be split evenly.
    QVERIFY(qAbs(W().Panel3->height() - W().Panel4->height()) <= 1);
    QCOMPARE(W().EdSignificance->geometry(), QRect(119, 16, 50, 21));
    QVERIFY(W().EdSignificanceLabel->x() >= 0);
    QVERIFY(W().EdSignificanceLabel->geometry().right() < W().EdSignificance->x());
    // The captions of a row of check boxes must not run into the next box.
    QVERIFY(W().ChPosOnly->geometry().right() < W().ChObsahuje->x());
    QVERIFY(W().ChObsahuje->geometry().right() < W().ChCaseSensitive->x());
    QCOMPARE(W().ChBatchMode->pos(), QPoint(9, 46));
    QCOMPARE(W().ChPosOnly->pos(), QPoint(9, 69));
    QCOMPARE(W().ChObsahuje->pos(), QPoint(142, 69));
    QCOMPARE(W().ChCaseSensitive->pos(), QPoint(415, 70));
    QCOMPARE(W().Jed->geometry(), QRect(0, 104, 129, 25));
    QCOMPARE(W().Button1->geometry(), QRect(135, 104, 90, 25));
    // 480 + 42 = 522, the width of the window, so the button ends at the right edge.
    QCOMPARE(W().BtnInfo->geometry(), QRect(480, 104, 42, 25));
  }

  void WideningWidensTheListsAndMovesOnlyInfo() {
    W().show();
    QVERIFY(QTest::qWaitForWindowExposed(&W()));
    const int listWidth = W().InputDruh->width();
    // 200 pixels wider than the starting width of 522. The format lists take the whole gain, and
    // the Info button moves with the edge to 722 - 42 = 680.
    W().resize(722, 800);
    QCOMPARE(W().InputDruh->width(), listWidth + 200);
    QCOMPARE(W().InputDruh2->width(), listWidth + 200);
    QCOMPARE(W().BtnInfo->geometry(), QRect(680, 104, 42, 25));
    QCOMPARE(W().Jed->geometry(), QRect(0, 104, 129, 25));
    QCOMPARE(W().Button1->geometry(), QRect(135, 104, 90, 25));
    QCOMPARE(W().Panel5->height(), 135);
    QVERIFY(qAbs(W().Panel3->height() - W().Panel4->height()) <= 1);
    // Smaller than the minimum size, so the window stops at 446 by 230.
    W().resize(100, 100);
    QCOMPARE(W().size(), QSize(446, 230));
  }

  void TabWalksTheWholeWindow() {
    W().show();
    W().activateWindow();
    // Keyboard focus exists only in an active window; without this wait focusWidget() could be
    // null.
    QVERIFY(QTest::qWaitForWindowActive(&W()));
    // The first list stands at both ends, so the walk also shows that Tab comes back round from
    // the last control.
    const QList<QWidget*> order = {
        W().JmenaVstupu,     W().InputDruh,      W().InputKodovani, W().btnclear,
        W().Nacti,           W().JmenaVstupu2,   W().InputDruh2,    W().InputKodovani2,
        W().BtnClear2,       W().Nacti2,         W().BtnInfo,       W().Jed,
        W().Button1,         W().EdSignificance, W().ChPosOnly,     W().ChObsahuje,
        W().ChCaseSensitive, W().ChBatchMode,    W().JmenaVstupu};
    W().JmenaVstupu->setFocus();
    for (qsizetype i = 1; i < order.size(); ++i) {
      // The key goes to whatever has the focus now, as it would for a user, so one wrong step
      // shows at the next comparison.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    QVERIFY(W().JmenaVstupu->toPlainText().isEmpty());
    // An encoding box takes what is typed into it, and Tab still moves on.
    W().InputKodovani->setFocus();
    // Selects the "auto" already in the box, so that the typed name replaces it and is not added
    // to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cp1251"));
    QCOMPARE(W().InputKodovani->currentText(), QStringLiteral("cp1251"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), W().btnclear);
  }

  void LoadingAppendsTheChosenPathsOneALine() {
    // One answer for each click in turn; the empty one stands for a cancelled dialog.
    D().openAnswers = {
        {QStringLiteral("/a/x.txt"), QStringLiteral("/a/y.txt"), QStringLiteral("/a/z.txt")},
        {QStringLiteral("/a/x.txt")},
        {}};
    QTest::mouseClick(W().Nacti, Qt::LeftButton);
    QCOMPARE(W().JmenaVstupu->toPlainText(), QStringLiteral("/a/x.txt\n/a/y.txt\n/a/z.txt"));
    QTest::mouseClick(W().Nacti, Qt::LeftButton);
    // A file that is already in the list is added again: loading does not remove repeats.
    QCOMPARE(W().JmenaVstupu->toPlainText(),
             QStringLiteral("/a/x.txt\n/a/y.txt\n/a/z.txt\n/a/x.txt"));
    QTest::mouseClick(W().Nacti, Qt::LeftButton);  // cancelled
    QCOMPARE(W().JmenaVstupu->toPlainText(),
             QStringLiteral("/a/x.txt\n/a/y.txt\n/a/z.txt\n/a/x.txt"));
    QVERIFY(W().JmenaVstupu2->toPlainText().isEmpty());
    // The cancelled click is recorded too, hence three titles.
    QCOMPARE(D().openTitles, QStringList(3, QStringLiteral("Load text input files (UTF-8)")));
  }

  void LoadingAfterTypedTextStartsOnANewLine() {
    // A line end is added only where the text does not already end in one, and blank lines typed
    // before stay as they are.
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("typed"), QStringLiteral("typed\n/b/r.txt")},
        {QStringLiteral("typed\n"), QStringLiteral("typed\n/b/r.txt")},
        {QStringLiteral("\n\n"), QStringLiteral("\n\n/b/r.txt")},
    };
    for (const auto& [before, after] : cases) {
      W().JmenaVstupu2->setPlainText(before);
      D().openAnswers = {{QStringLiteral("/b/r.txt")}};
      QTest::mouseClick(W().Nacti2, Qt::LeftButton);
      QCOMPARE(W().JmenaVstupu2->toPlainText(), after);
    }
  }

  void ClearEmptiesOnlyItsOwnList() {
    W().JmenaVstupu->setPlainText(QStringLiteral("explored"));
    W().JmenaVstupu2->setPlainText(QStringLiteral("reference"));
    QTest::mouseClick(W().btnclear, Qt::LeftButton);
    QVERIFY(W().JmenaVstupu->toPlainText().isEmpty());
    QCOMPARE(W().JmenaVstupu2->toPlainText(), QStringLiteral("reference"));
    // Filled again, so that the second button also has a full neighbour to leave alone.
    W().JmenaVstupu->setPlainText(QStringLiteral("explored"));
    QTest::mouseClick(W().BtnClear2, Qt::LeftButton);
    QCOMPARE(W().JmenaVstupu->toPlainText(), QStringLiteral("explored"));
    QVERIFY(W().JmenaVstupu2->toPlainText().isEmpty());
  }

  void EmptyListStopsTheRunWithAMessage_data() {
    // "e" and "r" are no real files, which shows that an empty list stops the run before a name is
    // looked up. Batch mode adds its closing message after the one about the list.
    QTest::addColumn<QString>("explored");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("batch");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("no explored") << QString() << QStringLiteral("r") << false
                                 << QStringList{kUseLoad};
    QTest::newRow("no reference") << QStringLiteral("e") << QString() << false
                                  << QStringList{kUseLoad};
    QTest::newRow("neither") << QString() << QString() << false << QStringList{kUseLoad};
    QTest::newRow("batch") << QStringLiteral("e") << QString() << true
                           << QStringList{kUseLoad, kDone};
  }
  void EmptyListStopsTheRunWithAMessage() {
    QFETCH(QString, explored);
    QFETCH(QString, reference);
    QFETCH(bool, batch);
    QFETCH(QStringList, messages);
    W().JmenaVstupu->setPlainText(explored);
    W().JmenaVstupu2->setPlainText(reference);
    W().ChBatchMode->setChecked(batch);
    FindTheKeywords();
    QCOMPARE(D().messages, messages);
    QVERIFY(D().errors.isEmpty());
    // Both lists are unchanged: nothing is tidied when the run stops this early.
    QCOMPARE(W().JmenaVstupu->toPlainText(), explored);
    QCOMPARE(W().JmenaVstupu2->toPlainText(), reference);
    QVERIFY(!QFile::exists(BatchFile()));
    QVERIFY(!W().Vysledek->isVisible());
  }

  void InteractiveRunShowsSortedResultsAndTidiesTheLists() {
    Corpus corpus;
    // The blank line and the missing name have to go from the list. The reference below is given
    // without its ending, which the run adds.
    W().JmenaVstupu->setPlainText(corpus.explored + QStringLiteral("\n\n") + corpus.missing);
    W().JmenaVstupu2->setPlainText(Corpus::Bare(corpus.reference) + u'\n' + corpus.missing + u'\n');
    FindTheKeywords();

    QVERIFY2(D().errors.isEmpty(), qPrintable(D().errors.join(u'|')));
    // The missing file stands in both lists and is named twice, but in a single message.
    QCOMPARE(D().messages,
             QStringList{PassedOver({NoSuchFile(corpus.missing), NoSuchFile(corpus.missing)})});
    QCOMPARE(W().JmenaVstupu->toPlainText(), corpus.explored);
    QCOMPARE(W().JmenaVstupu2->toPlainText(), corpus.reference);
    QVERIFY(W().Vysledek->isVisible());

    const termsift::ResultList& results = W().Vysledek->Results();
    QVERIFY(results.Data.has_value());
    // The total takes in both texts, 1001 + 40, as the box saying that the reference contains the
    // text is not checked.
    QCOMPARE(results.D, 1041u);
    QCOMPARE(results.Subd, 40u);

    const QAbstractItemModel& model = *W().Vysledek->Tabulka->model();
    QCOMPARE(model.rowCount(), static_cast<int>(results.Data->size()));
    QVERIFY(model.rowCount() >= 1);
    QCOMPARE(Header(model, 0), QStringLiteral("Type"));
    QCOMPARE(Header(model, 2), QStringLiteral("Freq. in the ref. text (out of 1041 tokens)"));
    QCOMPARE(Header(model, 3), QStringLiteral("Freq. in the subtext (out of 40 tokens)"));
    QCOMPARE(Cell(model, 0, 0), QStringLiteral("zebra"));
    QCOMPARE(Cell(model, 0, 2), QStringLiteral("1"));
    QCOMPARE(Cell(model, 0, 3), QStringLiteral("20"));
    for (int row = 1; row < model.rowCount(); ++row) {
      // Compared as numbers, because as text "9" would come after "10". Equal values may follow
      // each other.
      QVERIFY(Cell(model, row - 1, 1).toDouble() >= Cell(model, row, 1).toDouble());
    }
  }

  void ARunCountsTheFilesAloneForTheColumnsOfSpreadShown() {
    Corpus corpus;
    const QString second = corpus.dir.filePath(QStringLiteral("second.txt"));
    WriteFile(second, Repeated("the", 10));
    W().JmenaVstupu->setPlainText(corpus.explored + u'\n' + second);
    W().JmenaVstupu2->setPlainText(corpus.reference);
    FindTheKeywords();
    // With no column of spread shown, the run leaves out the count per file, and the pointer stays
    // null.
    QCOMPARE(W().Vysledek->Results().dispersion, nullptr);

    W().Vysledek->SetMeasures({termsift::FindMeasureColumn("range_text")});
    FindTheKeywords();
    QVERIFY2(D().errors.isEmpty(), qPrintable(D().errors.join(u'|')));
    const QAbstractItemModel& model = *W().Vysledek->Tabulka->model();
    QCOMPARE(Cell(model, 0, 0), QStringLiteral("zebra"));
    // "zebra" is in the explored file but not in second.txt, so its range over the two files is 1.
    // Column 6 is the one just chosen.
    QCOMPARE(Cell(model, 0, 6), QStringLiteral("1"));
    // Takes the column away again, so that the test leaves no chosen measure behind.
    W().Vysledek->SetMeasures({});
  }

  void RunWithTooFewWordTypesSaysSo() {
    Corpus corpus;
    const QString single = corpus.dir.filePath(QStringLiteral("single.txt"));
    // Thirty tokens but a single word type, which is too few for a result.
    WriteFile(single, Repeated("zebra", 30));
    W().JmenaVstupu->setPlainText(single + u'\n' + corpus.missing);
    W().JmenaVstupu2->setPlainText(corpus.reference);
    // The message comes after the lists were tidied, and the memos already show it.
    QString exploredBehindMessage;
    // Runs at the moment of each message, and the last call wins, so the comparison sees the memo
    // as it was behind kNoData. The lambda refers to a local variable and is removed right after
    // the run.
    D().onMessage = [&] { exploredBehindMessage = W().JmenaVstupu->toPlainText(); };
    FindTheKeywords();
    D().onMessage = nullptr;
    QCOMPARE(D().messages, (QStringList{PassedOver({NoSuchFile(corpus.missing)}), kNoData}));
    QCOMPARE(exploredBehindMessage, single);
    QVERIFY(!W().Vysledek->isVisible());
    // The run has replaced the results although their window stays closed.
    QVERIFY(W().Vysledek->Results().Data.has_value());
  }

  void WhatTheRunPassedOverIsNamedInOneMessage() {
    Corpus corpus;
    QStringList reference = {corpus.reference};
    QStringList passedOver;
    // Twelve missing files and the folder in the other list make 13 entries. The message names the
    // first ten, so 13 - 10 = 3 are left to be counted.
    for (int i = 1; i <= 12; ++i) {
      reference.append(corpus.dir.filePath(QStringLiteral("gone%1.txt").arg(i)));
      passedOver.append(NoSuchFile(reference.back()));
    }
    const QString list = corpus.dir.filePath(QStringLiteral("list.txt"));
    WriteFile(list, "zebra\t3\nno count\n");
    W().JmenaVstupu2->setPlainText(reference.join(u'\n'));
    W().JmenaVstupu->setPlainText(corpus.explored + u'\n' + corpus.dir.path());
    FindTheKeywords();
    QCOMPARE(D().messages,
             QStringList{PassedOver(passedOver.mid(0, 10)) + QStringLiteral("\nand 3 more")});
    QVERIFY(W().Vysledek->isVisible());
    QCOMPARE(W().JmenaVstupu2->toPlainText(), corpus.reference);
    QCOMPARE(W().JmenaVstupu->toPlainText(), corpus.explored);

    // A list of a folder alone says why there is no data; lines without a count are named.
    D().messages.clear();
    // The messages of this run and the next are collected and compared together at the end, so
    // their order is tested as well.
    W().JmenaVstupu->setPlainText(corpus.dir.path());
    FindTheKeywords();
    W().JmenaVstupu2->setPlainText(list);
    // Index 5 is the format whose lines hold a word and its count.
    W().InputDruh2->setCurrentIndex(5);
    W().JmenaVstupu->setPlainText(corpus.explored);
    FindTheKeywords();
    QCOMPARE(
        D().messages,
        (QStringList{
            PassedOver({u'"' + corpus.dir.path() + QStringLiteral("\": a directory")}), kNoData,
            PassedOver({u'"' + list + QStringLiteral("\": 1 line without a valid count (line 2)")}),
            kNoData}));
  }

  void BatchRunWritesTheFileAndLeavesTheExploredList() {
    Corpus corpus;
    const QString exploredText = Corpus::Bare(corpus.explored) + u'\n' + corpus.missing + u'\n';
    W().JmenaVstupu->setPlainText(exploredText);
    W().JmenaVstupu2->setPlainText(corpus.reference + u'\n' + corpus.missing);
    W().ChBatchMode->setChecked(true);
    FindTheKeywords();

    QVERIFY2(D().errors.isEmpty(), qPrintable(D().errors.join(u'|')));
    QCOMPARE(D().messages,
             (QStringList{PassedOver({NoSuchFile(corpus.missing), NoSuchFile(corpus.missing)}),
                          BatchDone()}));
    // Unlike an interactive run, a batch leaves the list to explore exactly as typed, with the
    // short name and the missing file. The reference is tidied all the same.
    QCOMPARE(W().JmenaVstupu->toPlainText(), exploredText);
    QCOMPARE(W().JmenaVstupu2->toPlainText(), corpus.reference);
    QVERIFY(!W().Vysledek->isVisible());

    const QByteArray bytes = ReadAll(BatchFile());
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF\r\n"));
    QVERIFY(bytes.endsWith("\r\n"));
    // Cuts off the three bytes of the byte-order mark. As the file ends with CR LF, the split
    // gives an empty last element.
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    // From five lines on, the positions looked at below (the first three and the last two) are
    // five different lines.
    QVERIFY(lines.size() >= 5);
    QCOMPARE(lines[0], QString());
    QCOMPARE(lines[1], corpus.explored);
    QVERIFY2(lines[2].startsWith(QStringLiteral("zebra\t")), qPrintable(lines[2]));
    // The last block belongs to the missing file, so a file without data still gets its entry in
    // the output.
    QCOMPARE(lines[lines.size() - 2], kNoData);
    QCOMPARE(lines.back(), QString());
  }

  void BatchFileIsChosenOnceAStartAndRemembered() {
    Corpus corpus;
    QTemporaryDir chosenDir;
    const QString chosen = chosenDir.filePath(QStringLiteral("keywords of Jonah.txt"));
    W().JmenaVstupu->setPlainText(corpus.explored);
    W().JmenaVstupu2->setPlainText(corpus.reference);
    W().ChBatchMode->setChecked(true);
    D().saveAnswer = chosen;
    FindTheKeywords();
    // The dialog proposes the default file; the run writes where the user chose.
    QCOMPARE(D().saveTitles, QStringList{QStringLiteral("Save the batch output as")});
    // The record holds the full proposed path, not just its folder.
    QCOMPARE(D().startFolders, QStringList{BatchFile()});
    QVERIFY(ReadAll(chosen).startsWith("\xEF\xBB\xBF\r\n"));
    QVERIFY(!QFile::exists(BatchFile()));
    QCOMPARE(D().messages, QStringList{termsift::gui::BatchDoneText(chosen)});
    // The chosen file did not exist yet, so there was nothing to ask about.
    QVERIFY(D().overwriteQuestions.isEmpty());

    // The next runs write there without the dialog; the file the first one made is replaced
    // once the user has agreed, and only the first time.
    FindTheKeywords();
    FindTheKeywords();
    // After three runs there is one dialog, from the first, and one question about replacing, from
    // the second; the third asks nothing.
    QCOMPARE(D().saveCalls, 1);
    QCOMPARE(D().overwriteQuestions, QStringList{chosen});
    QCOMPARE(D().messages.size(), 3);

    // Started again, the dialog proposes the file chosen last; it was agreed to already.
    Restart(batchDir_.path());
    W().JmenaVstupu->setPlainText(corpus.explored);
    W().JmenaVstupu2->setPlainText(corpus.reference);
    QVERIFY(W().ChBatchMode->isChecked());
    // The new App has new fake dialogs with their usual answers and empty records, so the answer
    // is set once more and the lists below show this start alone.
    D().saveAnswer = chosen;
    FindTheKeywords();
    QCOMPARE(D().startFolders, QStringList{chosen});
    QVERIFY(D().overwriteQuestions.isEmpty());
    QCOMPARE(D().messages, QStringList{termsift::gui::BatchDoneText(chosen)});
  }

  void BatchRunStartsOnlyWhenTheUserAgrees_data() {
    QTest::addColumn<bool>("chooses");
    // Each row refuses at one of the two steps: choosing the file, or agreeing to replace it.
    QTest::addColumn<bool>("replaces");
    QTest::newRow("dialog cancelled") << false << true;
    QTest::newRow("replacing refused") << true << false;
  }

  void BatchRunStartsOnlyWhenTheUserAgrees() {
    QFETCH(bool, chooses);
    QFETCH(bool, replaces);
    Corpus corpus;
    // Any content will do; the copy makes sure that a batch file exists which could be overwritten
    // by mistake.
    QFile::copy(corpus.reference, BatchFile());
    const QByteArray before = ReadAll(BatchFile());
    W().JmenaVstupu->setPlainText(corpus.explored);
    W().JmenaVstupu2->setPlainText(corpus.reference);
    W().ChBatchMode->setChecked(true);
    if (!chooses) D().saveAnswer.reset();
    D().replaceAnswer = replaces;
    // A plain click without the usual wait: RunInProgress() has to be false at once, which shows
    // that no run was started.
    QTest::mouseClick(W().Jed, Qt::LeftButton);
    QVERIFY(!W().RunInProgress());
    QCOMPARE(ReadAll(BatchFile()), before);
    QCOMPARE(D().messages, QStringList());
    // The question about replacing comes after the choice of a file, so a cancelled dialog never
    // leads to it.
    QCOMPARE(D().overwriteQuestions, chooses ? QStringList{BatchFile()} : QStringList());
    QCOMPARE(W().JmenaVstupu->toPlainText(), corpus.explored);
  }

  void BatchRunWithoutListsAsksNothing() {
    W().ChBatchMode->setChecked(true);
    FindTheKeywords();
    // The lists are checked before the dialog opens, so nobody is asked for a file that would not
    // be written.
    QCOMPARE(D().saveCalls, 0);
    QCOMPARE(D().messages, (QStringList{kUseLoad, kDone}));
  }

  void DoneOffersToOpenTheBatchFilesFolder() {
    Corpus corpus;
    W().JmenaVstupu->setPlainText(corpus.explored);
    W().JmenaVstupu2->setPlainText(corpus.reference);
    W().ChBatchMode->setChecked(true);
    // Stands for a user who takes the offer in the closing message.
    D().actionAnswer = true;
    FindTheKeywords();
    QCOMPARE(D().actions, QStringList{QStringLiteral("Open folder")});
    QCOMPARE(D().openedFolders, QStringList{batchDir_.path()});
    QVERIFY(BatchDone().startsWith(QStringLiteral("Done!\n")));
    QVERIFY(BatchDone().endsWith(BatchFile()));
  }

  void ChoicesAreRememberedFromOneStartToTheNext() {
    // These values all differ from the ones at the start (5 and 2 against 0, each box turned
    // round), so a choice that was not stored would show. The level comes back as it was typed,
    // with its comma.
    W().InputDruh->setCurrentIndex(5);
    W().InputDruh2->setCurrentIndex(2);
    W().EdSignificance->setText(QStringLiteral("99,9"));
    W().ChBatchMode->setChecked(true);
    W().ChPosOnly->setChecked(false);
    W().ChObsahuje->setChecked(true);
    W().ChCaseSensitive->setChecked(false);
    W().close();
    Restart(batchDir_.path());
    QCOMPARE(W().InputDruh->currentIndex(), 5);
    QCOMPARE(W().InputDruh2->currentIndex(), 2);
    QCOMPARE(W().EdSignificance->text(), QStringLiteral("99,9"));
    QVERIFY(W().ChBatchMode->isChecked());
    QVERIFY(!W().ChPosOnly->isChecked());
    QVERIFY(W().ChObsahuje->isChecked());
    QVERIFY(!W().ChCaseSensitive->isChecked());
  }

  void ChoicesOfARunAreRememberedAlsoWithoutClosing() {
    W().InputDruh->setCurrentIndex(3);
    // Both lists are empty, so this run ends with a message and counts nothing, yet the choices
    // are stored.
    FindTheKeywords();
    Restart(batchDir_.path());
    QCOMPARE(W().InputDruh->currentIndex(), 3);
  }

  void LoadingStartsInTheFolderLastLoadedFrom() {
    QTemporaryDir corpusDir;
    const QString file = corpusDir.filePath(QStringLiteral("a.txt"));
    // The second answer is a cancelled dialog, which must not replace the folder remembered from
    // the first.
    D().openAnswers = {{file}, {}};
    W().Nacti->click();
    W().Nacti2->click();
    Restart(batchDir_.path());
    W().Nacti->click();
    // The record began anew with the restarted window, so it holds this one click.
    QCOMPARE(D().startFolders, QStringList{corpusDir.path()});
  }

  void ErrorDuringTheRunShowsTheErrorBox() {
    Corpus corpus;
    const QString missingDirectory = corpus.dir.filePath(QStringLiteral("no/such/directory"));
    // Replaces the App from init() with one whose batch file lies in a directory that does not
    // exist.
    app_ = std::make_unique<App>(missingDirectory, SettingsFile());
    W().JmenaVstupu->setPlainText(corpus.explored);
    W().JmenaVstupu2->setPlainText(corpus.reference + u'\n' + corpus.missing);
    W().ChBatchMode->setChecked(true);
    FindTheKeywords();

    QCOMPARE(D().errors.size(), 1);
    const QString& error = D().errors[0];
    // The file system's reason ends without a full stop; the error box adds one.
    QVERIFY2(error.startsWith(QStringLiteral("Cannot ")), qPrintable(error));
    QVERIFY2(error.contains(missingDirectory), qPrintable(error));
    // The system's text for this error is "No such file or directory"; the full stop comes from
    // the box.
    QVERIFY2(error.endsWith(QStringLiteral("directory.")), qPrintable(error));
    QVERIFY(!D().messages.contains(kDone));
    // The closing message of a batch begins with "Done!" and goes on with a path. The filter finds
    // it inside longer texts, which the exact comparison above would miss.
    QVERIFY(D().messages.filter(kDone).isEmpty());
    // The output is checked before anything is counted, so the lists stay as they were typed.
    QCOMPARE(W().JmenaVstupu2->toPlainText(), corpus.reference + u'\n' + corpus.missing);
  }

  void RunInProgressDisablesTheRunControlsAndTakesNoInput() {
    Corpus corpus;
    W().show();
    const QString exploredText = corpus.explored + u'\n' + corpus.explored;
    W().JmenaVstupu->setPlainText(exploredText);
    W().JmenaVstupu2->setPlainText(corpus.reference);
    W().ChBatchMode->setChecked(true);
    const QList<QWidget*> runControls = {W().JmenaVstupu,
                                         W().InputDruh,
                                         W().InputKodovani,
                                         W().btnclear,
                                         W().Nacti,
                                         W().JmenaVstupu2,
                                         W().InputDruh2,
                                         W().InputKodovani2,
                                         W().BtnClear2,
                                         W().Nacti2,
                                         W().EdSignificance,
                                         W().ChBatchMode,
                                         W().ChPosOnly,
                                         W().ChObsahuje,
                                         W().ChCaseSensitive,
                                         W().Jed,
                                         W().Vysledek->BtnNacti};
    QVERIFY(!W().BtnCancel->isVisible());
    int reports = 0;
    // Counts the changes of the bar from the start; the number is checked after the run.
    connect(W().RunProgress, &QProgressBar::valueChanged, &W(), [&] { ++reports; });
    // The reading waits at its first chunk, so this looks at a run under way.
    {
      termsift::testing::ChunkGate gate(1);
      QTest::mouseClick(W().Jed, Qt::LeftButton);
      QTRY_VERIFY(gate.Held());
      QVERIFY(W().RunInProgress());
      // Looked at while the reading is held, so the run cannot end between two checks. The buttons
      // for the results and the information stay usable.
      for (QWidget* control : runControls)
        QVERIFY2(!control->isEnabled(), control->objectName().toLatin1());
      QVERIFY(W().Button1->isEnabled());
      QVERIFY(W().BtnInfo->isEnabled());
      QVERIFY(W().BtnCancel->isVisible() && W().BtnCancel->isEnabled());
      QVERIFY(W().RunProgress->isVisible());
      // Input to disabled controls must have no effect. That shows after the run: one closing
      // message, the box still checked and the list without "typed".
      QTest::mouseClick(W().Jed, Qt::LeftButton);
      QTest::mouseClick(W().ChPosOnly, Qt::LeftButton);
      QTest::keyClicks(W().JmenaVstupu, QStringLiteral("typed"));
    }
    // Waits outside the block, since the run can only go on once the gate is gone.
    QTRY_VERIFY_WITH_TIMEOUT(!W().RunInProgress(), 20000);
    QVERIFY(reports >= 3);
    QCOMPARE(D().messages, QStringList{BatchDone()});
    QVERIFY(D().errors.isEmpty());
    QCOMPARE(W().JmenaVstupu->toPlainText(), exploredText);
    QVERIFY(W().ChPosOnly->isChecked());
    for (QWidget* control : runControls) QVERIFY(control->isEnabled());
    QVERIFY(!W().BtnCancel->isVisible());
    QVERIFY(!W().RunProgress->isVisible());
    // Still no second run once the first has ended.
    QTest::qWait(50);
    QVERIFY(!W().RunInProgress());
    QCOMPARE(D().messages, QStringList{BatchDone()});
  }

  void CancelledBatchKeepsTheFileWithTheFinishedBlocks() {
    Corpus corpus;
    const QString threeFiles = corpus.explored + u'\n' + corpus.explored + u'\n' + corpus.explored;
    const QString levelMessage =
        QStringLiteral("Significance level must be a number. Set to 5 % instead of x");
    W().JmenaVstupu->setPlainText(threeFiles);
    W().JmenaVstupu2->setPlainText(corpus.reference);
    W().ChBatchMode->setChecked(true);
    W().EdSignificance->setText(QStringLiteral("x"));
    FindTheKeywords();
    const QByteArray whole = ReadAll(BatchFile());
    // A blank line separates the blocks, so the first CR LF CR LF ends the first block. Adding 2
    // keeps that block's own line end. If nothing is found the sum is -1 + 2 = 1, which the check
    // below refuses.
    const qsizetype secondBlock = whole.indexOf("\r\n\r\n") + 2;
    QVERIFY(secondBlock > 2);
    // The level is told once, before anything is counted.
    QCOMPARE(D().messages, (QStringList{levelMessage, BatchDone()}));

    // Cancelled as the second file is read (every file is one chunk): the first is finished,
    // no other.
    D().messages.clear();
    // The reference is chunk 1, the first explored file chunk 2 and the second chunk 3.
    CancelAtChunk(3);
    QCOMPARE(D().messages, (QStringList{levelMessage, kBatchCancelled}));
    QVERIFY(D().errors.isEmpty());
    // The cancelled file equals the start of the whole one byte for byte, with nothing of the
    // second block.
    QCOMPARE(ReadAll(BatchFile()), whole.left(secondBlock));
    QVERIFY(W().Jed->isEnabled());
    QVERIFY(!W().BtnCancel->isVisible());
  }

  void CancelledInteractiveRunKeepsThePreviousResults() {
    Corpus corpus;
    W().JmenaVstupu->setPlainText(corpus.explored);
    W().JmenaVstupu2->setPlainText(corpus.reference);
    FindTheKeywords();
    // The same model is used before and after the cancelled run, so its rows show whether the
    // table was touched.
    const QAbstractItemModel& model = *W().Vysledek->Tabulka->model();
    const int rows = model.rowCount();
    QCOMPARE(Cell(model, 0, 0), QStringLiteral("zebra"));

    const QString other = corpus.dir.filePath(QStringLiteral("other.txt"));
    // Quite different words and 60 tokens, so results from this text could not be mistaken for the
    // earlier ones with 40.
    WriteFile(other, Repeated("cat", 30) + Repeated("dog", 30));
    W().JmenaVstupu->setPlainText(other);
    // Cancelled when the run turns to the text to explore.
    CancelAtChunk(2);
    QVERIFY(D().messages.isEmpty());
    QVERIFY(D().errors.isEmpty());
    QCOMPARE(W().Vysledek->Results().D, 1041u);
    QCOMPARE(W().Vysledek->Results().Subd, 40u);
    QCOMPARE(model.rowCount(), rows);
    QCOMPARE(Cell(model, 0, 0), QStringLiteral("zebra"));
    QVERIFY(W().Jed->isEnabled());
  }

  void ClosingDuringARunStopsItAndClosesOnceItHasStopped() {
    Corpus corpus;
    W().show();
    W().JmenaVstupu->setPlainText(corpus.explored + u'\n' + corpus.explored);
    W().JmenaVstupu2->setPlainText(corpus.reference);
    W().ChBatchMode->setChecked(true);
    // Starts as true, the wrong answer, so the check after the run needs the value from close().
    bool closedAtOnce = true;
    {
      termsift::testing::ChunkGate gate(2);
      QTest::mouseClick(W().Jed, Qt::LeftButton);
      QTRY_VERIFY(gate.Held());
      // Called while the reading is held: the window has to refuse for now and close by itself
      // when the run has ended.
      closedAtOnce = W().close();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!W().RunInProgress(), 20000);
    QVERIFY(!closedAtOnce);
    QVERIFY(!W().isVisible());
    QCOMPARE(D().messages, QStringList{kBatchCancelled});
    // Closing has released the results, so no list is left.
    QVERIFY(!W().Vysledek->Results().Data.has_value());
  }

  void CancelStopsTheCountOfALargeFileWithinAChunk() {
    Corpus corpus;
    W().JmenaVstupu->setPlainText(corpus.explored);
    W().JmenaVstupu2->setPlainText(corpus.reference);
    FindTheKeywords();
    const int rows = W().Vysledek->Tabulka->model()->rowCount();
    // A reference of 64 chunks, held at its 40th.
    termsift::detail::SetChunkSize(4096);
    const QString large = corpus.dir.filePath(QStringLiteral("large.txt"));
    // "word " takes 5 bytes, and 64 * 4096 / 5 is 52428 words or 262140 bytes. That is 4 bytes
    // short of 64 full chunks, so the file is read in 64.
    WriteFile(large, Repeated("word", 64 * 4096 / 5));
    W().JmenaVstupu2->setPlainText(large);
    const bool stopped = CancelAtChunk(40);
    // Put back before the checks: a failing QVERIFY leaves the test at once, and the small chunks
    // would stay for the tests after it.
    termsift::detail::SetChunkSize(std::size_t{256} << 10);
    QVERIFY(stopped);
    QVERIFY(D().messages.isEmpty());
    QVERIFY(D().errors.isEmpty());
    QCOMPARE(W().Vysledek->Tabulka->model()->rowCount(), rows);
    QCOMPARE(W().Vysledek->Results().Subd, 40u);
  }

  void ProgressShowsTheBytesAndTheFileOfTheStep() {
    Corpus corpus;
    termsift::detail::SetChunkSize(4096);
    termsift::detail::ReportEveryChunk(true);
    const QString large = corpus.dir.filePath(QStringLiteral("large.txt"));
    // 13107 words of 5 bytes are 65535 bytes, which makes 16 chunks. With the 4005 bytes of the
    // small reference file, one chunk, the step has 69540 bytes, shown as 69.5 kB.
    WriteFile(large, Repeated("word", 16 * 4096 / 5));
    W().show();
    W().JmenaVstupu->setPlainText(corpus.explored);
    W().JmenaVstupu2->setPlainText(corpus.reference + u'\n' + large);
    {
      // Held in the second file's second reading, three quarters through the step's work.
      termsift::testing::ChunkGate gate(1 + 16 + 8);
      QTest::mouseClick(W().Jed, Qt::LeftButton);
      QTRY_VERIFY(gate.Held());
      // Repeated until it holds, as the value reaches the bar through the event loop some time
      // after the chunk was read. The bar counts in thousandths, so this is more than half.
      QTRY_VERIFY(W().RunProgress->value() > 500);
      QVERIFY(W().RunProgress->value() < 1000);
      QCOMPARE(W().RunProgress->maximum(), 1000);
      QVERIFY2(W().RunProgress->text().contains(QStringLiteral(" of 69.5 kB")),
               qPrintable(W().RunProgress->text()));
      // Only the start is compared, so more text may follow the path in the tip.
      QVERIFY2(W().RunStatus->toolTip().startsWith(
                   QStringLiteral("Counting the reference corpus, file 2 of 2: ") + large),
               qPrintable(W().RunStatus->toolTip()));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!W().RunInProgress(), 20000);
    termsift::detail::ReportEveryChunk(false);
    termsift::detail::SetChunkSize(std::size_t{256} << 10);
    QVERIFY(D().errors.isEmpty());
  }

  void ALevelBelowFiftyIsAskedAboutBeforeCounting() {
    Corpus corpus;
    W().JmenaVstupu->setPlainText(corpus.explored);
    W().JmenaVstupu2->setPlainText(corpus.reference);
    W().EdSignificance->setText(QStringLiteral("0.05"));
    const QString question = QString::fromStdString(termsift::LowLevelQuestion("0.05"));
    // The user says no first: the run must not start, and the total of 0 below shows that nothing
    // was counted.
    D().confirmAnswer = false;
    FindTheKeywords();
    QCOMPARE(D().questions, QStringList{question});
    QVERIFY(D().messages.isEmpty());
    QCOMPARE(W().Vysledek->Results().D, 0u);
    QVERIFY(W().Jed->isEnabled());

    D().confirmAnswer = true;
    FindTheKeywords();
    // The answer is not remembered; the same level brings the same question at the next run.
    QCOMPARE(D().questions, (QStringList{question, question}));
    QCOMPARE(W().Vysledek->Results().D, 1041u);
    QVERIFY(W().Vysledek->isVisible());
  }

  void AReferenceThatDoesNotContainTheTextStopsTheRun() {
    Corpus corpus;
    const QString other = corpus.dir.filePath(QStringLiteral("other.txt"));
    // "the" occurs 30 times here and 500 times in the reference, which fits. "gnu" is not in the
    // reference at all, so it is the word that the message has to name.
    WriteFile(other, Repeated("gnu", 30) + Repeated("the", 30));
    W().JmenaVstupu->setPlainText(other);
    W().JmenaVstupu2->setPlainText(corpus.reference);
    W().ChObsahuje->setChecked(true);
    FindTheKeywords();
    QCOMPARE(D().messages,
             QStringList{QStringLiteral(
                 "The reference corpus does not contain the text to explore: \"gnu\" occurs 30 "
                 "times in the text to explore but 0 times in the reference corpus. Uncheck \"The "
                 "reference corpus contains the text to explore\".")});
    QVERIFY(!W().Vysledek->isVisible());
  }

  void DroppedFilesAreAddedToTheList() {
    Corpus corpus;
    W().JmenaVstupu2->setPlainText(QStringLiteral("typed"));
    QMimeData data;
    // A file, a folder and a file, to show that the folder's files go in at its place between the
    // others.
    data.setUrls({QUrl::fromLocalFile(corpus.reference), QUrl::fromLocalFile(corpus.dir.path()),
                  QUrl::fromLocalFile(corpus.explored)});
    // In a scrolling text field the drop events go to the viewport, not to the field itself.
    QWidget* target = W().JmenaVstupu2->viewport();
    QDragEnterEvent enter({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // A drop follows only where the drag was accepted on entering, so both events are tested.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
    // The folder gives the files in it, in name order.
    QCOMPARE(W().JmenaVstupu2->toPlainText(), QStringLiteral("typed\n") + corpus.reference + u'\n' +
                                                  corpus.explored + u'\n' + corpus.reference +
                                                  u'\n' + corpus.explored);
    // Only the folder leads to a message; the files dropped singly are simply added.
    QCOMPARE(D().messages,
             QStringList{
                 QStringLiteral("Added 2 files from the folder \"%1\".").arg(corpus.dir.path())});
    QVERIFY(W().JmenaVstupu->toPlainText().isEmpty());
  }

  void AFolderChosenGivesItsFilesAndALinkItsPath() {
    Corpus corpus;
    const QDir dir(corpus.dir.path());
    // A tree with files at three depths, a hidden file and a hidden folder. The five that count
    // are a.txt, ca01, ca02 and the two of the corpus; names with a leading dot are left out.
    QVERIFY(dir.mkpath(QStringLiteral("b/inner")));
    QVERIFY(dir.mkpath(QStringLiteral(".hidden")));
    WriteFile(dir.filePath(QStringLiteral("b/inner/ca02")), "x");
    WriteFile(dir.filePath(QStringLiteral("b/ca01")), "x");
    WriteFile(dir.filePath(QStringLiteral("b/.notes")), "x");
    WriteFile(dir.filePath(QStringLiteral(".hidden/c.txt")), "x");
    WriteFile(dir.filePath(QStringLiteral("a.txt")), "x");
    D().openAnswers = {{corpus.dir.path()}};
    QTest::mouseClick(W().Nacti, Qt::LeftButton);
    QCOMPARE(W().JmenaVstupu->toPlainText(),
             QStringList(
                 {dir.filePath(QStringLiteral("a.txt")), dir.filePath(QStringLiteral("b/ca01")),
                  dir.filePath(QStringLiteral("b/inner/ca02")), corpus.explored, corpus.reference})
                 .join(u'\n'));
    QCOMPARE(D().messages,
             QStringList{
                 QStringLiteral("Added 5 files from the folder \"%1\".").arg(corpus.dir.path())});

    // A pasted link, as a file manager copies it, is the path it names.
    W().JmenaVstupu2->setPlainText(QStringLiteral("first\n"));
    // setPlainText leaves the cursor at the start, so without this the path would be pasted in
    // front of "first".
    W().JmenaVstupu2->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(
        QUrl::fromLocalFile(corpus.dir.filePath(QStringLiteral("my file.txt"))).toString());
    W().JmenaVstupu2->paste();
    QCOMPARE(W().JmenaVstupu2->toPlainText(),
             QStringLiteral("first\n") + corpus.dir.filePath(QStringLiteral("my file.txt")));
  }

  void EnterPressesTheFocusedButton() {
    W().show();
    W().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&W()));
    W().Button1->setFocus();
    // Return on the main keys and Enter on the number pad are two keys in Qt, so each is tried on
    // one button.
    QTest::keyClick(W().Button1, Qt::Key_Return);
    QVERIFY(W().Vysledek->isVisible());
    // The results window that has just opened may have taken the focus, so the main window is made
    // active again before the next key.
    W().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&W()));
    W().BtnInfo->setFocus();
    QTest::keyClick(W().BtnInfo, Qt::Key_Enter);
    QVERIFY(W().frmInfo->isVisible());
  }

  void MessageBoxIsWideEnoughForItsCaption() {
    const std::unique_ptr<QMessageBox> box =
        termsift::gui::NewMessageBox(QMessageBox::NoIcon, kDone, &W());
    // Measured in bold, so a title bar that draws its caption in bold is covered too; 100 pixels
    // are added on top.
    QFont caption = box->font();
    caption.setBold(true);
    QVERIFY(box->sizeHint().width() >=
            QFontMetrics(caption).horizontalAdvance(box->windowTitle()) + 100);
  }

  void ShowResultsInBatchModeOnlySaysWhereTheyAre() {
    Corpus corpus;
    W().JmenaVstupu->setPlainText(corpus.explored);
    W().JmenaVstupu2->setPlainText(corpus.reference);
    // A finished run makes sure that there are results to show, so it is batch mode alone that
    // keeps their window closed.
    FindTheKeywords();
    W().Vysledek->hide();
    W().ChBatchMode->setChecked(true);
    QTest::mouseClick(W().Button1, Qt::LeftButton);
    QCOMPARE(D().messages, QStringList{kBatchShow});
    QVERIFY(!W().Vysledek->isVisible());
  }

  void ShowResultsBeforeAnyRunCreatesTheEmptyList() {
    QVERIFY(!W().Vysledek->Results().Data.has_value());
    QTest::mouseClick(W().Button1, Qt::LeftButton);
    QVERIFY(W().Vysledek->isVisible());
    // Before the click there is no list at all; afterwards there is one with no entries. The
    // window opens on it without a message.
    QVERIFY(W().Vysledek->Results().Data.has_value());
    QVERIFY(W().Vysledek->Results().Data->empty());
    QVERIFY(D().messages.isEmpty());
  }

  void InfoComesBackOnTheLastPage() {
    QTest::mouseClick(W().BtnInfo, Qt::LeftButton);
    termsift::gui::TfrmInfo& info = *W().frmInfo;
    QVERIFY(info.isVisible());
    QVERIFY(info.terms->isVisible());
    QVERIFY(!info.Doc->isVisible());
    QTest::mouseClick(info.Button2, Qt::LeftButton);
    QTest::mouseClick(info.BtnClose, Qt::LeftButton);
    QVERIFY(!info.isVisible());
    QTest::mouseClick(W().BtnInfo, Qt::LeftButton);
    QVERIFY(info.isVisible());
    QVERIFY(info.Doc->isVisible());
    // The button names the page it leads to, not the one shown: with the documentation open it
    // offers the terms.
    QCOMPARE(info.Button2->text(), QStringLiteral("Terms Of Use"));
  }

  void ClosingTheMainWindowReleasesResultsAndTakesTheOthersAlong() {
    W().show();
    QTest::mouseClick(W().Button1, Qt::LeftButton);
    QTest::mouseClick(W().BtnInfo, Qt::LeftButton);
    QVERIFY(W().Vysledek->Results().Data.has_value());
    // Only the main window counts when Qt looks for the last open window, so an open companion
    // does not keep the program running.
    QVERIFY(W().testAttribute(Qt::WA_QuitOnClose));
    QVERIFY(!W().Vysledek->testAttribute(Qt::WA_QuitOnClose));
    QVERIFY(!W().frmInfo->testAttribute(Qt::WA_QuitOnClose));
    QVERIFY(W().close());
    // A list that no longer exists, and not merely an empty one: the results are given up on
    // closing.
    QVERIFY(!W().Vysledek->Results().Data.has_value());
    QVERIFY(!W().Vysledek->isVisible());
    QVERIFY(!W().frmInfo->isVisible());
  }
};

int main(int argc, char* argv[]) {
  // Has to exist before any widget is built. It is also declared before `test`, so the test object
  // with its directories is destroyed first.
  QApplication app(argc, argv);
  // The test closes windows itself; the program must not end under it.
  QApplication::setQuitOnLastWindowClosed(false);
  TTermsiftTest test;
  // qExec returns 0 when no test failed, which becomes the exit code.
  return QTest::qExec(&test, argc, argv);
}
#include "ttermsift_test.moc"
