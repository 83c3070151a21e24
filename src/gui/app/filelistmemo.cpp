#include "gui/app/filelistmemo.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTextCursor>
#include <QUrl>

#include "gui/app/memolines.h"

namespace termsift::gui {

QStringList DroppedFiles(const QMimeData& data) {
  QStringList paths;
  for (const QUrl& url : data.urls()) {
    if (!url.isLocalFile()) continue;
    const QFileInfo file(url.toLocalFile());
    if (file.exists() && !file.isDir()) paths.append(file.absoluteFilePath());
  }
  return paths;
}

void FileListMemo::AppendPaths(const QStringList& paths) {
  if (paths.isEmpty()) return;
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(TextToAppend(toPlainText(), paths));
}

// Dropped files are taken as a whole; other dropped text goes where the memo's own editing
// puts it.
void FileListMemo::dragEnterEvent(QDragEnterEvent* event) {
  if (!event->mimeData()->hasUrls()) {
    QPlainTextEdit::dragEnterEvent(event);
    return;
  }
  if (isEnabled() && !isReadOnly() && !DroppedFiles(*event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void FileListMemo::dragMoveEvent(QDragMoveEvent* event) {
  if (!event->mimeData()->hasUrls()) {
    QPlainTextEdit::dragMoveEvent(event);
    return;
  }
  event->acceptProposedAction();
}

void FileListMemo::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasUrls()) {
    QPlainTextEdit::dropEvent(event);
    return;
  }
  const QStringList paths = DroppedFiles(*event->mimeData());
  if (!isEnabled() || isReadOnly() || paths.isEmpty()) {
    event->ignore();
    return;
  }
  AppendPaths(paths);
  event->acceptProposedAction();
}

}  // namespace termsift::gui
