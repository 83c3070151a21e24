/*
 * Finds the default folder for documents and the default place of the batch file by looking at
 * what exists on disk.
 */
#include "gui/common/places.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/run/runhost.h"

namespace termsift::gui {

QString DocumentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Qt may name a documents folder that does not exist, hence the isDir check.
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

bool IsInstalledProgram(const QString& programDirectory) {
  // For "/opt/t/bin" this looks in "/opt/t/bin/../share/applications/", that is, in
  // "/opt/t/share/applications/".
  return QFileInfo::exists(QDir(programDirectory)
                               .filePath(QStringLiteral("../share/applications/") +
                                         QString::fromLatin1(kDesktopEntryName)));
}

QString DefaultBatchPath(const QString& programDirectory, const QString& documentsFolder) {
  const QFileInfo program(programDirectory);
  const bool besideProgram =
      program.isDir() && program.isWritable() && !IsInstalledProgram(programDirectory);
  return QDir(besideProgram ? programDirectory : documentsFolder)
      .filePath(QString::fromLatin1(kBatchOutputFileName));
}

}  // namespace termsift::gui
