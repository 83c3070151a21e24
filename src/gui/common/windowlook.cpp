#include "common/windowlook.h"

#include <QFont>
#include <QFontInfo>
#include <QPalette>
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

}  // namespace termsift::gui
