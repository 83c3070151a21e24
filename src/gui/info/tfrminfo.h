#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace termsift::gui {

// The information window "Info": a terms page and a documentation page on the same spot, a
// button to switch between them and one to hide the window. Closing it only hides it.
class TfrmInfo : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmInfo(QWidget* parent = nullptr);

  // Public for tests, as the window's controls are.
  QPlainTextEdit* terms = nullptr;  // the terms page, shown first
  QPushButton* BtnClose = nullptr;  // "Close": hides the window
  QPushButton* Button2 = nullptr;   // "Documentation" / "Terms Of Use": switches the pages
  QPlainTextEdit* Doc = nullptr;    // the documentation page

  void Button2Click();   // shows the other page; the button then names the page it leads to
  void BtnCloseClick();  // hides the window

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The pages fill the width above the buttons, which sit in the bottom right corner.
  void PlaceControls();
};

}  // namespace termsift::gui
