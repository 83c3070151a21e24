/*
 * Starts the program: names the application, reads the command line, builds the main window with
 * the files given there and runs the event loop.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLocale>

#include "core/common/version.h"
#include "gui/app/commandline.h"
#include "gui/app/filelistmemo.h"
#include "gui/app/ttermsift.h"
#include "gui/common/dialogs.h"
#include "gui/common/places.h"
#include "gui/common/preferences.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The application's name, not a display name: that would be added to every window caption.
  QApplication::setApplicationName(QStringLiteral("Termsift"));
  QApplication::setApplicationVersion(QString::fromLatin1(termsift::ProgramVersion()));

  QCommandLineParser commandLine;
  termsift::gui::DescribeCommandLine(commandLine);
  // Ends the process itself on an unknown option or a help request, so no window is built in those
  // cases.
  commandLine.process(app);

  const QString decimalPoint = QLocale::system().decimalPoint();
  // Takes the first UTF-16 unit, a comma for "3,5", and falls back to a point when the system
  // names none.
  const char16_t decimalSeparator = decimalPoint.isEmpty() ? u'.' : decimalPoint.front().unicode();

  // Declared before the main window, so both are destroyed after it.
  termsift::gui::QtDialogs dialogs;
  termsift::gui::Preferences preferences(termsift::gui::Preferences::UserFile());
  termsift::gui::TTermsift Termsift(
      dialogs, preferences,
      termsift::gui::DefaultBatchPath(QCoreApplication::applicationDirPath(),
                                      termsift::gui::DocumentsFolder()),
      decimalSeparator);
  Termsift.JmenaVstupu->AppendPaths(termsift::gui::FilesToExplore(commandLine, QDir::current()));
  Termsift.show();
  return QApplication::exec();
}
