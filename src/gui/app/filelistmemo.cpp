#include "gui/app/filelistmemo.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTextCursor>
#include <QUrl>

#include "gui/app/chosenpaths.h"
#include "gui/app/memolines.h"

namespace termsift::gui {

QStringList DroppedFiles(const QMimeData& data) {
  QStringList paths;
  for (const QString& path : LocalPaths(data.urls())) {
    if (QFileInfo::exists(path)) paths.append(path);
  }
  return paths;
}

void FileListMemo::AppendPaths(const QStringList& paths) {
  if (paths.isEmpty()) return;
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(TextToAppend(toPlainText(), paths));
}

void FileListMemo::AddChosen(const QStringList& paths) {
  const ChosenPaths chosen = ExpandChosenPaths(paths);
  AppendPaths(chosen.files);
  const QString message = FolderMessage(chosen);
  if (!message.isEmpty()) emit FolderFilesAdded(message);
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
  AddChosen(paths);
  event->acceptProposedAction();
}

bool FileListMemo::canInsertFromMimeData(const QMimeData* source) const {
  return !DroppedFiles(*source).isEmpty() || QPlainTextEdit::canInsertFromMimeData(source);
}

// Files copied in a file manager are added as dropped ones are; pasted text keeps its place,
// with each file:// link in it turned into its path.
void FileListMemo::insertFromMimeData(const QMimeData* source) {
  const QStringList files = DroppedFiles(*source);
  if (!files.isEmpty()) {
    AddChosen(files);
    return;
  }
  if (!source->hasText()) return;
  QStringList lines = source->text().split(u'\n');
  for (QString& line : lines) line = PathOfLine(line);
  textCursor().insertText(lines.join(u'\n'));
}

}  // namespace termsift::gui
