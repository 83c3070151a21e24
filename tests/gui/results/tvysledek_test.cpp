/*
 * Drives the results window as a user would, by clicks, keys and choices, and reads the outcome
 * back from the table's model, the clipboard or the files written. A test puts rows and totals
 * into Results(), then shows or presents the window, which sorts them and fills the table.
 * FakeDialogs stands in for the file dialogs: it gives the answers set beforehand and records what
 * it was asked. Tests share the global SortDescending, the default locale and one set of
 * preferences; the last two are put back before each test.
 */
#include "gui/results/tvysledek.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "core/stats/dispersion.h"
#include "core/stats/measures.h"
#include "gui/common/dialogs.h"
#include "gui/common/places.h"
#include "gui/common/preferences.h"
#include "gui/results/resulttableview.h"
#include "gui/results/spinarrows.h"
#include "tests/gui/fakedialogs.h"
#include "tests/gui/freshpreferences.h"

using termsift::ResultData;
using termsift::ResultEntry;
using termsift::TDatova;
using termsift::gui::Preferences;
using termsift::gui::SortDescending;
using termsift::gui::TVysledek;

namespace {

// Goes through the model, so the cells come in the order the table shows them, after sorting and
// filtering, and as display text.
QStringList Column(const TVysledek& window, int column) {
  const QAbstractItemModel* model = window.Tabulka->model();
  QStringList cells;
  for (int row = 0; row < model->rowCount(); ++row) {
    cells.append(model->index(row, column).data().toString());
  }
  return cells;
}

QStringList Headers(const TVysledek& window) {
  const QAbstractItemModel* model = window.Tabulka->model();
  QStringList texts;
  for (int column = 0; column < model->columnCount(); ++column) {
    texts.append(model->headerData(column, Qt::Horizontal).toString());
  }
  return texts;
}

QStringList Row(const TVysledek& window, int row) {
  const QAbstractItemModel* model = window.Tabulka->model();
  QStringList cells;
  for (int column = 0; column < model->columnCount(); ++column) {
    cells.append(model->index(row, column).data().toString());
  }
  return cells;
}

// Four word types with ties in every count column; MR values far apart.
ResultData Fruit() {
  // The numbers are MR, F, FSub, LCL and UCL in this order. The ties are pear and Fig with F 3,
  // pear and apple with FSub 7, apple and banana with LCL 4, and Fig and banana with UCL 5.
  return {{u"pear", TDatova{5, 3, 7, 2, 9}},
          {u"apple", TDatova{0.5, 1, 7, 4, 1}},
          {u"Fig", TDatova{1000, 3, 2, 0, 5}},
          {u"banana", TDatova{50, 9, 0, 4, 5}}};
}

// Changes only the stored results. The table keeps its old cells until the window is shown from
// hidden, presented, sorted or filled again, so a test has to do one of these before it reads the
// table.
void SetResults(TVysledek& window, ResultData data, termsift::Count D, termsift::Count Subd) {
  window.Results().Data = std::move(data);
  window.Results().D = D;
  window.Results().Subd = Subd;
}

// A file that can't be opened gives empty bytes, the same as an empty file. The file is read
// without text translation, so CR LF pairs can be compared as they are on disk.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// By default a failed QVERIFY returns from this helper only: the test is marked as failed, but its
// remaining lines still run.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

}  // namespace

// Qt Test runs each private slot as a test, except initTestCase and init, and those ending in
// _data, which fill the table of rows for the test they are named after.
class TVysledekTest : public QObject {
  Q_OBJECT

 private:
  // Windows made within one test get the same preferences, which is how the tests of remembered
  // folders and columns carry a setting from one window to the next.
  termsift::testing::FreshPreferences preferences_;
  Preferences& Prefs() { return preferences_.Get(); }

 private slots:
  // Runs once before the first test and makes QStandardPaths give test locations instead of the
  // user's real folders for settings and data.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  // Runs before each test and before each data row. The alphabetical test changes the default
  // locale, so it has to go back to C here. SortDescending isn't reset; showing a window sets it
  // to true.
  void init() {
    QLocale::setDefault(QLocale::c());
    preferences_.Reset();
  }

