#pragma once

#include <QWidget>

class QToolButton;

namespace termsift::gui {

// A spin button: an up arrow above a down arrow, each a button of its own that only reports
// its click; it holds no value.
class SpinArrows : public QWidget {
  Q_OBJECT

 public:
  explicit SpinArrows(QWidget* parent = nullptr);

  QToolButton* Up() const { return up_; }
  QToolButton* Down() const { return down_; }

 signals:
  void UpClicked();
  void DownClicked();

 private:
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace termsift::gui
