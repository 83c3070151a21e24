/*
 * Keeps the user's choices in an INI file through one QSettings object. Setters write and sync at
 * once, while getters read the stored value and cope with a missing or unusable one, either by
 * returning an empty value or by taking the caller's default. SetChoices and Choices handle the
 * main window's settings as a group and must use the same keys.
 */
#include "gui/common/preferences.h"

#include <QStandardPaths>
#include <QStringList>

namespace termsift::gui {

namespace {

// The part before the slash becomes the section of the INI file. Renaming a key makes the value
// saved under the old name unreachable, so the default returns.
const QString kInputFolder = QStringLiteral("folders/input");
const QString kResultsFolder = QStringLiteral("folders/results");
const QString kBatchPath = QStringLiteral("batch/path");
const QString kBatchConfirmed = QStringLiteral("batch/replaceConfirmed");
const QString kMeasureColumns = QStringLiteral("results/measures");
const QString kExploredFormat = QStringLiteral("main/exploredFormat");
const QString kReferenceFormat = QStringLiteral("main/referenceFormat");
const QString kConfidenceLevel = QStringLiteral("main/confidenceLevel");
const QString kBatchMode = QStringLiteral("main/batchMode");
const QString kPositiveOnly = QStringLiteral("main/positiveOnly");
const QString kContains = QStringLiteral("main/referenceContainsExplored");
const QString kCaseSensitive = QStringLiteral("main/caseSensitive");

// The confirmed batch files kept: enough for a user's few batch folders, never a growing list.
constexpr qsizetype kConfirmedKept = 20;
// Formats run from 0 to 5; this must match the entries the main window offers.
constexpr int kFormats = 6;

// A missing key or a text that is no number leaves ok false, and a number such as 6 or -1 is out
// of range; each of these gives the fallback. The fallback itself is not checked.
int Format(const QSettings& store, const QString& key, int fallback) {
  bool ok = false;
  const int format = store.value(key).toInt(&ok);
  return ok && format >= 0 && format < kFormats ? format : fallback;
}

bool Switch(const QSettings& store, const QString& key, bool fallback) {
  const QVariant value = store.value(key);
  return value.isValid() ? value.toBool() : fallback;
}

}  // namespace

Preferences::Preferences(const QString& file) : store_(file, QSettings::IniFormat) {}

QString Preferences::UserFile() {
  // The generic location is the bare configuration folder without a program name, so the program's
  // own folder is added here.
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/termsift/termsift.conf");
}

QString Preferences::Text(const QString& key) const {
  return store_.value(key).toString();
}

void Preferences::Set(const QString& key, const QVariant& value) {
  store_.setValue(key, value);
  // Written at once, so a crash later loses nothing the user chose.
  store_.sync();
}

QString Preferences::InputFolder() const {
  return Text(kInputFolder);
}

void Preferences::SetInputFolder(const QString& folder) {
  Set(kInputFolder, folder);
}

QString Preferences::ResultsFolder() const {
  return Text(kResultsFolder);
}

void Preferences::SetResultsFolder(const QString& folder) {
  Set(kResultsFolder, folder);
}

QString Preferences::BatchPath() const {
  return Text(kBatchPath);
}

void Preferences::SetBatchPath(const QString& path) {
  Set(kBatchPath, path);
}

QStringList Preferences::MeasureColumns() const {
  return store_.value(kMeasureColumns).toStringList();
}

void Preferences::SetMeasureColumns(const QStringList& names) {
  Set(kMeasureColumns, names);
}

bool Preferences::BatchReplaceConfirmed(const QString& path) const {
  // Paths are compared as exact text, so the same file written in another way counts as not
  // confirmed.
  return store_.value(kBatchConfirmed).toStringList().contains(path);
}

void Preferences::ConfirmBatchReplace(const QString& path) {
  QStringList confirmed = store_.value(kBatchConfirmed).toStringList();
  // Removing the path before putting it in front keeps the list free of duplicates and ordered by
  // latest confirmation: confirming A in [B, A] gives [A, B]. With 20 entries kept, a new 21st
  // path pushes out the one confirmed longest ago.
  confirmed.removeAll(path);
  confirmed.prepend(path);
  Set(kBatchConfirmed, confirmed.mid(0, kConfirmedKept));
}

MainChoices Preferences::Choices(const MainChoices& defaults) const {
  MainChoices choices;
  choices.exploredFormat = Format(store_, kExploredFormat, defaults.exploredFormat);
  choices.referenceFormat = Format(store_, kReferenceFormat, defaults.referenceFormat);
  const QVariant level = store_.value(kConfidenceLevel);
  // Only a level that was never saved takes the default; one saved as empty text comes back empty.
  choices.confidenceLevel = level.isValid() ? level.toString() : defaults.confidenceLevel;
  choices.batchMode = Switch(store_, kBatchMode, defaults.batchMode);
  choices.positiveOnly = Switch(store_, kPositiveOnly, defaults.positiveOnly);
  choices.referenceContainsExplored = Switch(store_, kContains, defaults.referenceContainsExplored);
  choices.caseSensitive = Switch(store_, kCaseSensitive, defaults.caseSensitive);
  return choices;
}

void Preferences::SetChoices(const MainChoices& choices) {
  // The values are set directly rather than through Set, so that the file is synced once for the
  // whole group.
  store_.setValue(kExploredFormat, choices.exploredFormat);
  store_.setValue(kReferenceFormat, choices.referenceFormat);
  store_.setValue(kConfidenceLevel, choices.confidenceLevel);
  store_.setValue(kBatchMode, choices.batchMode);
  store_.setValue(kPositiveOnly, choices.positiveOnly);
  store_.setValue(kContains, choices.referenceContainsExplored);
  store_.setValue(kCaseSensitive, choices.caseSensitive);
  store_.sync();
}

}  // namespace termsift::gui
