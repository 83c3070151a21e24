/*
 * Checks the info window through its public widgets: a terms page, a documentation page, one
 * button that switches between them and one that closes. Each test builds its own TfrmInfo, so the
 * page chosen or the size set in one test cannot reach the next. The tests of texts and starting
 * geometry read the widgets of a window that is still hidden. Those of clicks, wrapping, resizing
 * and focus call show() first, because they depend on real visibility and layout.
 */
#include "gui/info/tfrminfo.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#include "core/common/version.h"

using termsift::gui::TfrmInfo;

namespace {

// Empty parts are kept, so an index is the line number less one and blank lines count. An empty
// memo gives one empty string, not an empty list.
QStringList Lines(const QPlainTextEdit& memo) {
  return memo.toPlainText().split(u'\n');
}

}  // namespace

class TfrmInfoTest : public QObject {
  Q_OBJECT

 private slots:
  void StartsHiddenOnTheTermsPage() {
    TfrmInfo info;
    QCOMPARE(info.windowTitle(), QStringLiteral("Info"));
    QVERIFY(!info.isVisible());
    // The pages take 458 of the 489 pixels of height, which leaves a strip of 31 for the buttons,
    // 25 high.
    QCOMPARE(info.size(), QSize(537, 489));
    QCOMPARE(info.pos(), QPoint(0, 0));
    // isVisible() would be false for both pages while the window is hidden; isVisibleTo() tells
    // which one would appear with it.
    QVERIFY(info.terms->isVisibleTo(&info));
    QVERIFY(!info.Doc->isVisibleTo(&info));
    // The button is labelled with the page a press leads to, not with the page on view.
    QCOMPARE(info.Button2->text(), QStringLiteral("Documentation"));
    QCOMPARE(info.BtnClose->text(), QStringLiteral("Close"));
    QCOMPARE(info.BtnClose->size(), QSize(57, 25));
    QCOMPARE(info.Button2->size(), QSize(96, 25));
    QCOMPARE(info.terms->geometry(), QRect(0, 0, 537, 458));
  }

