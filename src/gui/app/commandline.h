#pragma once

#include <QStringList>

class QCommandLineParser;
class QDir;

namespace termsift::gui {

// The window program's command line, `termsift [FILE...]`: --help, --version, and files that go
// into the list of texts to explore (as a desktop entry's %F hands them over).
void DescribeCommandLine(QCommandLineParser& parser);

// The files named on a parsed command line, as absolute paths; relative names are taken from
// `workingDirectory`. Names are kept even when no such file exists, as typed names are.
QStringList FilesToExplore(const QCommandLineParser& parser, const QDir& workingDirectory);

}  // namespace termsift::gui
