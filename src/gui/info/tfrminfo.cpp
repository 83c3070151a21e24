#include "gui/info/tfrminfo.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <algorithm>

#include "gui/common/windowlook.h"
#include "gui/info/infotexts.h"

namespace termsift::gui {

namespace {

constexpr int kTermsHeight = 458;
// Room for the buttons below the pages.
constexpr int kBelowPages = 31;
constexpr int kButtonHeight = 25;
constexpr int kCloseWidth = 57;
constexpr int kSwitchWidth = 96;
// Space between the buttons and the window's right and bottom edges, and between the buttons.
constexpr int kEdgeGap = 4;
constexpr int kButtonGap = 4;
constexpr int kDesignedWidth = 537;
constexpr int kDocumentMargin = 1;
// Letters are set at most this much closer (percent) to keep a line on one line.
constexpr double kTightestSpacing = 90.0;

QPlainTextEdit* NewPage(QWidget* parent, const char* name, const QStringList& lines) {
  auto* page = new QPlainTextEdit(parent);
  page->setObjectName(QString::fromLatin1(name));
  page->setReadOnly(true);
  page->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  page->setTabChangesFocus(true);
  // The longest documentation lines were written to just fit the page's width.
  page->document()->setDocumentMargin(kDocumentMargin);
  page->setPlainText(lines.join(u'\n'));
  return page;
}

// The lines were broken by hand to fit the designed width in Tahoma; a wider stand-in font would
// push the last word of the longest lines onto a line of its own. Letters are set just close
// enough for every line to fit, with room for a scroll bar.
void FitLinesToDesignedWidth(QPlainTextEdit& page, const QStringList& lines) {
  const int scrollBar = page.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &page);
  const double room = kDesignedWidth - 2 * kDocumentMargin - scrollBar - page.cursorWidth() - 4;
  QFont font = page.font();
  const auto widest = [&lines](const QFont& f) {
    const QFontMetricsF metrics(f);
    double width = 0;
    for (const QString& line : lines) {
      width = std::max(width, metrics.horizontalAdvance(line.trimmed()));
    }
    return width;
  };
  for (double spacing = 100.0; widest(font) > room && spacing > kTightestSpacing;) {
    spacing -= 0.5;
    font.setLetterSpacing(QFont::PercentageSpacing, spacing);
  }
  page.setFont(font);
}

}  // namespace

TfrmInfo::TfrmInfo(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmInfo"));
  setWindowTitle(QStringLiteral("Info"));
  // Only the main window keeps the program alive.
  setAttribute(Qt::WA_QuitOnClose, false);
  ApplyWindowLook(*this);

  terms = NewPage(this, "terms", TermsLines());
  BtnClose = new QPushButton(QStringLiteral("Close"), this);
  BtnClose->setObjectName(QStringLiteral("BtnClose"));
  BtnClose->resize(kCloseWidth, kButtonHeight);
  Button2 = new QPushButton(QStringLiteral("Documentation"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->resize(kSwitchWidth, kButtonHeight);
  Doc = NewPage(this, "Doc", DocumentationLines());
  // The documentation is longer than the page at the designed size.
  Doc->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  FitLinesToDesignedWidth(*Doc, DocumentationLines());
  Doc->hide();
  Doc->raise();

  setTabOrder(terms, BtnClose);
  setTabOrder(BtnClose, Button2);
  setTabOrder(Button2, Doc);

  connect(BtnClose, &QPushButton::clicked, this, &TfrmInfo::BtnCloseClick);
  connect(Button2, &QPushButton::clicked, this, &TfrmInfo::Button2Click);

  PressButtonsOnEnter(*this);
  resize(537, kTermsHeight + kBelowPages);
  move(0, 0);
  PlaceControls();
}

void TfrmInfo::Button2Click() {
  Doc->setVisible(!Doc->isVisibleTo(this));
  Button2->setText(Doc->isVisibleTo(this) ? QStringLiteral("Terms Of Use")
                                          : QStringLiteral("Documentation"));
}

void TfrmInfo::BtnCloseClick() {
  hide();
}

void TfrmInfo::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceControls();
}

void TfrmInfo::PlaceControls() {
  const int w = width();
  const int h = height();
  terms->setGeometry(0, 0, w, kTermsHeight);
  // The documentation page grows with the window; the terms page keeps its height.
  Doc->setGeometry(0, 0, w, h - kBelowPages);
  const int buttonTop = h - kEdgeGap - kButtonHeight;
  BtnClose->move(w - kEdgeGap - kCloseWidth, buttonTop);
  Button2->move(BtnClose->x() - kButtonGap - kSwitchWidth, buttonTop);
}

}  // namespace termsift::gui