  void startsHiddenWithItsControlsAndABlankTable() {
    // Holds only while no window has been shown in this process, since showing sets the flag to
    // true. Qt Test runs the slots in the order they are declared, so this test has to stay ahead
    // of those that call ShowWindow.
    QVERIFY(!SortDescending);
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    QVERIFY(window.isHidden());
    QCOMPARE(window.windowTitle(), QStringLiteral("Output"));
    QVERIFY(window.isWindow());
    QCOMPARE(window.size(), QSize(992, 520));
    QCOMPARE(window.pos(), window.screen()->geometry().topLeft());
    // Data is unset here, which differs from set but empty: the first showing turns the one into
    // the other.
    QVERIFY(!window.Results().Data);
    QCOMPARE(window.Results().D, 0u);
    QCOMPARE(window.Results().Subd, 0u);

    QCOMPARE(window.BtnUloz->text(), QStringLiteral("Save"));
    QCOMPARE(window.BtnUloz->size(), QSize(48, 23));
    QCOMPARE(window.BtnNacti->text(), QStringLiteral("Load"));
    QCOMPARE(window.BtnNacti->size(), QSize(48, 23));
    QVERIFY(window.ComboSort->isEditable());
    QCOMPARE(window.ComboSort->width(), 176);
    // No key is chosen yet; the prompt is only the text of the editable box and not one of its
    // items.
    QCOMPARE(window.ComboSort->currentIndex(), -1);
    QCOMPARE(window.ComboSort->currentText(), QStringLiteral("Sort according to:"));
    QStringList items;
    for (int i = 0; i < window.ComboSort->count(); ++i) items.append(window.ComboSort->itemText(i));
    QCOMPARE(items, (QStringList{"Type (alphabetically)", "MR (Minimal Ratio)",
                                 "Frequency in the reference text", "Frequency in the subtext",
                                 "Lower confidence limit", "Upper confidence limit"}));
    QCOMPARE(window.SpinButton->size(), QSize(20, 23));
    QCOMPARE(window.SpinButton->Up()->arrowType(), Qt::UpArrow);
    QCOMPARE(window.SpinButton->Down()->arrowType(), Qt::DownArrow);

    QTableView* table = window.Tabulka;
    QCOMPARE(table->model()->columnCount(), 6);
    // The blank table still has one row, with six empty cells under six empty headers.
    // QStringList(6) is a list of six empty strings.
    QCOMPARE(table->model()->rowCount(), 1);
    QCOMPARE(Headers(window), QStringList(6));
    QCOMPARE(Row(window, 0), QStringList(6));
    const int widths[] = {64, 126, 263, 259, 129, 119};
    for (int column = 0; column < 6; ++column) {
      QCOMPARE(table->columnWidth(column), widths[column]);
    }
    QCOMPARE(table->rowHeight(0), 24);
    // Only the word column can be widened by dragging; the other five keep the widths checked
    // above.
    QCOMPARE(table->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    for (int column = 1; column < 6; ++column) {
      QCOMPARE(table->horizontalHeader()->sectionResizeMode(column), QHeaderView::Fixed);
    }
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(table->frameShape(), QFrame::NoFrame);
    QVERIFY(table->showGrid());
    QVERIFY(!(table->model()->flags(table->model()->index(0, 1)) & Qt::ItemIsEditable));
  }

  void panelKeepsItsHeightAndTheTableTakesTheRest() {
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    window.ShowWindow();
    window.resize(700, 400);
    // The panel takes 25 of the 400 pixels, which leaves 375 for the table. The layout may follow
    // the resize only after events are processed, so the check is retried.
    QTRY_COMPARE(window.Tabulka->height(), 400 - 25);
    QCOMPARE(window.Panel1->height(), 25);
    QCOMPARE(window.Tabulka->width(), 700);
  }

  void firstShowingBeforeAnyRunKeepsTheTableBlankAndALaterOneShowsTheHeaderRow() {
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    // Set to false first, so that the check after ShowWindow proves that showing turns it on and
    // doesn't merely find it on.
    SortDescending = false;
    window.ShowWindow();
    QVERIFY(window.isVisible());
    QVERIFY(SortDescending);
    // The showing gave Data an empty list while the table stayed blank. That is why the second
    // showing below has no rows but real headers, with totals of 0.
    QVERIFY(window.Results().Data && window.Results().Data->empty());
    QCOMPARE(window.Tabulka->model()->rowCount(), 1);
    QCOMPARE(Headers(window), QStringList(6));

    window.close();
    QVERIFY(window.isHidden());
    window.ShowWindow();
    QCOMPARE(window.Tabulka->model()->rowCount(), 0);
    QCOMPARE(Headers(window),
             (QStringList{"Type", "MR (Minimal Ratio)", "Freq. in the ref. text (out of 0 tokens)",
                          "Freq. in the subtext (out of 0 tokens)", "Lower confidence limit",
                          "Upper confidence limit"}));
  }

  void showingAVisibleWindowAgainDoesNotRefill() {
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    SetResults(window, Fruit(), 10, 5);
    window.ShowWindow();
    // Replaces the rows behind the visible table. The old fruit must still be there after the
    // second ShowWindow, which therefore leaves a visible window's table alone.
    SetResults(window, {{u"new", TDatova{}}}, 1, 1);
    window.ShowWindow();
    QCOMPARE(Column(window, 0), (QStringList{"Fig", "banana", "pear", "apple"}));
  }

  void presentingResultsRefillsAVisibleWindowInDescendingOrder() {
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    SetResults(window, {}, 0, 0);
    window.ShowWindow();
    // Turns the order to ascending, so that the check after PresentResults shows that presenting
    // resets it as well as refilling the window while it is visible.
    window.SpinButton->Up()->click();
    QVERIFY(!SortDescending);
    SetResults(window, Fruit(), 250000, 12000);
    window.PresentResults();
    QVERIFY(SortDescending);
    QCOMPARE(Column(window, 0), (QStringList{"Fig", "banana", "pear", "apple"}));
    QCOMPARE(Headers(window)[2], QStringLiteral("Freq. in the ref. text (out of 250000 tokens)"));

    window.close();
    SetResults(window, {{u"only", TDatova{}}}, 1, 1);
    // The window is hidden at this point, so presenting must also show it, not just refill it.
    window.PresentResults();
    QVERIFY(window.isVisible());
    QCOMPARE(Column(window, 0), QStringList{"only"});
  }

  void sortsByEveryKeyInBothDirections_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("descending");
    QTest::addColumn<QStringList>("ascending");
    const QStringList byMr{"Fig", "banana", "pear", "apple"};
    const QStringList byMrUp{"apple", "pear", "banana", "Fig"};
    const QStringList byName{"apple", "banana", "Fig", "pear"};
    // With no key chosen, the rows are sorted by MR, so this row expects the same orders as the
    // one for MR.
    QTest::newRow("none chosen") << -1 << byMr << byMrUp;
    QTest::newRow("type") << 0 << QStringList{"pear", "Fig", "banana", "apple"} << byName;
    QTest::newRow("MR") << 1 << byMr << byMrUp;
    // Rows that tie keep their order in both directions. Pear and Fig both have F 3, and pear
    // stays before Fig in the descending and the ascending list; simply reversing one list to get
    // the other would swap them.
    QTest::newRow("F") << 2 << QStringList{"banana", "pear", "Fig", "apple"}
                       << QStringList{"apple", "pear", "Fig", "banana"};
    QTest::newRow("FSub") << 3 << QStringList{"pear", "apple", "Fig", "banana"}
                          << QStringList{"banana", "Fig", "pear", "apple"};
    QTest::newRow("LCL") << 4 << QStringList{"apple", "banana", "pear", "Fig"}
                         << QStringList{"Fig", "pear", "apple", "banana"};
    QTest::newRow("UCL") << 5 << QStringList{"pear", "Fig", "banana", "apple"}
                         << QStringList{"apple", "Fig", "banana", "pear"};
  }

