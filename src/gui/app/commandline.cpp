/*
 * Declares the options and file arguments to Qt's parser, then reads the files back; the caller
 * parses in between.
 */
#include "gui/app/commandline.h"

#include <QCommandLineParser>
#include <QDir>

namespace termsift::gui {

void DescribeCommandLine(QCommandLineParser& parser) {
  parser.setApplicationDescription(
      QStringLiteral("Finds the keywords of a text to explore against a reference corpus."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("FILE"),
                               QStringLiteral("Files of the text to explore; they are put into "
                                              "its list, after any lines it holds."),
                               QStringLiteral("[FILE...]"));
}

QStringList FilesToExplore(const QCommandLineParser& parser, const QDir& workingDirectory) {
  QStringList files;
  for (const QString& name : parser.positionalArguments()) {
    // An empty name would resolve to the working directory itself.
    if (name.isEmpty()) continue;
    // Works on the text alone: from /a/b, "../c" gives /a/c whether or not it exists, and an
    // absolute name keeps its own root.
    files.append(QDir::cleanPath(workingDirectory.absoluteFilePath(name)));
  }
  return files;
}

}  // namespace termsift::gui
