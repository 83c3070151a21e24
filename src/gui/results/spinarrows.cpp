/*
 * Stacks two arrow buttons in one control and passes their clicks on as its own signals. The
 * control takes the focus in place of its buttons, turns the Up and Down keys into clicks, and
 * recolours both arrows as the focus comes and goes.
 */
#include "gui/results/spinarrows.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace termsift::gui {

namespace {

QToolButton* ArrowButton(Qt::ArrowType arrow, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setFocusPolicy(Qt::NoFocus);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Lets the two arrows share a control lower than their usual sizes would need.
  button->setMinimumSize(1, 1);
  return button;
}

}  // namespace

SpinArrows::SpinArrows(QWidget* parent)
    : QWidget(parent),
      up_(ArrowButton(Qt::UpArrow, this)),
      down_(ArrowButton(Qt::DownArrow, this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(up_);
  layout->addWidget(down_);
  connect(up_, &QToolButton::clicked, this, &SpinArrows::UpClicked);
  connect(down_, &QToolButton::clicked, this, &SpinArrows::DownClicked);
  setFocusPolicy(Qt::TabFocus);
}

void SpinArrows::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    // click() makes the button send its own signal, so key and mouse take the same path.
    case Qt::Key_Up:
      up_->click();
      break;
    case Qt::Key_Down:
      down_->click();
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

void SpinArrows::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  ShowFocus(true);
}

void SpinArrows::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  ShowFocus(false);
}

void SpinArrows::ShowFocus(bool focused) {
  for (QToolButton* button : {up_, down_}) {
    // Starts from the control's palette each time, so losing the focus brings the normal colour
    // back.
    QPalette look = palette();
    if (focused) look.setColor(QPalette::Button, palette().color(QPalette::Highlight));
    button->setPalette(look);
  }
}

}  // namespace termsift::gui