  void sortsByEveryKeyInBothDirections() {
    QFETCH(int, key);
    QFETCH(QStringList, descending);
    QFETCH(QStringList, ascending);
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    SetResults(window, Fruit(), 10, 5);
    // Setting the index in code before the window is shown is enough, as ShowWindow sorts by the
    // key it finds in the box.
    window.ComboSort->setCurrentIndex(key);
    window.ShowWindow();
    // Showing starts with the largest first, and words A to Z.
    QCOMPARE(Column(window, 0), key == 0 ? ascending : descending);
    // For the Type key the rows are already ascending here and must stay so: each arrow stands for
    // a direction and doesn't toggle the present one.
    window.SpinButton->Up()->click();
    QCOMPARE(Column(window, 0), ascending);
    window.SpinButton->Down()->click();
    QCOMPARE(Column(window, 0), descending);
    QCOMPARE(window.ComboSort->currentIndex(), key);
  }

  void choosingAColumnKeepsTheDirection() {
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    SetResults(window, Fruit(), 10, 5);
    window.ShowWindow();
    window.SpinButton->Up()->click();
    // In Qt, setCurrentIndex doesn't emit activated, which is sent when the user picks an item.
    // The test emits it by hand to stand for that pick.
    window.ComboSort->setCurrentIndex(2);
    emit window.ComboSort->activated(2);
    QVERIFY(!SortDescending);
    QCOMPARE(Column(window, 0), (QStringList{"apple", "pear", "Fig", "banana"}));
    QCOMPARE(Column(window, 2), (QStringList{"1", "3", "3", "9"}));
  }

