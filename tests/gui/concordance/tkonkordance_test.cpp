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
  QTemporaryDir dir;
  QString a = dir.filePath(QStringLiteral("a.txt"));
  QString b = dir.filePath(QStringLiteral("b.txt"));
  QString list = dir.filePath(QStringLiteral("list.txt"));

  Texts() {
    WriteFile(a, "The sea and the land.\r\nSea birds fly over the SEA, then the land.\r\n");
    WriteFile(b, "A calm sea; a rough sea.\nNo land at all.\n");
    WriteFile(list, "sea\t10\nland\t4\n");
  }
  std::shared_ptr<const ResultTexts> Of(bool caseSensitive) const {
    return std::make_shared<const ResultTexts>(
        ResultTexts{{a.toStdString(), b.toStdString()}, 0, {list.toStdString()}, 5, caseSensitive});
  }
};

// The window's lines once its search has ended.
void WaitForSearch(TKonkordance& window) {
  QTRY_VERIFY_WITH_TIMEOUT(!window.Searching(), 10000);
  QCoreApplication::processEvents();
}

}  // namespace

class TKonkordanceTest : public QObject {
  Q_OBJECT

 private:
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
      termsift::zmer(table, files, 0, caseSensitive);
      FakeDialogs dialogs;
      TKonkordance window(dialogs, Prefs());
      window.SetTexts(texts.Of(caseSensitive));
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
    window.ChLineEnds->setChecked(true);
    QCOMPARE(Cell(model, 1, 2), QStringLiteral(""));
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
    window.OrderChange();
    QStringList firstRight;
    for (int row = 0; row < model.rowCount(); ++row) {
      const QString right = Cell(model, row, 4);
      firstRight.append(right.mid(right.indexOf(QRegularExpression(QStringLiteral("\\w"))))
                            .section(QRegularExpression(QStringLiteral("\\W")), 0, 0));
    }
    QCOMPARE(firstRight, (QStringList{"a", "and", "birds", "No", "then"}));
    window.ComboOrder->setCurrentIndex(0);
    window.OrderChange();
    QCOMPARE(Cell(model, 0, 4).left(4), QStringLiteral(" and"));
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
    window.Lines->selectionModel()->select(window.Lines->model()->index(2, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window.CopySelection();
    const QString a = QString::fromStdString(texts.a.toStdString());
    QCOMPARE(
        QApplication::clipboard()->text(),
        QStringLiteral("a.txt\t1\tthe \tland\t.\u240D\u240AS\nb.txt\t2\t\u240ANo \tland\t at \n")
            .replace(QStringLiteral("a.txt"), a)
            .replace(QStringLiteral("b.txt"), texts.b));

    dialogs.saveAnswer = texts.dir.filePath(QStringLiteral("lines.csv"));
    window.BtnExport->click();
    QCOMPARE(dialogs.errors, QStringList());
    const QByteArray csv = FileBytes(*dialogs.saveAnswer);
    QVERIFY(csv.startsWith("file,line,left,node,right\n"));
    QCOMPARE(csv.count('\n'), 4);
    dialogs.saveAnswer = texts.dir.filePath(QStringLiteral("lines.tsv"));
    window.BtnExport->click();
    const QByteArray tsv = FileBytes(*dialogs.saveAnswer);
    QVERIFY(
        tsv.startsWith("\xEF\xBB\xBF"
                       "file\tline\tleft\tnode\tright\r\n"));
    QCOMPARE(tsv.count("\r\n"), 4);

    // An existing file stays unless the user agrees; the dialog starts where the last went.
    dialogs.saveAnswer = texts.dir.filePath(QStringLiteral("lines.csv"));
    window.BtnExport->click();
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
    results.Tabulka->setCurrentIndex(results.Tabulka->model()->index(0, 1));
    const QString first = Cell(*results.Tabulka->model(), 0, 0);
    QTest::keyClick(results.Tabulka, Qt::Key_Return);
    QVERIFY(results.Concordance() != nullptr);
    QVERIFY(results.Concordance()->isVisible());
    QCOMPARE(results.Concordance()->EdSearch->text(), first);
    WaitForSearch(*results.Concordance());
    QCOMPARE(results.Concordance()->Lines->model()->rowCount(), first == u"sea" ? 5 : 3);
  }
};

QTEST_MAIN(TKonkordanceTest)
#include "tkonkordance_test.moc"
