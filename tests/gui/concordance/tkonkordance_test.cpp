/*
 * Drives the concordance window over small files in a temporary directory and checks its lines,
 * exports, plot and file view. A typical test hands over the texts with SetTexts, starts a search
 * with ShowWord and waits in WaitForSearch before it reads the table model. Sorting also runs in
 * the background and has its own wait. Expected values are worked out from the texts or counted by
 * zmer, which holds the search to the same hits as the word count. FakeDialogs stands in for the
 * user: it supplies answers and records errors and questions.
 */
#include "gui/concordance/tkonkordance.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "core/corpus/counts/wordtable.h"
#include "core/corpus/zmer.h"
#include "gui/common/preferences.h"
#include "gui/concordance/concordancemodel.h"
#include "gui/concordance/dispersionplot.h"
#include "gui/results/resulttableview.h"
#include "gui/results/tvysledek.h"
#include "tests/gui/fakedialogs.h"
#include "tests/gui/freshpreferences.h"

using termsift::ResultTexts;
using termsift::gui::TKonkordance;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QString Cell(const QAbstractItemModel& model, int row, int column) {
  return model.data(model.index(row, column)).toString();
}

// Two texts to explore and a frequency list as the reference corpus.
struct Texts {
  // The directory is declared first because the paths below are initialised from it, in order of
  // declaration.
  QTemporaryDir dir;
  QString a = dir.filePath(QStringLiteral("a.txt"));
  QString b = dir.filePath(QStringLiteral("b.txt"));
  QString list = dir.filePath(QStringLiteral("list.txt"));

  Texts() {
    // Letter case ignored, a.txt holds sea three times and land twice, b.txt holds sea twice and
    // land once. That gives the 5 and 3 lines expected in the tests. The files also differ in line
    // ends, CR LF against LF.
    WriteFile(a, "The sea and the land.\r\nSea birds fly over the SEA, then the land.\r\n");
    WriteFile(b, "A calm sea; a rough sea.\nNo land at all.\n");
    WriteFile(list, "sea\t10\nland\t4\n");
  }
  std::shared_ptr<const ResultTexts> Of(bool caseSensitive) const {
    // Format 0 reads the two files as running text, 5 reads list.txt as a frequency list.
    return std::make_shared<const ResultTexts>(
        ResultTexts{{a.toStdString(), b.toStdString()}, 0, {list.toStdString()}, 5, caseSensitive});
  }
};

// The window's lines once its search has ended.
void WaitForSearch(TKonkordance& window) {
  // The macro keeps events running while it polls, for at most 10 seconds; the extra pass handles
  // those still queued when Searching turns false.
  QTRY_VERIFY_WITH_TIMEOUT(!window.Searching(), 10000);
  QCoreApplication::processEvents();
}

// The window's lines once its sort has ended.
void WaitForSort(TKonkordance& window) {
  QTRY_VERIFY_WITH_TIMEOUT(!window.Sorting(), 10000);
}

// The first word of each line's right context, in the order shown.
QStringList FirstWordsRight(const QAbstractItemModel& model) {
  QStringList words;
  for (int row = 0; row < model.rowCount(); ++row) {
    // Column 4 is the right context. It is cut at its first word character and kept up to the next
    // non-word one, so "; a rough" gives "a".
    const QString right = Cell(model, row, 4);
    words.append(right.mid(right.indexOf(QRegularExpression(QStringLiteral("\\w"))))
                     .section(QRegularExpression(QStringLiteral("\\W")), 0, 0));
  }
  return words;
}

}  // namespace

// Qt Test runs the private slots as tests, except initTestCase, which runs once before them, and
// init, which runs before each.
class TKonkordanceTest : public QObject {
  Q_OBJECT

 private:
  // One object serves all the tests, so init resets it to keep what one test saves from reaching
  // the next.
  termsift::testing::FreshPreferences preferences_;
  termsift::gui::Preferences& Prefs() { return preferences_.Get(); }

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init() { preferences_.Reset(); }

