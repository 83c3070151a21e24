#pragma once

#include <QSettings>
#include <QString>

namespace termsift::gui {

// The main window's choices that are kept from one start to the next.
struct MainChoices {
  int exploredFormat = 0;
  int referenceFormat = 0;
  QString confidenceLevel;
  bool batchMode = false;
  bool positiveOnly = true;
  bool referenceContainsExplored = false;
  bool caseSensitive = true;
};

// What the program keeps from one start to the next, in an INI file: the folders last used, the
// main window's choices, the batch file and the results window's measure columns. The program keeps
// them in the user's configuration file (UserFile()); tests give a file of their own. Nothing is
// there until the program saves something, and every value read falls back to the program's
// default.
class Preferences {
 public:
  explicit Preferences(const QString& file);

  // $XDG_CONFIG_HOME/termsift/termsift.conf, by default ~/.config/termsift/termsift.conf.
  static QString UserFile();

  // The folder the input files were last loaded from; empty when never.
  QString InputFolder() const;
  void SetInputFolder(const QString& folder);
  // The folder a result file was last saved to or loaded from; empty when never.
  QString ResultsFolder() const;
  void SetResultsFolder(const QString& folder);

  // The batch file the user last chose; empty when never.
  QString BatchPath() const;
  void SetBatchPath(const QString& path);
  // Whether the user has agreed that the batch file at `path` may be replaced.
  bool BatchReplaceConfirmed(const QString& path) const;
  void ConfirmBatchReplace(const QString& path);

  // The names of the measure columns last shown in the results window; empty when never.
  QStringList MeasureColumns() const;
  void SetMeasureColumns(const QStringList& names);

  // The saved choices, each one that was never saved as in `defaults`.
  MainChoices Choices(const MainChoices& defaults) const;
  void SetChoices(const MainChoices& choices);

 private:
  QString Text(const QString& key) const;
  void Set(const QString& key, const QVariant& value);

  mutable QSettings store_;
};

}  // namespace termsift::gui
