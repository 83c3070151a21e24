#pragma once

#include <QPlainTextEdit>
#include <QStringList>

class QMimeData;

namespace termsift::gui {

// A file-name memo: plain editable text, one name a line. Files and folders dropped on it are
// added after its lines, as its load button adds the files and folders chosen in the dialog; a
// pasted file:// link becomes the path it names.
class FileListMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  using QPlainTextEdit::QPlainTextEdit;

  // Adds `paths` after the lines already there, one a line.
  void AppendPaths(const QStringList& paths);
  // Adds chosen or dropped files and the files of chosen or dropped folders (ExpandChosenPaths),
  // and tells how many came from folders.
  void AddChosen(const QStringList& paths);

 signals:
  // Files of folders were added: `message` says how many.
  void FolderFilesAdded(const QString& message);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};

// The full paths of the files and folders among dropped data, in their order.
QStringList DroppedFiles(const QMimeData& data);

}  // namespace termsift::gui
