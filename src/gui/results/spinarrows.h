#pragma once

#include <QWidget>

class QToolButton;

namespace termsift::gui {

// A spin button: an up arrow above a down arrow, each a button of its own that only reports
// its click; it holds no value. It takes the focus from the keyboard, where the Up and Down
// keys press its arrows.
class SpinArrows : public QWidget {
  Q_OBJECT

 public:
  explicit SpinArrows(QWidget* parent = nullptr);

  QToolButton* Up() const { return up_; }
  QToolButton* Down() const { return down_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 signals:
  void UpClicked();
  void DownClicked();

 private:
  // The arrows take the highlight colour while the control has the focus.
  void ShowFocus(bool focused);

  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace termsift::gui
