#include "info/tfrminfo.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include "common/windowlook.h"
#include "info/infotexts.h"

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

QPlainTextEdit* NewPage(QWidget* parent, const char* name, const QStringList& lines) {
  auto* page = new QPlainTextEdit(parent);
  page->setObjectName(QString::fromLatin1(name));
  page->setReadOnly(true);
  page->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  page->setTabChangesFocus(true);
  // The longest documentation lines were written to just fit the page's width.
  page->document()->setDocumentMargin(1);
  page->setPlainText(lines.join(u'\n'));
  return page;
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
