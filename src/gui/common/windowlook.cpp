#include "gui/common/windowlook.h"

#include <QFont>
#include <QFontInfo>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace termsift::gui {

void ApplyWindowLook(QWidget& window) {
  QFont font(QStringLiteral("Tahoma"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  // The controls' fixed places were laid out for Tahoma; the usual stand-ins run about a tenth
  // wider, so they are narrowed to keep the captions from running into each other.
  if (QFontInfo(font).family() != QStringLiteral("Tahoma")) font.setStretch(QFont::SemiCondensed);
  window.setFont(font);
  window.setBackgroundRole(QPalette::Button);
  window.setAutoFillBackground(true);
}

void PressButtonsOnEnter(const QWidget& window) {
  // Outside dialogs a button takes Enter only when it is an auto-default one; with no default
  // button in the window, only the focused button answers.
  for (QPushButton* button : window.findChildren<QPushButton*>()) button->setAutoDefault(true);
}

}  // namespace termsift::gui