  // Every word type of the texts, in both case settings, has as many lines as the run counts.
  void theLinesAreTheHitsTheRunCounts() {
    Texts texts;
    for (const bool caseSensitive : {true, false}) {
      termsift::WordTable table;
      termsift::FileList files = texts.Of(caseSensitive)->explored;
      // The expected counts come from the same files and case setting. With case kept, sea has 3
      // lines, since Sea and SEA are types of their own; with case ignored it has 5.
      termsift::zmer(table, files, 0, caseSensitive);
      FakeDialogs dialogs;
      TKonkordance window(dialogs, Prefs());
      window.SetTexts(texts.Of(caseSensitive));
      // An empty table would let the loop below pass without testing a word.
      QVERIFY(table.size() > 5);
      for (const termsift::WordTable::Entry& entry : table) {
        window.ShowWord(QString::fromStdU16String(std::u16string(entry.word)));
        WaitForSearch(window);
        QCOMPARE(static_cast<termsift::Count>(window.Lines->model()->rowCount()), entry.cell.H);
      }
      QCOMPARE(dialogs.errors, QStringList());
    }
  }

  void theLinesShowFileLineAndContextWithTheNodeAsWritten() {
    Texts texts;
    FakeDialogs dialogs;
    TKonkordance window(dialogs, Prefs());
    window.SetTexts(texts.Of(false));
    // The width counts characters across line ends: left of Sea stand the 8 of "he land." and then
    // CR and LF, 10 in all. The first hit has only 4 characters before it in the file.
    window.EdWidth->setValue(10);
    window.ShowWord(QStringLiteral("SEA"));
    WaitForSearch(window);
    const QAbstractItemModel& model = *window.Lines->model();
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(window.LblCount->text(), QStringLiteral("5 lines"));
    QCOMPARE(Cell(model, 0, 0), QStringLiteral("a.txt"));
    QCOMPARE(Cell(model, 0, 1), QStringLiteral("1"));
    QCOMPARE(Cell(model, 0, 2), QStringLiteral("The "));
    QCOMPARE(Cell(model, 0, 3), QStringLiteral("sea"));
    QCOMPARE(Cell(model, 0, 4), QStringLiteral(" and the l"));
    // Across a line end the context shows it as its control picture.
    QCOMPARE(Cell(model, 1, 3), QStringLiteral("Sea"));
    QCOMPARE(Cell(model, 1, 2), QStringLiteral("he land.\u240D\u240A"));
    QCOMPARE(Cell(model, 2, 3), QStringLiteral("SEA"));
    QCOMPARE(Cell(model, 3, 0), QStringLiteral("b.txt"));
    // The box acts on lines already found, so no new search is awaited. Sea opens its line, which
    // leaves nothing on its left.
    window.ChLineEnds->setChecked(true);
    QCOMPARE(Cell(model, 1, 2), QStringLiteral(""));
  }

