/*
 * Sets up a build directory and an installed prefix in one temporary directory and checks where
 * the batch output file goes for each. What marks the installed one is the desktop entry under
 * share/applications beside bin, so InstalledPrefix has to create it before the paths are asked
 * for.
 */
#include "gui/common/places.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

#include "tests/support/tempdir.h"

namespace {

using termsift::gui::DefaultBatchPath;
using termsift::gui::IsInstalledProgram;

QString Q(const std::string& path) {
  return QString::fromStdString(path);
}

// A prefix as an installation lays it out: bin/ beside share/applications/ with the entry.
QString InstalledPrefix(const termsift::testing::TempDir& dir) {
  const QString prefix = Q(dir.Path("usr"));
  QDir().mkpath(prefix + QStringLiteral("/bin"));
  QDir().mkpath(prefix + QStringLiteral("/share/applications"));
  QFile entry(prefix + QStringLiteral("/share/applications/") +
              QString::fromLatin1(termsift::gui::kDesktopEntryName));
  // Opening for writing creates an empty entry, and it fails unless mkpath has made the folder.
  EXPECT_TRUE(entry.open(QIODevice::WriteOnly));
  return prefix;
}

TEST(PlacesTest, BatchFileGoesBesideABuiltProgramAndToTheDocumentsOfAnInstalledOne) {
  const termsift::testing::TempDir dir;
  const QString build = Q(dir.Path("build"));
  QDir().mkpath(build);
  const QString documents = Q(dir.Path("Documents"));
  const QString bin = InstalledPrefix(dir) + QStringLiteral("/bin");
  struct Case {
    QString programDirectory;
    QString expected;
  };
  // The third directory is not created, so a program directory that does not exist is expected to
  // lead to the documents too.
  const Case cases[] = {
      {build, build + QStringLiteral("/BatchKeywordsOutput.txt")},
      {bin, documents + QStringLiteral("/BatchKeywordsOutput.txt")},
      {Q(dir.Path("gone")), documents + QStringLiteral("/BatchKeywordsOutput.txt")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DefaultBatchPath(c.programDirectory, documents), c.expected)
        << c.programDirectory.toStdString();
  }
  EXPECT_TRUE(IsInstalledProgram(bin));
  EXPECT_FALSE(IsInstalledProgram(build));
}

}  // namespace
