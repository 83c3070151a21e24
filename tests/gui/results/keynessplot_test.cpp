/*
 * Drives the keyness plot from the results window, as a user would. A test puts word types into
 * the window's results, shows it and presses BtnPlot, then reads the chart's series and axes or
 * presses the plot's own save button. FakeDialogs answers the file and overwrite questions, so an
 * answer must be set before the press that asks for it. All tests use one preferences object,
 * emptied before each of them.
 */
#include "gui/results/keynessplot.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHorizontalStackedBarSeries>
#include <QImage>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QXmlStreamReader>

#include "core/stats/measures.h"
#include "gui/common/places.h"
#include "gui/common/preferences.h"
#include "gui/results/resulttablemodel.h"
#include "gui/results/spinarrows.h"
#include "gui/results/tvysledek.h"
#include "tests/gui/fakedialogs.h"
#include "tests/gui/freshpreferences.h"

using termsift::ResultData;
using termsift::TDatova;
using termsift::gui::KeynessPlot;
using termsift::gui::Preferences;
using termsift::gui::TVysledek;

namespace {

// 25 word types, MR from 13 down to 1/13: positive keywords, rows with MR = 1 and negative ones.
ResultData Words() {
  ResultData data;
  for (int i = 0; i < 25; ++i) {
    // Index 0 gives 13, 11 gives 2, 12 gives 1, 13 gives 1/2 and 24 gives 1/13. The values fall
    // strictly, so in descending order the rows stay worda to wordy: twelve positive, one neutral,
    // twelve negative.
    const double mr = i < 12 ? 13.0 - i : i == 12 ? 1.0 : 1.0 / (i - 11);
    const auto k = static_cast<termsift::Count>(i < 12 ? 40 + i : 3);
    std::u16string word = u"word";
    word += static_cast<char16_t>(u'a' + i);
    data.push_back({word, TDatova{mr, 200, k, 2, 10}});
  }
  return data;
}

// The results window holding those word types, shown.
void ShowWords(TVysledek& window) {
  window.Results().Data = Words();
  window.Results().D = 100000;
  window.Results().Subd = 1000;
  window.ShowWindow();
}

// The bars lie horizontally, so the words are on a vertical axis. The list runs from the bottom of
// the chart to the top and is empty if there is no such axis.
QStringList Categories(const KeynessPlot& plot) {
  for (QAbstractAxis* axis : plot.View->chart()->axes(Qt::Vertical)) {
    if (auto* words = qobject_cast<QBarCategoryAxis*>(axis)) return words->categories();
  }
  return {};
}

int Count(const KeynessPlot& plot, QAbstractSeries::SeriesType type) {
  int count = 0;
  for (const QAbstractSeries* series : plot.View->chart()->series())
    count += series->type() == type;
  return count;
}

// The cast skips the line series that draw the whiskers, leaving the names of the bar sets.
QStringList SetNames(const KeynessPlot& plot) {
  QStringList names;
  for (QAbstractSeries* series : plot.View->chart()->series()) {
    if (auto* bars = qobject_cast<QHorizontalStackedBarSeries*>(series)) {
      for (const QBarSet* set : bars->barSets()) names.append(set->label());
    }
  }
  return names;
}

// A file that cannot be opened gives the same empty array as an empty one.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

class KeynessPlotTest : public QObject {
  Q_OBJECT

 private:
  // Get() may be used only after the first Reset(), which init() calls. Each Reset() destroys the
  // previous object, so no window may outlive its test.
  termsift::testing::FreshPreferences preferences_;
  Preferences& Prefs() { return preferences_.Get(); }

 private slots:
  void initTestCase() {
    // Keeps the standard settings and data locations away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // A variable shared by all windows, so it is set before the first one is built.
    termsift::gui::SortDescending = true;
  }

  void init() { preferences_.Reset(); }

  void plotsTheFirstTwentyRowsAsShownWithWhiskersForMr() {
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    ShowWords(window);
    QVERIFY(!window.Plot());
    window.BtnPlot->click();
    KeynessPlot* plot = window.Plot();
    QVERIFY(plot && plot->isVisible());
    QCOMPARE(plot->EdBars->value(), 20);
    QCOMPARE(plot->Bars().size(), std::size_t{20});
    // The first row at the top: the axis lists its categories from the bottom.
    const QStringList categories = Categories(*plot);
    QCOMPARE(categories.size(), 20);
    QCOMPARE(categories.last(), QStringLiteral("worda"));
    // wordt has index 19, the last of the twenty rows.
    QCOMPARE(categories.first(), QStringLiteral("wordt"));
    QCOMPARE(Count(*plot, QAbstractSeries::SeriesTypeLine), 20);
    // Twenty rows reach past index 12, so they hold twelve positive words, the neutral one and
    // seven negative ones.
    QCOMPARE(SetNames(*plot), (QStringList{"Positive keywords", "Negative keywords", "MR = 1"}));

    // The plot follows the filter and the order of the table.
    window.ChHideMr1->setChecked(true);
    // The table now shows five rows, fewer than the twenty bars allowed, and all five are
    // positive.
    window.EdTop->setValue(5);
    QCOMPARE(plot->Bars().size(), std::size_t{5});
    QCOMPARE(SetNames(*plot), QStringList{"Positive keywords"});
    window.SpinButton->Up()->click();
    // Ascending order puts wordy, with 1/13, first; the five rows down to wordu, with 1/9, are all
    // negative.
    QCOMPARE(Categories(*plot).last(), QStringLiteral("wordy"));
    QCOMPARE(SetNames(*plot), QStringList{"Negative keywords"});

    // Three is below the five rows of the table, so now the plot's own limit decides.
    plot->EdBars->setValue(3);
    QCOMPARE(plot->Bars().size(), std::size_t{3});
  }

