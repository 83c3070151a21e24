#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace termsift::gui {

class Dialogs;
class Preferences;

// Files of results (saved, loaded, exported, plotted) go to and come from the folder last used
// for them, the documents folder at first: never a corpus folder by chance.
QString ResultsFolder(const Preferences& preferences);
// The folder of `path` becomes the one last used.
void RememberResultsFolder(Preferences& preferences, const QString& path);
// The file a save dialog started in ResultsFolder() chose, unless it exists and the user does not
// agree to replace it; its folder becomes the one last used. Nothing when either was cancelled.
std::optional<QString> ResultsPathToWrite(Dialogs& dialogs, Preferences& preferences,
                                          QWidget* parent, std::optional<QString> chosen);

}  // namespace termsift::gui
