#include "common/windowlook.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace termsift::gui {

void ApplyWindowLook(QWidget& window) {
  QFont font(QStringLiteral("Tahoma"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  window.setFont(font);
  window.setBackgroundRole(QPalette::Button);
  window.setAutoFillBackground(true);
}

}  // namespace termsift::gui
