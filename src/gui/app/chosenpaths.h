#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace termsift::gui {

// What choosing or dropping names adds to a file list: a file as it is; a folder as the regular
// files in it and in its subfolders, depth first in name order, hidden files and folders left
// out (links to folders are not followed, so no folder is walked twice).
struct ChosenPaths {
  QStringList files;
  QStringList folders;  // the folders chosen, in order
  int filesFromFolders = 0;
};
ChosenPaths ExpandChosenPaths(const QStringList& paths);

// The local paths of dropped or pasted links, in order; other links are left out.
QStringList LocalPaths(const QList<QUrl>& urls);

// A line of typed or pasted text as a file name: a file:// link becomes the path it names,
// anything else stays as it is.
QString PathOfLine(const QString& line);

// "Added 12 files from the folder "/data/brown"." or "Added 30 files from 3 folders."; empty
// when no folder was chosen.
QString FolderMessage(const ChosenPaths& chosen);

}  // namespace termsift::gui