  // A list read in an encoding chosen for it is searched and shown in that encoding; the other
  // list keeps its own.
  void theLinesAndTheFileViewReadTheEncodingOfTheRun() {
    Texts texts;
    // "Sea, sea! SEA / sea blue" in Russian as Windows-1251 bytes.
    const QString russian = texts.dir.filePath(QStringLiteral("russian.txt"));
    WriteFile(russian,
              "\xCC\xEE\xF0\xE5, \xEC\xEE\xF0\xE5! \xCC\xCE\xD0\xC5\r\n"
              "\xEC\xEE\xF0\xE5 \xF1\xE8\xED\xE5\xE5");
    ResultTexts read{{texts.a.toStdString()}, 0, {russian.toStdString()}, 0, false};
    read.referenceEncoding = "windows-1251";
    termsift::WordTable table;
    termsift::FileList files = read.reference;
    termsift::zmer(table, files, 0, false, termsift::SilentReadObserver(), read.referenceEncoding);
    QCOMPARE(table.size(), std::size_t{2});
    FakeDialogs dialogs;
    TKonkordance window(dialogs, Prefs());
    window.SetTexts(std::make_shared<const ResultTexts>(read));
    // Index 1 searches the reference list and index 0 the texts to explore; the next ShowWord uses
    // the choice.
    window.ComboWhere->setCurrentIndex(1);
    for (const termsift::WordTable::Entry& entry : table) {
      window.ShowWord(QString::fromStdU16String(std::u16string(entry.word)));
      WaitForSearch(window);
      QCOMPARE(static_cast<termsift::Count>(window.Lines->model()->rowCount()), entry.cell.H);
    }
    const QString sea = QStringLiteral("\u043C\u043E\u0440\u0435");
    window.ShowWord(sea);
    WaitForSearch(window);
    // This reference is read again after a later search, so the window must refill the same model
    // object and not replace it.
    const QAbstractItemModel& model = *window.Lines->model();
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(Cell(model, 2, 3), QStringLiteral("\u041C\u041E\u0420\u0415"));
    QCOMPARE(Cell(model, 3, 4), QStringLiteral(" \u0441\u0438\u043D\u0435\u0435"));
    window.ShowFile(3);
    QCOMPARE(window.FileView->toPlainText(),
             QStringLiteral("\u041C\u043E\u0440\u0435, \u043C\u043E\u0440\u0435! "
                            "\u041C\u041E\u0420\u0415\n\u043C\u043E\u0440\u0435 "
                            "\u0441\u0438\u043D\u0435\u0435"));
    QCOMPARE(window.FileView->extraSelections().size(), 4);
    // The plot places each hit along the text as read: the last "sea" before the last word.
    window.ShowPlot();
    // Counting CR and LF, the last hit starts after 18 of 28 characters, about 64 percent of the
    // way, which lies between the two bounds.
    const std::vector<int> ticks = window.Plot->TickPositions(0);
    QCOMPARE(ticks.size(), std::size_t{4});
    QCOMPARE(ticks.front(), 0);
    QVERIFY(ticks.back() > 600 && ticks.back() < 900);
    QCOMPARE(dialogs.errors, QStringList());
    // The texts to explore are read by their own rule.
    window.ComboWhere->setCurrentIndex(0);
    window.ShowWord(QStringLiteral("sea"));
    WaitForSearch(window);
    QCOMPARE(model.rowCount(), 3);
  }

  void aFrequencyListSaysItHoldsNoText() {
    Texts texts;
    FakeDialogs dialogs;
    TKonkordance window(dialogs, Prefs());
    window.SetTexts(texts.Of(false));
    window.ShowWord(QStringLiteral("sea"));
    WaitForSearch(window);
    // A search left while it runs hands nothing more over.
    window.ShowWord(QStringLiteral("land"));
    window.ComboWhere->setCurrentIndex(1);
    window.Search();
    // Lines that fail to arrive give no signal, so a fixed wait with events running gives the
    // abandoned search time to deliver.
    QTest::qWait(200);
    QCOMPARE(window.Lines->model()->rowCount(), 0);
    QCOMPARE(window.LblCount->text(), QStringLiteral("A frequency list holds no text to show."));
  }

