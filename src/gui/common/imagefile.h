#pragma once

#include <QString>

class QWidget;

namespace termsift::gui {

// Saves what `view` shows as SVG when the name ends in ".svg" (any case), as PNG otherwise; the
// file is replaced only once it is complete. Throws Error("Cannot create file ...") or
// Error("Cannot write file ...").
void SaveWidgetImage(QWidget& view, const QString& path, const QString& title);

}  // namespace termsift::gui
