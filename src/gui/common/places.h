#pragma once

#include <QString>

namespace termsift::gui {

// The name of the desktop entry that an installation puts into share/applications.
inline constexpr const char* kDesktopEntryName = "org.example.Termsift.desktop";

// The user's documents folder, or the home folder when there is none.
QString DocumentsFolder();

// Whether the program in `programDirectory` (its bin folder) is installed: the prefix above it
// holds the program's desktop entry, which only an installation puts there.
bool IsInstalledProgram(const QString& programDirectory);

// Where the batch file goes until the user chooses: beside the program when it runs where it
// was built (a writable folder, not installed), else in `documentsFolder`.
QString DefaultBatchPath(const QString& programDirectory, const QString& documentsFolder);

}  // namespace termsift::gui