  void theLinesSortByTheWordsAroundTheNode() {
    Texts texts;
    FakeDialogs dialogs;
    TKonkordance window(dialogs, Prefs());
    window.SetTexts(texts.Of(false));
    window.ShowWord(QStringLiteral("sea"));
    WaitForSearch(window);
    const QAbstractItemModel& model = *window.Lines->model();
    // The first words right of the node are and, birds, then, a and No (after a line end),
    // sorted letter case ignored.
    window.ComboOrder->setCurrentIndex(4);
    // The three checks after this call run before events are handled again, so they see the sort
    // as it starts.
    window.OrderChange();
    // The sort runs on a thread of its own, with a count and Cancel.
    QVERIFY(window.Sorting());
    QVERIFY(window.BtnCancel->isEnabled());
    QVERIFY(window.LblCount->text().startsWith(QStringLiteral("Sorting: ")));
    WaitForSort(window);
    QCOMPARE(FirstWordsRight(model), (QStringList{"a", "and", "birds", "No", "then"}));
    QCOMPARE(window.LblCount->text(), QStringLiteral("5 lines"));
    QVERIFY(!window.BtnCancel->isEnabled());
    // Cancel leaves the lines in the order they had, and the sort choice shows that order.
    window.ComboOrder->setCurrentIndex(1);
    window.OrderChange();
    // The click follows with no event handling in between. Order 1 is dropped, and the box has to
    // go back to 4, the last order that was completed.
    window.BtnCancel->click();
    WaitForSort(window);
    QCOMPARE(FirstWordsRight(model), (QStringList{"a", "and", "birds", "No", "then"}));
    QCOMPARE(window.ComboOrder->currentIndex(), 4);
    QCOMPARE(window.LblCount->text(), QStringLiteral("5 lines (sorting cancelled)"));
    // Order 0 is the order of the search. The line is read without a wait, so OrderChange has to
    // restore it before it returns.
    window.ComboOrder->setCurrentIndex(0);
    window.OrderChange();
    QCOMPARE(Cell(model, 0, 4).left(4), QStringLiteral(" and"));
    // A new search drops a sort under way.
    window.ComboOrder->setCurrentIndex(1);
    window.OrderChange();
    window.ShowWord(QStringLiteral("land"));
    WaitForSearch(window);
    WaitForSort(window);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(dialogs.errors, QStringList());
  }

