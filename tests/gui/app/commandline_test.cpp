// The window program's command line: files to explore, --help and --version.
#include "gui/app/commandline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QCommandLineParser>
#include <QDir>
#include <cstdlib>
#include <string>

#include "tests/support/tempdir.h"

namespace {

using ::testing::HasSubstr;

// One command line and the paths it must give.
struct FilesCase {
  QStringList arguments;  // after the program's name
  QStringList files;
};

// Parses without a running application. The program's name goes in front because
// QCommandLineParser takes the first entry for it, and the folder for relative names is a fixed
// one that need not exist.
QStringList Files(const QStringList& arguments) {
  QCommandLineParser parser;
  termsift::gui::DescribeCommandLine(parser);
  EXPECT_TRUE(parser.parse(QStringList{QStringLiteral("termsift")} + arguments));
  return termsift::gui::FilesToExplore(parser, QDir(QStringLiteral("/home/me/corpus")));
}

TEST(CommandLineTest, FilesBecomeAbsolutePathsInTheirOrder) {
  // The cases in turn: no files; a relative name; order kept, an absolute path untouched and ".."
  // resolved; an empty name dropped while a repeated one stays; a word after "--" taken as a file
  // though it looks like an option; and a name with a blank and a non-ASCII letter.
  const FilesCase cases[] = {
      {{}, {}},
      {{"a.txt"}, {"/home/me/corpus/a.txt"}},
      {{"b.txt", "/data/a.txt", "../x/c"},
       {"/home/me/corpus/b.txt", "/data/a.txt", "/home/me/x/c"}},
      {{"a.txt", "", "a.txt"}, {"/home/me/corpus/a.txt", "/home/me/corpus/a.txt"}},
      {{"--", "--help"}, {"/home/me/corpus/--help"}},
      {{"Ωmega text.txt"}, {"/home/me/corpus/Ωmega text.txt"}},
  };
  for (const FilesCase& c : cases) {
    EXPECT_EQ(Files(c.arguments), c.files) << c.arguments.join(u' ').toStdString();
  }
}

TEST(CommandLineTest, UnknownOptionIsRefused) {
  QCommandLineParser parser;
  termsift::gui::DescribeCommandLine(parser);
  // parse() reports an unknown option by returning false, whereas process() would end the test
  // program.
  EXPECT_FALSE(parser.parse({QStringLiteral("termsift"), QStringLiteral("--batch")}));
}

// Runs the built program headless and returns what it printed on standard output (Qt may warn
// on standard error about the headless platform).
std::string RunProgram(const std::string& arguments, int& status) {
  const termsift::testing::TempDir dir;
  // std::system gives back only a status, so the output goes through a file in the temporary
  // directory.
  const std::string command = "QT_QPA_PLATFORM=offscreen '" TERMSIFT_GUI_PATH "' " + arguments +
                              " >'" + dir.Path("out") + "' 2>/dev/null";
  // The raw value is a wait status, not the exit code. A program ended by a signal gives -1, which
  // no test takes for success.
  const int raw = std::system(command.c_str());
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return dir.Read("out");
}

TEST(CommandLineTest, VersionNamesTheProgramAndItsVersion) {
  int status = -1;
  EXPECT_EQ(RunProgram("--version", status), "Termsift " TERMSIFT_VERSION "\n");
  // Checked after the call above, which is what fills `status`.
  EXPECT_EQ(status, 0);
}

TEST(CommandLineTest, HelpTellsThatFilesGoIntoTheListToExplore) {
  int status = -1;
  const std::string help = RunProgram("--help", status);
  EXPECT_EQ(status, 0);
  EXPECT_THAT(help, HasSubstr("[FILE...]"));
  EXPECT_THAT(help, HasSubstr("Files of the text to explore"));
  EXPECT_THAT(help, HasSubstr("--version"));
}

}  // namespace