  void aMeasureIsPlottedWithoutWhiskers() {
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    window.SetMeasures({termsift::FindMeasureColumn("log_ratio")});
    ShowWords(window);
    window.BtnPlot->click();
    KeynessPlot* plot = window.Plot();
    QCOMPARE(plot->ComboMeasure->count(), 2);
    plot->ComboMeasure->setCurrentIndex(1);
    // Qt emits activated only when the user picks an item, not on setCurrentIndex, so the test
    // emits it itself.
    emit plot->ComboMeasure->activated(1);
    QCOMPARE(Count(*plot, QAbstractSeries::SeriesTypeLine), 0);
    QCOMPARE(plot->Bars().front().value, window.TableModel().Table().MeasureValue(1, 6));
  }

  // Qt Test runs the function of the same name without _data once for each row. The name's
  // extension decides the format, in either letter case.
  void savesPngAndSvgToTheChosenFile_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("PNG") << "plot.png";
    QTest::newRow("SVG") << "plot.svg";
    QTest::newRow("SVG in capitals") << "PLOT.SVG";
  }

  void savesPngAndSvgToTheChosenFile() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    ShowWords(window);
    window.BtnPlot->click();
    dialogs.saveAnswer = dir.filePath(name);
    window.Plot()->BtnSave->click();
    QVERIFY(dialogs.errors.isEmpty());
    QCOMPARE(dialogs.saveCalls, 1);
    const QByteArray bytes = FileBytes(dir.filePath(name));
    if (name.endsWith(QStringLiteral("png"))) {
      QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
      const QImage image = QImage::fromData(bytes, "PNG");
      // The picture has the size of the chart as it is on the screen.
      QCOMPARE(image.size(), window.Plot()->View->size());
    } else {
      QXmlStreamReader svg(bytes);
      QVERIFY(svg.readNextStartElement());
      QCOMPARE(svg.name().toString(), QStringLiteral("svg"));
      int texts = 0;
      bool wordShown = false;
      while (!svg.atEnd()) {
        svg.readNext();
        if (svg.isCharacters() && svg.text().toString().contains(QStringLiteral("worda"))) {
          wordShown = true;
        }
        // Counts the text elements: more than twenty means that the labels are written as text,
        // not drawn as outlines.
        texts += svg.isStartElement() && svg.name() == QStringLiteral("text");
      }
      // atEnd() is also true after a parse error, so the loop may have stopped early; only this
      // tells a broken document from a complete one.
      QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
      QVERIFY(texts > 20);
      QVERIFY(wordShown);
    }
  }

  void savingOverAFileAsksFirstAndStartsInTheFolderLastUsedForResults() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("corpus.png"));
    {
      // The inner block closes the file, and so writes it out, before the plot looks at it.
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("a text that must not be lost\n");
    }
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    window.Results().Data = Words();
    window.ShowWindow();
    window.BtnPlot->click();
    dialogs.saveAnswer = path;
    // replaceAnswer is still false, so this press asks and must leave the file's bytes alone.
    window.Plot()->BtnSave->click();
    QCOMPARE(dialogs.overwriteQuestions, QStringList{path});
    QCOMPARE(FileBytes(path), QByteArray("a text that must not be lost\n"));
    dialogs.replaceAnswer = true;
    window.Plot()->BtnSave->click();
    QVERIFY(FileBytes(path).startsWith("\x89PNG"));
    window.Plot()->BtnSave->click();
    QCOMPARE(dialogs.saveTitles, (QStringList{"Save plot", "Save plot", "Save plot"}));
    // The refused first save does not change the folder, so the second dialog starts in Documents
    // again. The second save succeeds, and the third starts beside the file it wrote.
    QCOMPARE(dialogs.startFolders, (QStringList{termsift::gui::DocumentsFolder(),
                                                termsift::gui::DocumentsFolder(), dir.path()}));
    QVERIFY(dialogs.errors.isEmpty());
  }

  void aCancelledDialogWritesNothingAndAFailedWriteSaysSo() {
    QTemporaryDir dir;
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    ShowWords(window);
    window.BtnPlot->click();
    // saveAnswer is unset, which stands for a cancelled dialog.
    window.Plot()->BtnSave->click();
    QCOMPARE(dialogs.saveCalls, 1);
    QVERIFY(QDir(dir.path()).isEmpty());
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/plot.png"));
    dialogs.saveAnswer = missing;
    window.Plot()->BtnSave->click();
    QCOMPARE(dialogs.errors.size(), 1);
    // The message is compared up to the end of the path; what follows it is left open.
    QVERIFY(dialogs.errors.front().startsWith(QStringLiteral("Cannot create file \"") + missing));
    QVERIFY(!QFile::exists(missing));
  }
};

QTEST_MAIN(KeynessPlotTest)
#include "keynessplot_test.moc"
