/*
 * Paints the clear button's cross in code: one outline shape, drawn filled for the normal state
 * and hollow for the disabled one.
 */
#include "gui/app/clearicon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>

namespace termsift::gui {

namespace {

constexpr int kSize = 16;

QPainterPath CrossShape() {
  QPainterPath strokes;
  strokes.moveTo(3.5, 3.5);
  strokes.lineTo(12.5, 12.5);
  strokes.moveTo(12.5, 3.5);
  strokes.lineTo(3.5, 12.5);
  QPainterPathStroker stroker;
  // Half the width reaches 1.5 past the end points, so the cross spans 2 to 14 and its outline
  // fits the 16 pixels.
  stroker.setWidth(3.0);
  stroker.setCapStyle(Qt::RoundCap);
  // Merges the two overlapping bars, so the pen draws no edges through the middle.
  return stroker.createStroke(strokes).simplified();
}

QPixmap Draw(const QPen& pen, const QBrush& brush) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(pen);
  painter.setBrush(brush);
  painter.drawPath(CrossShape());
  return pixmap;
}

}  // namespace

QIcon ClearIcon() {
  QIcon icon;
  icon.addPixmap(Draw(QPen(QColor(150, 0, 0), 1.0), QColor(220, 20, 20)), QIcon::Normal);
  icon.addPixmap(Draw(QPen(QColor(128, 128, 128), 1.0), Qt::NoBrush), QIcon::Disabled);
  return icon;
}

}  // namespace termsift::gui