  void copyAndExportWriteTheLinesAsRows() {
    Texts texts;
    FakeDialogs dialogs;
    TKonkordance window(dialogs, Prefs());
    window.SetTexts(texts.Of(false));
    window.EdWidth->setValue(4);
    window.ShowWord(QStringLiteral("land"));
    WaitForSearch(window);
    QCOMPARE(window.Lines->model()->rowCount(), 3);
    window.Lines->selectRow(0);
    // Select without a clearing flag adds the third row to the first, so the copy covers a
    // selection with a gap.
    window.Lines->selectionModel()->select(window.Lines->model()->index(2, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window.CopySelection();
    const QString a = QString::fromStdString(texts.a.toStdString());
    // The table shows the file name but the copy carries the full path, hence the replacements. At
    // width 4, the right context of the first row is a full stop, CR, LF and S.
    QCOMPARE(
        QApplication::clipboard()->text(),
        QStringLiteral("a.txt\t1\tthe \tland\t.\u240D\u240AS\nb.txt\t2\t\u240ANo \tland\t at \n")
            .replace(QStringLiteral("a.txt"), a)
            .replace(QStringLiteral("b.txt"), texts.b));

    // The two exports differ only in the suffix asked for: csv gives commas and LF, tsv gives a
    // byte order mark, tabs and CR LF.
    dialogs.saveAnswer = texts.dir.filePath(QStringLiteral("lines.csv"));
    window.BtnExport->click();
    QCOMPARE(dialogs.errors, QStringList());
    const QByteArray csv = FileBytes(*dialogs.saveAnswer);
    QVERIFY(csv.startsWith("file,line,left,node,right\n"));
    // One header and three lines; a raw line end inside a context would raise the count.
    QCOMPARE(csv.count('\n'), 4);
    dialogs.saveAnswer = texts.dir.filePath(QStringLiteral("lines.tsv"));
    window.BtnExport->click();
    const QByteArray tsv = FileBytes(*dialogs.saveAnswer);
    // The literal is split after the byte order mark because the f of "file" is a hex digit and
    // would join the last escape.
    QVERIFY(
        tsv.startsWith("\xEF\xBB\xBF"
                       "file\tline\tleft\tnode\tright\r\n"));
    QCOMPARE(tsv.count("\r\n"), 4);

    // An existing file stays unless the user agrees; the dialog starts where the last went.
    dialogs.saveAnswer = texts.dir.filePath(QStringLiteral("lines.csv"));
    window.BtnExport->click();
    // One question in all, since the first two exports went to new files.
    QCOMPARE(dialogs.overwriteQuestions, QStringList{*dialogs.saveAnswer});
    QCOMPARE(FileBytes(*dialogs.saveAnswer), csv);
    QCOMPARE(dialogs.startFolders.last(), QFileInfo(*dialogs.saveAnswer).absolutePath());
  }

  void thePlotHasAStripPerFileAndSaves() {
    Texts texts;
    FakeDialogs dialogs;
    TKonkordance window(dialogs, Prefs());
    window.SetTexts(texts.Of(false));
    window.ShowWord(QStringLiteral("birds"));
    WaitForSearch(window);
    window.ShowPlot();
    // b.txt gets a strip although birds does not occur in it, which is why the range is 1 of 2
    // files.
    QCOMPARE(window.Plot->StripCount(), 2);
    QVERIFY(window.Plot->Summary().startsWith(
        QStringLiteral("\u201Cbirds\u201D: range 1 of 2 files; DP")));
    for (const char* name : {"plot.png", "plot.svg"}) {
      const QString path = texts.dir.filePath(QString::fromLatin1(name));
      window.SavePlot(path);
      QVERIFY(FileBytes(path).size() > 100);
    }
    QVERIFY(FileBytes(texts.dir.filePath(QStringLiteral("plot.png"))).startsWith("\x89PNG"));
    QVERIFY(FileBytes(texts.dir.filePath(QStringLiteral("plot.svg"))).contains("<svg"));
  }

  void aLinesFileShowsAroundItsHitWithTheHitsMarked() {
    Texts texts;
    FakeDialogs dialogs;
    TKonkordance window(dialogs, Prefs());
    window.SetTexts(texts.Of(false));
    window.ShowWord(QStringLiteral("sea"));
    WaitForSearch(window);
    // Row 2 is SEA, the third hit. The view marks the 3 hits of a.txt, not all 5. Its text holds
    // CR LF as one line break, so a hit on the second line sits one place earlier there than in
    // the file.
    window.ShowFile(2);
    QVERIFY(window.FileView != nullptr);
    QCOMPARE(window.FileView->toPlainText(),
             QStringLiteral("The sea and the land.\nSea birds fly over the SEA, then the land.\n"));
    QCOMPARE(window.FileView->extraSelections().size(), 3);
    QCOMPARE(window.FileView->textCursor().selectedText(), QStringLiteral("SEA"));
    QVERIFY(window.FileView->isReadOnly());
  }

  void resultsWithoutTextsSaySo() {
    FakeDialogs dialogs;
    TKonkordance window(dialogs, Prefs());
    // SetTexts is left out here, and the message has to stand as soon as ShowWord returns.
    window.ShowWord(QStringLiteral("sea"));
    QCOMPARE(window.LblCount->text(), QStringLiteral("The texts of these results are not known."));
  }

  // Enter or a double-click on a row of the results opens the concordance of its word type.
  void theResultsOpenTheConcordanceOfARow() {
    Texts texts;
    FakeDialogs dialogs;
    termsift::gui::TVysledek results(dialogs, Prefs(), u'.');
    results.Results().Data = termsift::ResultData{{u"land", termsift::TDatova{2, 1, 3, 0, 3}},
                                                  {u"sea", termsift::TDatova{3, 1, 5, 0, 4}}};
    results.Results().texts = texts.Of(false);
    results.ShowWindow();
    QVERIFY(results.Concordance() == nullptr);
    results.Tabulka->setFocus();
    // The current cell is in column 1 while the word stands in column 0, so the row has to decide
    // which word is searched.
    results.Tabulka->setCurrentIndex(results.Tabulka->model()->index(0, 1));
    const QString first = Cell(*results.Tabulka->model(), 0, 0);
    QTest::keyClick(results.Tabulka, Qt::Key_Return);
    QVERIFY(results.Concordance() != nullptr);
    QVERIFY(results.Concordance()->isVisible());
    QCOMPARE(results.Concordance()->EdSearch->text(), first);
    WaitForSearch(*results.Concordance());
    // Either word may be in the first row, so the expected count follows the word read from it.
    QCOMPARE(results.Concordance()->Lines->model()->rowCount(), first == u"sea" ? 5 : 3);
  }
};

// The macro supplies a main with the application object that widgets need. The moc file included
// after it holds the meta-object code through which Qt Test finds the slots.
QTEST_MAIN(TKonkordanceTest)
#include "tkonkordance_test.moc"