  void alphabeticalOrderIgnoresCaseAndFollowsTheArrows_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QStringList>("reversed");
    // The three spellings of apple stay in the order in which they are put into the results,
    // APPLE, apple, Apple, both forwards and in reverse.
    QTest::newRow("C") << QLocale::c()
                       << QStringList{"APPLE", "apple", "Apple", "banana", "chata", "hrad", "zebra"}
                       << QStringList{"zebra", "hrad",  "chata", "banana",
                                      "APPLE", "apple", "Apple"};
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates)
                             << QStringList{"APPLE", "apple", "Apple", "banana",
                                            "chata", "hrad",  "zebra"}
                             << QStringList{"zebra", "hrad",  "chata", "banana",
                                            "APPLE", "apple", "Apple"};
    // Czech sorts ch as a letter of its own after h, so hrad comes before chata, unlike in the two
    // rows above.
    QTest::newRow("Czech") << QLocale(QLocale::Czech, QLocale::CzechRepublic)
                           << QStringList{"APPLE", "apple", "Apple", "banana",
                                          "hrad",  "chata", "zebra"}
                           << QStringList{"zebra", "chata", "hrad", "banana",
                                          "APPLE", "apple", "Apple"};
  }

  // The word column starts A to Z at every showing; the arrows reverse it as any other column,
  // and texts that differ only in case keep their order both ways.
  void alphabeticalOrderIgnoresCaseAndFollowsTheArrows() {
    QFETCH(QLocale, locale);
    QFETCH(QStringList, order);
    QFETCH(QStringList, reversed);
    // Set before the window is made, so the window sorts by this locale from the start.
    QLocale::setDefault(locale);
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    SetResults(window,
               {{u"zebra", TDatova{}},
                {u"APPLE", TDatova{}},
                {u"hrad", TDatova{}},
                {u"banana", TDatova{}},
                {u"apple", TDatova{}},
                {u"chata", TDatova{}},
                {u"Apple", TDatova{}}},
               1, 1);
    window.ComboSort->setCurrentIndex(0);
    window.ShowWindow();
    QCOMPARE(Column(window, 0), order);
    QCOMPARE(window.Tabulka->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    window.SpinButton->Down()->click();
    QCOMPARE(Column(window, 0), reversed);
    QCOMPARE(window.Tabulka->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    window.SpinButton->Up()->click();
    QCOMPARE(Column(window, 0), order);
    // The word column is already the sort key and ascending, so a click on its header reverses it.
    window.HeaderClick(0);
    QCOMPARE(Column(window, 0), reversed);
    window.hide();
    // The order was Z to A when the window was hidden. Showing it again doesn't keep that but
    // starts from A to Z.
    window.ShowWindow();
    QCOMPARE(Column(window, 0), order);
  }

  void showingAgainAfterAscendingReturnsToDescending() {
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    SetResults(window, Fruit(), 10, 5);
    window.ShowWindow();
    window.SpinButton->Up()->click();
    QCOMPARE(Column(window, 0), (QStringList{"apple", "pear", "banana", "Fig"}));
    window.close();
    // Closing has only hidden the window, so the same object is shown again with the same results;
    // only the direction goes back to descending.
    window.ShowWindow();
    QVERIFY(SortDescending);
    QCOMPARE(Column(window, 0), (QStringList{"Fig", "banana", "pear", "apple"}));
  }

  void showsNumbersWithTheDecimalSeparator() {
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u',');
    // Counts past 32 bits, up to the largest a double holds exactly, stay plain digits.
    constexpr termsift::Count kLarge = 9007199254740991;
    // The MR values 2.5, 1 and 0.25 are already descending, so the rows below have the same
    // positions as here. 4294967295 is the largest 32-bit count, and the third row goes past it.
    SetResults(window,
               {{u"a", TDatova{2.5, 4294967295u, 0, 1, 2}},
                {u"b", TDatova{1, 1, 1, 1, 1}},
                {u"c", TDatova{0.25, kLarge, 4294967296, 4294967297, kLarge}}},
               kLarge, 4294967295u);
    window.ShowWindow();
    QCOMPARE(Row(window, 0), (QStringList{"a", "2,5", "4294967295", "0", "1", "2"}));
    // A whole MR is shown without a separator or zeros after it.
    QCOMPARE(Row(window, 1), (QStringList{"b", "1", "1", "1", "1", "1"}));
    QCOMPARE(Row(window, 2), (QStringList{"c", "0,25", "9007199254740991", "4294967296",
                                          "4294967297", "9007199254740991"}));
    QCOMPARE(Headers(window)[2],
             QStringLiteral("Freq. in the ref. text (out of 9007199254740991 tokens)"));
    QCOMPARE(Headers(window)[3], QStringLiteral("Freq. in the subtext (out of 4294967295 tokens)"));
  }

  void savesAndLoadsBackThroughTheDialogs() {
    QTemporaryDir directory;
    // The letter ý in the name also puts a path beyond ASCII through saving and loading.
    const QString path = directory.filePath(QStringLiteral("výsledky.txt"));
    FakeDialogs dialogs;
    dialogs.saveAnswer = path;
    dialogs.openAnswer = path;
    TVysledek saver(dialogs, Prefs(), u',');
    SetResults(saver, Fruit(), 250000, 12000);
    (*saver.Results().Data)[0].record.LPR = 7.0 / 3;
    // Limits in order, as a run gives them: a file with them the other way round does not load.
    (*saver.Results().Data)[1].record.LCL = 1;
    (*saver.Results().Data)[1].record.UCL = 4;
    saver.ShowWindow();
    saver.BtnUloz->click();
    QCOMPARE(dialogs.errors, QStringList());
    // The file starts with the UTF-8 byte order mark, then D and Subd on lines of their own, then
    // the header. The literal is split after \xBF because a hexadecimal escape would take the
    // digits that follow as part of itself.
    QVERIFY(
        FileBytes(path).startsWith("\xEF\xBB\xBF"
                                   "250000\r\n12000\r\nType\tMR"));

    TVysledek loader(dialogs, Prefs(), u',');
    // The loader is set to FSub and then to ascending before it loads, so the order of the loaded
    // rows shows that loading keeps both the key and the direction.
    loader.ComboSort->setCurrentIndex(3);
    loader.ShowWindow();
    loader.SpinButton->Up()->click();
    loader.BtnNacti->click();
    QCOMPARE(dialogs.errors, QStringList());
    QCOMPARE(loader.Results().D, 250000u);
    QCOMPARE(loader.Results().Subd, 12000u);
    QCOMPARE(Headers(loader), Headers(saver));
    // FSub is 0, 2, 7 and 7. Pear and apple tie and keep their order from the file, which the
    // saver wrote by descending MR: pear with 7/3 before apple with 0.5.
    QCOMPARE(Column(loader, 0), (QStringList{"banana", "Fig", "pear", "apple"}));
    // 7/3 is written with 15 significant digits and a decimal comma, and reads back to the same
    // text.
    QCOMPARE(Row(loader, 2), (QStringList{"pear", "2,33333333333333", "3", "7", "2", "9"}));
  }

  void savingOverAnExistingFileAsksFirst_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("refused") << false;
    QTest::newRow("agreed") << true;
  }

  void savingOverAnExistingFileAsksFirst() {
    QFETCH(bool, replace);
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("corpus.txt"));
    WriteFile(path, "a text that must not be lost\n");
    FakeDialogs dialogs;
    dialogs.saveAnswer = path;
    dialogs.replaceAnswer = replace;
    TVysledek window(dialogs, Prefs(), u'.');
    SetResults(window, Fruit(), 10, 5);
    window.ShowWindow();
    window.BtnUloz->click();
    QCOMPARE(dialogs.overwriteQuestions, QStringList{path});
    // When the replacement is refused, the file must still hold its old text, so the start of a
    // result file is expected exactly when replace is true.
    QCOMPARE(FileBytes(path).startsWith("\xEF\xBB\xBF"
                                        "10\r\n5\r\n"),
             replace);
    QCOMPARE(dialogs.errors, QStringList());
  }

  void savingANewFileAsksNothingMore() {
    QTemporaryDir directory;
    FakeDialogs dialogs;
    dialogs.saveAnswer = directory.filePath(QStringLiteral("new.txt"));
    TVysledek window(dialogs, Prefs(), u'.');
    window.ShowWindow();
    window.BtnUloz->click();
    // The path doesn't exist yet, so the question about overwriting must not be asked, and the
    // file must be written without it.
    QCOMPARE(dialogs.overwriteQuestions, QStringList());
    QVERIFY(QFile::exists(*dialogs.saveAnswer));
  }

  void saveAndLoadStartInTheFolderLastUsedForResults() {
    QTemporaryDir saved;
    QTemporaryDir loaded;
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    window.ShowWindow();
    window.BtnUloz->click();  // cancelled: remembers nothing
    dialogs.saveAnswer = saved.filePath(QStringLiteral("k.txt"));
    window.BtnUloz->click();
    // No answer for opening is set yet, so this dialog counts as cancelled and leaves the
    // remembered folder as it is.
    window.BtnNacti->click();
    dialogs.openAnswer = loaded.filePath(QStringLiteral("missing.txt"));
    window.BtnNacti->click();  // fails to read, yet the folder was the user's choice
    window.BtnUloz->click();
    // One entry for each dialog: the cancelled save and the next save start in the documents
    // folder, the cancelled load and the failing load in the folder of k.txt, and the last save in
    // the folder of the missing file.
    QCOMPARE(dialogs.startFolders,
             (QStringList{termsift::gui::DocumentsFolder(), termsift::gui::DocumentsFolder(),
                          saved.path(), saved.path(), loaded.path()}));
    QCOMPARE(dialogs.saveTitles.first(), QStringLiteral("Save the results"));

    // Remembered from one start to the next.
    FakeDialogs later;
    // A new window with new dialogs but the same preferences stands for the next start of the
    // program. Only the preferences can tell it the folder.
    TVysledek again(later, Prefs(), u'.');
    again.ShowWindow();
    again.BtnUloz->click();
    QCOMPARE(later.startFolders, QStringList{loaded.path()});
  }

  void cancelledDialogsChangeNoFile() {
    QTemporaryDir directory;
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    SetResults(window, Fruit(), 10, 5);
    window.ShowWindow();
    window.BtnUloz->click();
    // The count proves that the dialog was reached, so the empty list of errors below means that
    // cancelling is silent, not that nothing was tried.
    QCOMPARE(dialogs.saveCalls, 1);
    QCOMPARE(QDir(directory.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
    QCOMPARE(dialogs.errors, QStringList());
  }

  void cancelledLoadKeepsTheResults() {
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("after-cancel.txt"));
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    SetResults(window, {{u"house", TDatova{7.0 / 3, 140, 35, 3, 15}}}, 250000, 12000);
    window.ShowWindow();
    window.BtnNacti->click();
    QCOMPARE(dialogs.openCalls, 1);
    QCOMPARE(window.Results().Data->size(), 1u);
    QCOMPARE(Column(window, 0), QStringList{"house"});

    dialogs.saveAnswer = path;
    window.BtnUloz->click();
    // The whole file, byte for byte: the mark, the two totals, a header with the totals in its
    // texts, and one row whose MR 7/3 has 15 significant digits. Each line ends in CR LF, the last
    // one too.
    QCOMPARE(FileBytes(path),
             QByteArray("\xEF\xBB\xBF"
                        "250000\r\n12000\r\n"
                        "Type\tMR (Minimal Ratio)\tFreq. in the ref. text (out of 250000 "
                        "tokens)\tFreq. in the subtext (out of 12000 tokens)\tLower confidence "
                        "limit\tUpper confidence limit\r\n"
                        "house\t2.33333333333333\t140\t35\t3\t15\r\n"));

    // Sorting after the cancelled load goes through the stored results again, so this also shows
    // that they are still whole.
    window.SpinButton->Down()->click();
    QCOMPARE(Column(window, 0), QStringList{"house"});
  }

  void savingTheBlankTableWritesTwoLinesOfTabs() {
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("blank.txt"));
    FakeDialogs dialogs;
    dialogs.saveAnswer = path;
    TVysledek window(dialogs, Prefs(), u'.');
    window.ShowWindow();
    window.BtnUloz->click();
    // Six empty fields make five tabs. One line is the blank header, the other the single blank
    // row, and both totals are 0.
    QCOMPARE(FileBytes(path), QByteArray("\xEF\xBB\xBF"
                                         "0\r\n0\r\n\t\t\t\t\t\r\n\t\t\t\t\t\r\n"));
  }

  void savingWhereNoFileCanBeCreatedShowsTheError() {
    QTemporaryDir directory;
    // The folder named missing is never made, so creating a file in it fails whatever the user's
    // rights are.
    const QString path = directory.filePath(QStringLiteral("missing/out.txt"));
    FakeDialogs dialogs;
    dialogs.saveAnswer = path;
    TVysledek window(dialogs, Prefs(), u'.');
    window.ShowWindow();
    window.BtnUloz->click();
    QCOMPARE(dialogs.errors,
             QStringList{"Cannot create file \"" + path + "\". No such file or directory."});
  }

  void aWordLongerThanAScreenIsShownCut() {
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    const std::u16string longest(std::size_t{1} << 20, u'w');
    SetResults(window, {{longest, TDatova{2, 1, 1, 0, 1}}}, 3, 3);
    window.ShowWindow();
    const QString shown = Column(window, 0).front();
    // 1000 letters of the word and the ellipsis. The cut is for display, in the cell and its
    // tooltip; the stored word keeps all of its 1048576 letters.
    QCOMPARE(shown.size(), 1001);
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QCOMPARE(window.Tabulka->model()->index(0, 0).data(Qt::ToolTipRole).toString(), shown);
    QVERIFY(window.Results().Data->front().text == longest);
  }

  void failedLoadShowsTheErrorAndKeepsTheResults_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty file")
        << QByteArray() << "line 1: missing; a result file starts with the two token totals.";
    QTest::newRow("one line") << QByteArray("12\r\n")
                              << "line 2: missing; a result file starts with the two token totals.";
    QTest::newRow("bad MR") << QByteArray(
                                   "2\r\n1\r\nh\r\nw\t3\t0\t1\t0\t0\r\nv\t2;;5\t0\t1\t0\t0\r\n")
                            << "line 5: '2;;5' is not a valid floating point value.";
    // The TAB at the end of the row starts one more, empty field, which makes four and not three.
    QTest::newRow("short row") << QByteArray("2\r\n1\r\nh\r\nw\t3\t4\t\r\n")
                               << "line 4: a row has six fields separated by TAB, this one has 4.";
  }

  void failedLoadShowsTheErrorAndKeepsTheResults() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("in.txt"));
    WriteFile(path, bytes);
    FakeDialogs dialogs;
    dialogs.openAnswer = path;
    TVysledek window(dialogs, Prefs(), u'.');
    SetResults(window, Fruit(), 10, 5);
    window.ShowWindow();
    window.BtnNacti->click();
    QCOMPARE(dialogs.errors, QStringList{"File \"" + path + "\", " + error});
    // Read from the stored results, not the table. They come in descending MR and not in the order
    // of Fruit, because showing the window sorts the stored rows themselves.
    QStringList kept;
    for (const ResultEntry& entry : *window.Results().Data) {
      kept.append(QString::fromStdU16String(entry.text));
    }
    QCOMPARE(kept, (QStringList{"Fig", "banana", "pear", "apple"}));
    QCOMPARE(window.Results().D, 10u);
    QCOMPARE(window.Results().Subd, 5u);
    QCOMPARE(Column(window, 0), kept);
  }

  void loadingAMissingFileShowsTheError() {
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("none.txt"));
    FakeDialogs dialogs;
    dialogs.openAnswer = path;
    TVysledek window(dialogs, Prefs(), u'.');
    SetResults(window, Fruit(), 10, 5);
    window.ShowWindow();
    window.BtnNacti->click();
    // The file can't be opened at all, so the message names no line, unlike the errors for bad
    // contents.
    QCOMPARE(dialogs.errors,
             QStringList{"Cannot open file \"" + path + "\". No such file or directory."});
    QCOMPARE(window.Results().Data->size(), 4u);
    QCOMPARE(window.Results().D, 10u);
    QCOMPARE(window.Tabulka->model()->rowCount(), 4);
  }

  void copyGivesTheSelectedRowsAsTabSeparatedText() {
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u',');
    SetResults(window, Fruit(), 10, 5);
    window.ShowWindow();
    QTableView& table = *window.Tabulka;
    QItemSelectionModel& selection = *table.selectionModel();
    // Rows 0 and 3 are chosen with a gap between them, so the copied text must leave out the two
    // rows in the middle.
    selection.select(table.model()->index(0, 0),
                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selection.select(table.model()->index(3, 0),
                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The key press is sent to the table, and its copy shortcut needs the focus there.
    table.setFocus();
    QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
    // The fields are divided by TAB and each row ends in a line feed, the last one too. The MR 0.5
    // has the window's decimal comma.
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("Fig\t1000\t3\t2\t0\t5\napple\t0,5\t1\t7\t4\t1\n"));

    const QList<QAction*> menu = table.actions();
    QCOMPARE(menu.size(), 3);
    QCOMPARE(menu[0]->text(), QStringLiteral("Copy"));
    QCOMPARE(menu[1]->text(), QStringLiteral("Select all"));
    QCOMPARE(menu[2]->text(), QStringLiteral("Concordance"));
    QCOMPARE(table.contextMenuPolicy(), Qt::ActionsContextMenu);
    menu[1]->trigger();
    menu[0]->trigger();
    QCOMPARE(QApplication::clipboard()->text().count(u'\n'), 4);
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("Fig\t1000\t")));

    // A word with a TAB in it, or a leading quotation mark, stays one cell.
    SetResults(window, {{u"a\tb", TDatova{2, 1, 2, 0, 3}}, {u"\"q\"", TDatova{1, 1, 1, 1, 1}}}, 3,
               3);
    // SetResults alone leaves the old cells in the table; the click on the arrow sorts and fills
    // it from the new rows before they are selected and copied.
    window.SpinButton->Down()->click();
    menu[1]->trigger();
    menu[0]->trigger();
    // The TAB inside the word becomes the visible sign U+2409, so it can't split the field. A word
    // that starts with a quotation mark is put in quotation marks and its own are doubled, so "q"
    // gets three on each side.
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("a\u2409b\t2\t1\t2\t0\t3\n\"\"\"q\"\"\"\t1\t1\t1\t1\t1\n"));

    // So does one with a carriage return and a line feed.
    SetResults(window, {{u"c\r\nd", TDatova{2, 1, 2, 0, 3}}}, 3, 3);
    window.SpinButton->Down()->click();
    menu[1]->trigger();
    menu[0]->trigger();
    // CR and LF each become one visible sign, U+240D and U+240A, so the row stays on one line.
    // There is no quoting, as the word doesn't start with a quotation mark.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("c\u240D\u240Ad\t2\t1\t2\t0\t3\n"));
  }

  void keyboardReachesEveryControlAndLeavesTheTable() {
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    SetResults(window, Fruit(), 10, 5);
    window.ShowWindow();
    // QApplication::focusWidget gives a widget only while a window of the program is active, so
    // the test has to wait for that before it follows the focus.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.Tabulka->setFocus();
    // The walk starts in the table, so the first Tab must leave it for the Save button and the
    // last one must come back to it. A table that used Tab to move between its cells would fail at
    // the first step.
    const QList<QWidget*> order = {window.BtnUloz, window.BtnNacti, window.ComboSort,
                                   window.SpinButton, window.Tabulka};
    for (QWidget* next : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
    QTest::keyClick(window.Tabulka, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window.SpinButton));

    // With the focus on the arrows, the Up and Down keys do the same as clicks on the two buttons:
    // Up sorts ascending, Down descending.
    QTest::keyClick(window.SpinButton, Qt::Key_Up);
    QVERIFY(!SortDescending);
    QCOMPARE(Column(window, 0), (QStringList{"apple", "pear", "banana", "Fig"}));
    QTest::keyClick(window.SpinButton, Qt::Key_Down);
    QVERIFY(SortDescending);
    QCOMPARE(Column(window, 0), (QStringList{"Fig", "banana", "pear", "apple"}));

    window.BtnUloz->setFocus();
    // Return is the key of the main keyboard and Enter that of the keypad. Qt gives them different
    // codes, so each is tried on one of the buttons, and the dialog's count shows that the button
    // was pressed.
    QTest::keyClick(window.BtnUloz, Qt::Key_Return);
    QCOMPARE(dialogs.saveCalls, 1);
    window.BtnNacti->setFocus();
    QTest::keyClick(window.BtnNacti, Qt::Key_Enter);
    QCOMPARE(dialogs.openCalls, 1);
  }

  void wordColumnStaysWidensAndShowsTheWholeWord() {
    const std::u16string longWord = u"достопримечательностями";
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    SetResults(window, {{u"a", TDatova{}}, {longWord, TDatova{2, 1, 2, 0, 3}}}, 10, 5);
    window.ShowWindow();
    window.resize(400, 300);
    QTableView& table = *window.Tabulka;
    // The word column is a second view beside the table's own first column. Both must keep the
    // same width, or the cells of the two would no longer cover each other.
    QTableView& frozen = *window.Tabulka->FrozenColumn();
    // The MR 2 puts the long word in row 0, though it is the second one given.
    const QModelIndex word = table.model()->index(0, 0);
    QCOMPARE(word.data().toString(), QString::fromStdU16String(longWord));
    QCOMPARE(word.data(Qt::ToolTipRole).toString(), QString::fromStdU16String(longWord));
    QCOMPARE(table.columnWidth(0), 64);
    QCOMPARE(frozen.columnWidth(0), 64);

    // A double click on the edge of the word column's header fits the longest word in sight.
    QHeaderView& header = *frozen.horizontalHeader();
    // The column is 64 pixels wide, so x = 62 lies just inside its right edge, where a header
    // takes a double click as a request to fit the column. Mouse events of a header have to go to
    // its viewport.
    QTest::mouseDClick(header.viewport(), Qt::LeftButton, {}, QPoint(62, header.height() / 2));
    const int fitted = table.columnWidth(0);
    QVERIFY2(fitted >= table.fontMetrics().horizontalAdvance(word.data().toString()),
             qPrintable(QString::number(fitted)));
    QCOMPARE(frozen.columnWidth(0), fitted);
    QCOMPARE(frozen.width(), fitted);

    // Scrolled sideways, the other columns pass under the word column, which stays.
    QScrollBar& sideways = *table.horizontalScrollBar();
    // The five other columns alone are 896 pixels wide, far more than the window's 400, so a
    // scroll bar must come. It appears once the layout has been done, hence the retry.
    QTRY_VERIFY(sideways.isVisible());
    sideways.setValue(sideways.maximum());
    // The left edge of column 1 now lies left of the word column's right edge, so that column is
    // at least partly covered.
    QVERIFY(table.columnViewportPosition(1) < fitted);
    QCOMPARE(frozen.geometry().topLeft(), QPoint(0, 0));
    QVERIFY(frozen.isVisible());
    // The frozen view spans the header and the visible rows and ends above the horizontal scroll
    // bar.
    QCOMPARE(frozen.height(), table.viewport()->height() + table.horizontalHeader()->height());
  }

  void closingOnlyHides() {
    FakeDialogs dialogs;
    auto* window = new TVysledek(dialogs, Prefs(), u'.');
    // Turns null as soon as the window is destroyed, so it can be tested without touching a dead
    // object.
    QPointer<TVysledek> alive(window);
    window->ShowWindow();
    window->close();
    QVERIFY(window->isHidden());
    // Carries out a deletion that closing might have put off with deleteLater. Without this, such
    // a window would still be alive at the next check and the test would miss it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive);
    delete window;
  }

  void measureColumnsFollowTheSixAndAreRemembered() {
    FakeDialogs dialogs;
    {
      // This window is destroyed at the end of the block, before the second one is made, so the
      // chosen columns can reach that one only through the preferences.
      TVysledek window(dialogs, Prefs(), u'.');
      SetResults(window, Fruit(), 100, 20);
      window.ShowWindow();
      QMenu* menu = window.ColumnMenu();
      QList<QAction*> actions = menu->actions();
      QCOMPARE(actions.size(), 12);
      QCOMPARE(actions[4]->text(), QStringLiteral("Log Ratio"));
      // Log Ratio is ticked before the measure that stands above it in the menu. The headers below
      // still come in the order of the menu, not in that of the ticks.
      actions[4]->setChecked(true);
      actions[2]->setChecked(true);
      QCOMPARE(Headers(window).mid(6), (QStringList{"Log-likelihood (G\u00B2)", "Log Ratio"}));
      // Each measure column shown is also a sort key: two after the first six make eight, and
      // index 7 is the last.
      QCOMPARE(window.ComboSort->count(), 8);
      QCOMPARE(window.ComboSort->itemText(7), QStringLiteral("Log Ratio"));
    }
    TVysledek again(dialogs, Prefs(), u'.');
    SetResults(again, Fruit(), 100, 20);
    again.ShowWindow();
    QCOMPARE(Headers(again).size(), 8);
    QCOMPARE(Headers(again)[7], QStringLiteral("Log Ratio"));
    // Sorting by the measure: apple has 7 of the 20 tokens, and 1 of the 80 of the reference.
    again.ComboSort->setCurrentIndex(7);
    // Called directly, since setCurrentIndex alone doesn't sort. Apple's share is 7/20 against
    // 1/80, 28 times as large; pear's is 7/20 against 3/80, only about 9 times, so apple leads.
    again.ComboSortSelect();
    QCOMPARE(Column(again, 0).first(), QStringLiteral("apple"));
  }

  void aHeaderClickSortsByItsColumnAndASecondReverses() {
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    SetResults(window, Fruit(), 10, 5);
    window.ShowWindow();
    // A click on another column makes it the key, moves the choice in the box along with it and
    // sorts descending. The second click below finds the column already chosen and turns the
    // direction round.
    window.HeaderClick(3);
    QCOMPARE(window.ComboSort->currentIndex(), 3);
    QVERIFY(SortDescending);
    QCOMPARE(Column(window, 3), (QStringList{"7", "7", "2", "0"}));
    QCOMPARE(window.Tabulka->horizontalHeader()->sortIndicatorSection(), 3);
    QCOMPARE(window.Tabulka->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    window.HeaderClick(3);
    QVERIFY(!SortDescending);
    QCOMPARE(Column(window, 3), (QStringList{"0", "2", "7", "7"}));
    QCOMPARE(window.Tabulka->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    // The arrow buttons and the header share one direction, so the sign in the header must follow
    // a click on the arrows too.
    window.SpinButton->Down()->click();
    QCOMPARE(window.Tabulka->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
  }

  void theFilterBarHidesRowsAndTheTitleSaysHowMany() {
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    ResultData data = Fruit();
    // The only row whose MR is exactly 1, so it is the one that the first filter takes away.
    data.push_back({u"plum", TDatova{1, 5, 3, 1, 4}});
    SetResults(window, std::move(data), 10, 5);
    window.ShowWindow();
    QCOMPARE(window.Tabulka->model()->rowCount(), 5);
    window.ChHideMr1->setChecked(true);
    QCOMPARE(Column(window, 0), (QStringList{"Fig", "banana", "pear", "apple"}));
    // The limit is on the frequency in the subtext: Fig has 2 there and banana 0, so both go,
    // though their F of 3 and 9 would reach it.
    window.EdMinFreq->setValue(3);
    QCOMPARE(Column(window, 0), (QStringList{"pear", "apple"}));
    // The number of rows is limited after the other filters: the first of pear and apple is left,
    // not Fig, which leads the full table.
    window.EdTop->setValue(1);
    QCOMPARE(Column(window, 0), (QStringList{"pear"}));
    // The title gives D as N and Subd as n, then the rows shown out of all the rows stored.
    QVERIFY(window.windowTitle().endsWith(QStringLiteral("; N = 10, n = 5; 1 of 5 rows")));
    // Filtering hides rows in the table and removes none from the results.
    QCOMPARE(window.Results().Data->size(), 5u);
  }

  void exportWritesTheRowsAsShown() {
    QTemporaryDir dir;
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u',');
    SetResults(window, Fruit(), 10, 5);
    window.ShowWindow();
    window.EdTop->setValue(2);
    // The ending of the chosen name decides the format: .csv here, .xlsx further down.
    dialogs.saveAnswer = dir.filePath(QStringLiteral("k.csv"));
    window.BtnExport->click();
    QCOMPARE(dialogs.errors, QStringList());
    // Only the two rows left by the limit are written, in the order shown. The two totals, 10 and
    // 5, are repeated at the end of each row, as the file has no lines of its own for them.
    QCOMPARE(FileBytes(dir.filePath(QStringLiteral("k.csv"))),
             QByteArray("type,mr,freq_reference,freq_text,lcl,ucl,total_reference,total_text\n"
                        "Fig,1000,3,2,0,5,10,5\nbanana,50,9,0,4,5,10,5\n"));
    dialogs.saveAnswer = dir.filePath(QStringLiteral("k.xlsx"));
    window.BtnExport->click();
    QCOMPARE(dialogs.errors, QStringList());
    // An .xlsx file is a ZIP archive, and those begin with the letters PK.
    QVERIFY(FileBytes(dir.filePath(QStringLiteral("k.xlsx"))).startsWith("PK"));
  }

  void exportAsksBeforeReplacingAndStartsInTheFolderLastUsedForResults_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("refused") << false;
    QTest::newRow("agreed") << true;
  }

  void exportAsksBeforeReplacingAndStartsInTheFolderLastUsedForResults() {
    QFETCH(bool, replace);
    QTemporaryDir saved;
    QTemporaryDir exported;
    const QString path = exported.filePath(QStringLiteral("corpus.csv"));
    WriteFile(path, "a text that must not be lost\n");
    FakeDialogs dialogs;
    dialogs.replaceAnswer = replace;
    TVysledek window(dialogs, Prefs(), u'.');
    SetResults(window, Fruit(), 10, 5);
    window.ShowWindow();
    dialogs.saveAnswer = saved.filePath(QStringLiteral("k.txt"));
    // Saving the results first sets the remembered folder, so the export that follows shows that
    // both actions share it.
    window.BtnUloz->click();
    dialogs.saveAnswer = path;
    window.BtnExport->click();
    // The second export shows which folder the first one left behind.
    window.BtnExport->click();
    // The first entry belongs to the save, so it is skipped here and in the folders below.
    QCOMPARE(dialogs.saveTitles.mid(1), (QStringList{"Export", "Export"}));
    // The first export starts where the results were saved. The second starts in the export's
    // folder only if the replacement was agreed to; a refused one remembers nothing.
    QCOMPARE(dialogs.startFolders.mid(1),
             (QStringList{saved.path(), replace ? exported.path() : saved.path()}));
    QCOMPARE(dialogs.overwriteQuestions, (QStringList{path, path}));
    QCOMPARE(FileBytes(path).startsWith("type,mr,"), replace);
    QCOMPARE(dialogs.errors, QStringList());
  }

  void theColumnsOfSpreadShowTheRunsFilesAndAreBlankWithout() {
    QTemporaryDir dir;
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    SetResults(window, Fruit(), 10, 5);
    auto spread = std::make_shared<termsift::DispersionTable>(4, 2);
    // The first number appears in the range column and the third in the DP column, so pear shows 3
    // and 0.25.
    spread->Add(u"pear", {3, 1, 0.25});
    spread->Add(u"apple", {1, 2, 0.75});
    spread->Add(u"Fig", {4, 0, 0});
    spread->Add(u"banana", {0, 2, termsift::kNotCounted});
    window.Results().dispersion = spread;
    window.ShowWindow();
    // The columns are set while the window is visible, and the headers change at once, without
    // another showing.
    window.SetMeasures(
        {termsift::FindMeasureColumn("range_text"), termsift::FindMeasureColumn("dp_text")});
    QCOMPARE(Headers(window).mid(6),
             (QStringList{"Range in the subtext (files)", "DP in the subtext"}));
    window.ComboSort->setCurrentIndex(7);
    // Index 7 is the DP column, the second after the six. Ascending gives 0, 0.25 and 0.75, and
    // banana, which has no value there, comes last.
    window.SpinButtonUpClick();
    QCOMPARE(Column(window, 0), (QStringList{"Fig", "pear", "apple", "banana"}));
    QCOMPARE(Column(window, 6), (QStringList{"4", "3", "1", "0"}));
    // A value of kNotCounted gives an empty cell, which keeps it apart from a real 0 such as that
    // of Fig.
    QCOMPARE(Column(window, 7), (QStringList{"0", "0.25", "0.75", ""}));
    dialogs.saveAnswer = dir.filePath(QStringLiteral("k.csv"));
    window.BtnExport->click();
    QCOMPARE(dialogs.errors, QStringList());
    // In the exported row the range is 0 and the DP is left empty, so the line ends in a comma.
    QVERIFY(
        FileBytes(dir.filePath(QStringLiteral("k.csv"))).endsWith("\nbanana,50,9,0,4,5,10,5,0,\n"));
    // Results of a run that did not count the files leave the columns blank.
    window.Results().dispersion = nullptr;
    // Changing the results doesn't touch the table, so it has to be filled again. The columns
    // stay, with blank cells.
    window.FillTable();
    QCOMPARE(Column(window, 6), (QStringList{"", "", "", ""}));
  }

  void loadShowsTheMeasureColumnsOfTheFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.txt"));
    // This file has no byte order mark and short names for the first six columns, and it must load
    // all the same. The names after those six decide which measures are shown.
    WriteFile(path,
              "1000\r\n100\r\nType\tMR\tF\tFSub\tLCL\tUCL\tLog Ratio\tSimple maths (S "
              "= 2)\r\nhouse\t1.17647058823529\t80\t20\t4\t17\t1.2\t2.2\r\n");
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    window.ShowWindow();
    dialogs.openAnswer = path;
    window.BtnNacti->click();
    QCOMPARE(dialogs.errors, QStringList());
    QCOMPARE(Headers(window).mid(6), (QStringList{"Log Ratio", "Simple maths (S = 2)"}));
    // The measures are worked out again from the counts; the 1.2 and 2.2 in the file are not used.
    // The shares are 20/100 and 80/900, their ratio is 2.25, and its base 2 logarithm is 1.1699.
    // Per million, with 2 added to each, 200002 / 88890.9 gives 2.24997.
    QCOMPARE(Row(window, 0).mid(6), (QStringList{"1.16992500144231", "2.2499718756328"}));
  }

  void copyWithHeaderPutsTheHeaderTextsFirst() {
    FakeDialogs dialogs;
    TVysledek window(dialogs, Prefs(), u'.');
    SetResults(window, Fruit(), 10, 5);
    window.ShowWindow();
    QTableView& table = *window.Tabulka;
    table.selectionModel()->select(table.model()->index(0, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table.setFocus();
    // Shift added to the copy shortcut puts the header texts in front as a line of their own; the
    // row after it is the same as in a plain copy.
    QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("Type\tMR (Minimal Ratio)\tFreq. in the ref. text (out of 10 tokens)\t"
                            "Freq. in the subtext (out of 5 tokens)\tLower confidence limit\t"
                            "Upper confidence limit\nFig\t1000\t3\t2\t0\t5\n"));
  }
};

// Makes the main function, with a QApplication for the widgets. The .moc file is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TVysledekTest)
#include "tvysledek_test.moc"
