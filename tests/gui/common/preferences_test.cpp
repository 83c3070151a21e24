/*
 * Checks that choices, folders and replace confirmations survive in a settings file. Where lasting
 * storage matters, values written through one object are read through another on the same path, so
 * that the file is tested and not the first object's memory. The last test checks the location of
 * the user's own file, steering it through an environment variable that it then restores.
 */
#include "gui/common/preferences.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QString>

#include "tests/support/tempdir.h"

namespace {

using termsift::gui::MainChoices;
using termsift::gui::Preferences;

class PreferencesTest : public ::testing::Test {
 protected:
  // Google Test builds a new fixture for each test, so the file is absent until that test writes
  // it.
  QString File() const { return QString::fromStdString(dir_.Path("termsift.conf")); }
  termsift::testing::TempDir dir_;
};

TEST_F(PreferencesTest, NothingSavedGivesTheDefaults) {
  const Preferences preferences(File());
  MainChoices defaults;
  // With nothing saved, the level comes from this argument; the other fields keep what MainChoices
  // starts with.
  defaults.confidenceLevel = QStringLiteral("95");
  const MainChoices choices = preferences.Choices(defaults);
  EXPECT_EQ(choices.exploredFormat, 0);
  EXPECT_EQ(choices.referenceFormat, 0);
  EXPECT_EQ(choices.confidenceLevel, QStringLiteral("95"));
  EXPECT_FALSE(choices.batchMode);
  EXPECT_TRUE(choices.positiveOnly);
  EXPECT_FALSE(choices.referenceContainsExplored);
  EXPECT_TRUE(choices.caseSensitive);
  EXPECT_TRUE(preferences.InputFolder().isEmpty());
  EXPECT_TRUE(preferences.ResultsFolder().isEmpty());
  EXPECT_TRUE(preferences.BatchPath().isEmpty());
}

TEST_F(PreferencesTest, SavedValuesComeBackInANewInstance) {
  {
    Preferences preferences(File());
    preferences.SetInputFolder(QStringLiteral("/corpora/ру"));
    preferences.SetResultsFolder(QStringLiteral("/results"));
    preferences.SetBatchPath(QStringLiteral("/results/batch.txt"));
    // Each field differs from its default and the two formats from each other, so a lost or
    // swapped value shows.
    MainChoices choices;
    choices.exploredFormat = 4;
    choices.referenceFormat = 5;
    choices.confidenceLevel = QString();
    choices.batchMode = true;
    choices.positiveOnly = false;
    choices.referenceContainsExplored = true;
    choices.caseSensitive = false;
    preferences.SetChoices(choices);
  }
  const Preferences preferences(File());
  EXPECT_EQ(preferences.InputFolder(), QStringLiteral("/corpora/ру"));
  EXPECT_EQ(preferences.ResultsFolder(), QStringLiteral("/results"));
  EXPECT_EQ(preferences.BatchPath(), QStringLiteral("/results/batch.txt"));
  MainChoices defaults;
  defaults.confidenceLevel = QStringLiteral("95");
  const MainChoices choices = preferences.Choices(defaults);
  EXPECT_EQ(choices.exploredFormat, 4);
  EXPECT_EQ(choices.referenceFormat, 5);
  EXPECT_EQ(choices.confidenceLevel, QString());  // an empty level stays empty
  EXPECT_TRUE(choices.batchMode);
  EXPECT_FALSE(choices.positiveOnly);
  EXPECT_TRUE(choices.referenceContainsExplored);
  EXPECT_FALSE(choices.caseSensitive);
}

TEST_F(PreferencesTest, AFormatOutOfRangeFallsBackToTheDefault) {
  // The expected 2 differs from 0, which toInt returns for "two" and for empty text, so an
  // unchecked conversion would fail here.
  for (const char* value : {"6", "-1", "two", ""}) {
    {
      // QSettings writes pending changes when destroyed, so the inner scope puts the value in the
      // file before Preferences reads it.
      QSettings store(File(), QSettings::IniFormat);
      store.setValue(QStringLiteral("main/exploredFormat"), QString::fromLatin1(value));
    }
    MainChoices defaults;
    defaults.exploredFormat = 2;
    EXPECT_EQ(Preferences(File()).Choices(defaults).exploredFormat, 2) << value;
  }
}

TEST_F(PreferencesTest, ReplacingIsConfirmedPathByPath) {
  Preferences preferences(File());
  const QString a = QStringLiteral("/a/BatchKeywordsOutput.txt");
  const QString b = QStringLiteral("/b/BatchKeywordsOutput.txt");
  preferences.ConfirmBatchReplace(a);
  EXPECT_TRUE(preferences.BatchReplaceConfirmed(a));
  EXPECT_FALSE(preferences.BatchReplaceConfirmed(b));
  preferences.ConfirmBatchReplace(b);
  preferences.ConfirmBatchReplace(a);
  EXPECT_TRUE(Preferences(File()).BatchReplaceConfirmed(a));
  EXPECT_TRUE(Preferences(File()).BatchReplaceConfirmed(b));
}

TEST_F(PreferencesTest, OnlyTheLatestConfirmationsAreKept) {
  Preferences preferences(File());
  // This confirms 21 paths, 0 to 20; 0 drops out and 1 stays, so 20 are kept.
  for (int i = 0; i <= 20; ++i) preferences.ConfirmBatchReplace(QString::number(i));
  EXPECT_FALSE(preferences.BatchReplaceConfirmed(QStringLiteral("0")));
  EXPECT_TRUE(preferences.BatchReplaceConfirmed(QStringLiteral("1")));
  EXPECT_TRUE(preferences.BatchReplaceConfirmed(QStringLiteral("20")));
}

TEST(PreferencesUserFileTest, FollowsXdgConfigHome) {
  const termsift::testing::TempDir dir;
  const char* old = getenv("XDG_CONFIG_HOME");
  // The text is copied because setenv may invalidate the pointer; afterwards old only tells unset
  // from empty.
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  EXPECT_EQ(Preferences::UserFile(), QString::fromStdString(dir.Path("termsift/termsift.conf")));
  if (old) {
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
