/*
 * Keeps the folder for result files in the preferences and falls back to the documents folder
 * while none is stored.
 */
#include "gui/common/resultsfolder.h"

#include <QFileInfo>

#include "gui/common/dialogs.h"
#include "gui/common/places.h"
#include "gui/common/preferences.h"

namespace termsift::gui {

QString ResultsFolder(const Preferences& preferences) {
  const QString folder = preferences.ResultsFolder();
  return folder.isEmpty() ? DocumentsFolder() : folder;
}

void RememberResultsFolder(Preferences& preferences, const QString& path) {
  preferences.SetResultsFolder(QFileInfo(path).absolutePath());
}

std::optional<QString> ResultsPathToWrite(Dialogs& dialogs, Preferences& preferences,
                                          QWidget* parent, std::optional<QString> chosen) {
  std::optional<QString> path = ReplaceAllowed(dialogs, parent, std::move(chosen));
  // An empty path, from a cancelled dialog or a refused replacement, leaves the remembered folder
  // as it was; choosing /a/b.txt stores /a.
  if (path) RememberResultsFolder(preferences, *path);
  return path;
}

}  // namespace termsift::gui
