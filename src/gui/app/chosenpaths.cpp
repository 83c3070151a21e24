/*
 * Turns what the user chose, dropped or pasted into a flat list of file paths, and words a message
 * about the folders among them. ExpandChosenPaths walks folders recursively and counts their
 * files, and FolderMessage reads that count.
 */
#include "gui/app/chosenpaths.h"

#include <QDir>
#include <QFileInfo>

namespace termsift::gui {

namespace {

// Appends the regular files under `folder` to `files`; returns how many.
int AddFolderFiles(const QString& folder, QStringList& files) {
  int added = 0;
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& entry : entries) {
    if (entry.isDir()) {
      if (!entry.isSymLink()) added += AddFolderFiles(entry.absoluteFilePath(), files);
    } else {
      files.append(entry.absoluteFilePath());
      ++added;
    }
  }
  return added;
}

}  // namespace

ChosenPaths ExpandChosenPaths(const QStringList& paths) {
  ChosenPaths chosen;
  for (const QString& path : paths) {
    if (QFileInfo(path).isDir()) {
      chosen.folders.append(path);
      chosen.filesFromFolders += AddFolderFiles(path, chosen.files);
    } else {
      // Whatever is not an existing folder lands here, including a name that does not exist.
      chosen.files.append(path);
    }
  }
  return chosen;
}

QStringList LocalPaths(const QList<QUrl>& urls) {
  QStringList paths;
  for (const QUrl& url : urls) {
    if (url.isLocalFile()) paths.append(QFileInfo(url.toLocalFile()).absoluteFilePath());
  }
  return paths;
}

QString PathOfLine(const QString& line) {
  if (!line.startsWith(QStringLiteral("file://"), Qt::CaseInsensitive)) return line;
  const QUrl url(line.trimmed());
  return url.isLocalFile() ? url.toLocalFile() : line;
}

QString FolderMessage(const ChosenPaths& chosen) {
  if (chosen.folders.isEmpty()) return {};
  const QString files = chosen.filesFromFolders == 1
                            ? QStringLiteral("1 file")
                            : QStringLiteral("%1 files").arg(chosen.filesFromFolders);
  if (chosen.folders.size() == 1) {
    // Both texts go into one arg call, so a "%1" inside a folder name is not replaced in turn.
    return QStringLiteral("Added %1 from the folder \"%2\".").arg(files, chosen.folders.front());
  }
  return QStringLiteral("Added %1 from %2 folders.").arg(files).arg(chosen.folders.size());
}

}  // namespace termsift::gui
