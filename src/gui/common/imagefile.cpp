/*
 * Draws a widget into an SVG or PNG file through QSaveFile, which collects the data in a temporary
 * file and puts it in place of the target on commit. If the PNG cannot be encoded, cancelWriting
 * makes commit fail, so the old file stays and the error is thrown.
 */
#include "gui/common/imagefile.h"

#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QWidget>
#include <string>

#include "core/common/error.h"

namespace termsift::gui {

namespace {

[[noreturn]] void ThrowFileError(const char* verb, const QString& path, const QSaveFile& file) {
  throw Error(std::string("Cannot ") + verb + " file \"" + path.toStdString() + "\". " +
              file.errorString().toStdString());
}

void WriteSvg(QWidget& view, QSaveFile& file, const QString& title) {
  QSvgGenerator svg;
  svg.setOutputDevice(&file);
  svg.setSize(view.size());
  svg.setViewBox(QRect(QPoint(0, 0), view.size()));
  svg.setTitle(title);
  // Declared after the generator, the painter is destroyed first and so completes the SVG before
  // the caller commits the file.
  QPainter painter(&svg);
  view.render(&painter);
}

}  // namespace

void SaveWidgetImage(QWidget& view, const QString& path, const QString& title) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) ThrowFileError("create", path, file);
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    WriteSvg(view, file, title);
  } else if (!view.grab().save(&file, "PNG")) {
    file.cancelWriting();
  }
  if (!file.commit()) ThrowFileError("write", path, file);
}

}  // namespace termsift::gui
