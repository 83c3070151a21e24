#pragma once

#include <QPlainTextEdit>
#include <QStringList>

class QMimeData;

namespace termsift::gui {

// A file-name memo: plain editable text, one name a line. Files dropped on it are added after
// its lines, as its load button adds the files chosen in the dialog.
class FileListMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  using QPlainTextEdit::QPlainTextEdit;

  // Adds `paths` after the lines already there, one a line.
  void AppendPaths(const QStringList& paths);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

// The full paths of the files among dropped data, in their order; folders are left out, as the
// load dialog does not let them be chosen.
QStringList DroppedFiles(const QMimeData& data);

}  // namespace termsift::gui