  void PagesAreReadOnlyWrappedAndWithoutScrollBars() {
    TfrmInfo info;
    for (QPlainTextEdit* page : {info.terms, info.Doc}) {
      QVERIFY(page->isReadOnly());
      QCOMPARE(page->lineWrapMode(), QPlainTextEdit::WidgetWidth);
      QCOMPARE(page->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
    QCOMPARE(info.terms->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The documentation has grown longer than the page.
    QCOMPARE(info.Doc->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  }

  void TermsPageHasItsSixteenLines() {
    TfrmInfo info;
    const QStringList lines = Lines(*info.terms);
    // A failed QCOMPARE leaves the test function, so the indexes below are read only when all
    // sixteen lines exist.
    QCOMPARE(lines.size(), 16);
    QCOMPARE(lines[0], QStringLiteral("Termsift"));
    QCOMPARE(lines[11], QStringLiteral("Terms of Use"));
    // These six indexes, the eight filled ones below and the two titles above cover 0 to 15
    // without a gap.
    for (int empty : {1, 4, 5, 9, 10, 12})
      QVERIFY2(lines[empty].isEmpty(), qPrintable(lines[empty]));
    for (int filled : {2, 3, 6, 7, 8, 13, 14, 15}) QVERIFY(!lines[filled].isEmpty());
  }

  void TermsPageNamesTheVersion() {
    TfrmInfo info;
    // The separator after the number is part of the check: without it a page naming 1.25 would
    // pass for version 1.2.
    QVERIFY(Lines(*info.terms)[2].startsWith(
        QStringLiteral("Version %1, ").arg(QString::fromLatin1(termsift::ProgramVersion()))));
  }

  void DocumentationPageHasItsLines() {
    TfrmInfo info;
    const QStringList lines = Lines(*info.Doc);
    QCOMPARE(lines.size(), 39);
    const QList<std::pair<int, QString>> expected = {
        {1, QStringLiteral("Documentation")},
        {2, QString()},
        {5, QString()},
        {6, QString()},
        {7, QStringLiteral("A) Input")},
        {8, QString()},
        {9, QStringLiteral("1) Choose the text(s) you want to explore. Use multiple selection if "
                           "you want to add more than one text.")},
        {10, QStringLiteral("2) Choose the reference text(s) (the first text will be compared with "
                            "it). Use multiple selection if you want to ")},
        {11, QStringLiteral("add more than one text.")},
        {12,
         QStringLiteral("3) Specify the type of the texts in the comboboxes. Concordance in the "
                        "following formatting can be also ")},
        {13, QStringLiteral("used: ")},
        {14, QStringLiteral("WordType1\t8")},
        {15, QStringLiteral("WordType2\t19")},
        {16, QStringLiteral("(The word types should be delimited by a tab from their frequencies, "
                            "each entry on a new line)")},
        {17, QStringLiteral("Standard text without a byte-order mark is read as UTF-8 where it is "
                            "valid UTF-8, else as Windows-1252.")},
        {18, QStringLiteral("The box beside the type sets the encoding of a list's files "
                            "(windows-1251, koi8-r, utf-16le...).")},
        {19, QStringLiteral("A folder chosen or dropped adds the files in it and in its "
                            "subfolders. Files compressed with")},
        {20, QStringLiteral("gzip, xz, zstd or bzip2 are read as the text they hold; a name "
                            "without an extension as it stands.")},
        {21, QStringLiteral("4) Specify the case sensitivity.")},
        {22, QStringLiteral("(Case folding does not apply to concordances.)")},
        {23, QStringLiteral("5) Specify the confidence level (95 % by default).")},
        {24, QStringLiteral("6) Specify whether the reference corpus contains the text to explore "
                            "(the second text is a submultiset of the ")},
        {25, QStringLiteral("first text). ")},
        {26, QStringLiteral("7) Press the \"Find the keywords\" button.")},
        {27, QString()},
        {28, QString()},
        {29, QStringLiteral("B) Processing")},
        {30, QString()},
        {31,
         QStringLiteral("The algorithm is quite greedy so please be patient when exploring long "
                        "texts (the progress is shown ")},
        {32, QStringLiteral("below the settings, and the \"Cancel\" button stops the run).")},
        {33, QString()},
        {34, QString()},
        {35, QStringLiteral("C) Output")},
        {36, QString()},
        {37, QStringLiteral("1) Output data will be shown in separate window automatically after "
                            "the finish of the process. You can save ")},
        {38, QStringLiteral("it and load and sort the table according to the columns in both "
                            "directions.")},
        {39, QStringLiteral("2) The \"Show results\" button shows the results when they are not "
                            "visible.")},
    };
    for (const auto& [number, text] : expected) {
      // Entry 7, "A) Input", is compared with lines[6].
      QCOMPARE(lines[number - 1], text);
    }
    QVERIFY(!lines[2].isEmpty());
    QVERIFY(!lines[3].isEmpty());
  }

  // Long sentences are split by hand over several lines, as 10 and 11 are, so a line that wrapped
  // as well would leave a ragged piece. A longer text or a narrower page makes this fail.
  void NoDocumentationLineWrapsAtTheDesignedSize() {
    TfrmInfo info;
    info.show();
    // The documentation has to be the page on view, so that its lines are laid out at the width
    // the user gets.
    info.Button2Click();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    for (QTextBlock block = info.Doc->document()->begin(); block.isValid(); block = block.next()) {
      // A block that has not been laid out has a line count of 0, so comparing with exactly 1
      // catches that as well as wrapping. Blank lines count as 1.
      QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
    }
  }

  void DocumentationButtonSwitchesPagesBackAndForth() {
    TfrmInfo info;
    info.show();
    QTest::mouseClick(info.Button2, Qt::LeftButton);
    QVERIFY(info.Doc->isVisible());
    QCOMPARE(info.Button2->text(), QStringLiteral("Terms Of Use"));
    QCOMPARE(info.Doc->geometry(), QRect(0, 0, 537, 458));
    QTest::mouseClick(info.Button2, Qt::LeftButton);
    QVERIFY(!info.Doc->isVisible());
    QCOMPARE(info.Button2->text(), QStringLiteral("Documentation"));
  }

  void CloseHidesAndShowingAgainKeepsThePage() {
    TfrmInfo info;
    info.show();
    // Called directly, as the click itself is tested elsewhere; only the page it leaves on view
    // matters here.
    info.Button2Click();
    QTest::mouseClick(info.BtnClose, Qt::LeftButton);
    QVERIFY(!info.isVisible());
    // Closing hides the window without destroying it, so the page and the button's label must both
    // survive.
    info.show();
    QVERIFY(info.Doc->isVisible());
    QCOMPARE(info.Button2->text(), QStringLiteral("Terms Of Use"));
  }

  void ClosingFromTheTitleBarOnlyHides() {
    TfrmInfo info;
    info.show();
    QVERIFY(info.close());
    QVERIFY(!info.isVisible());
    // The window lives on the stack here; deleting itself on close would destroy it twice.
    QVERIFY(!info.testAttribute(Qt::WA_DeleteOnClose));
    // With this attribute off, closing the window does not count towards Qt's quitting after the
    // last window closes.
    QVERIFY(!info.testAttribute(Qt::WA_QuitOnClose));
  }

  void EnlargingWidensPagesAndKeepsButtonsInTheCorner() {
    TfrmInfo info;
    info.show();
    // QRect::right() is x + width - 1, so these distances are one more than the visible gap. That
    // does no harm, since each is compared only with itself after resizing.
    const int closeRight = info.width() - info.BtnClose->geometry().right();
    const int closeBottom = info.height() - info.BtnClose->geometry().bottom();
    const int switchRight = info.width() - info.Button2->geometry().right();
    info.resize(700, 600);
    QCOMPARE(info.terms->geometry(), QRect(0, 0, 700, 458));
    // Doc grows in both directions and keeps the strip of 31 for the buttons: 600 - 31 = 569. The
    // terms page only widens and stays 458 high.
    QCOMPARE(info.Doc->geometry(), QRect(0, 0, 700, 569));
    QCOMPARE(info.width() - info.BtnClose->geometry().right(), closeRight);
    QCOMPARE(info.height() - info.BtnClose->geometry().bottom(), closeBottom);
    QCOMPARE(info.width() - info.Button2->geometry().right(), switchRight);
    QCOMPARE(info.Button2->y(), info.BtnClose->y());
    QVERIFY(info.Button2->geometry().right() < info.BtnClose->x());
  }

  void EnterPressesTheFocusedButton() {
    TfrmInfo info;
    info.show();
    info.activateWindow();
    // Widgets get the keyboard focus only in an active window, and the window system activates it
    // asynchronously.
    QVERIFY(QTest::qWaitForWindowActive(&info));
    info.Button2->setFocus();
    // Key_Return is the main key and Key_Enter the one on the keypad; one button is tried with
    // each.
    QTest::keyClick(info.Button2, Qt::Key_Return);
    QVERIFY(info.Doc->isVisible());
    info.BtnClose->setFocus();
    QTest::keyClick(info.BtnClose, Qt::Key_Enter);
    QVERIFY(!info.isVisible());
  }

  void TabRunsFromTermsThroughTheButtonsToTheDocumentation() {
    TfrmInfo info;
    info.show();
    // Tab passes over hidden widgets, so the documentation must be on view to be reached at the
    // end.
    info.Button2Click();
    info.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&info));
    info.terms->setFocus();
    // The list's type is spelt out because the pages and the buttons have different pointer types.
    // Each Tab goes to the widget the previous one reached, so a wrong stop shows at once.
    for (QWidget* next : std::initializer_list<QWidget*>{info.BtnClose, info.Button2, info.Doc}) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
  }
};

QTEST_MAIN(TfrmInfoTest)
#include "tfrminfo_test.moc"
