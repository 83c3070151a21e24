/*
 * Supplies the fixed text of the information window as lists of lines, one list for each page. The
 * window joins a list with line breaks, so each element is a paragraph of its own and an empty
 * string is a blank line. For the documentation it also measures the widest line to choose the
 * letter spacing, which makes the length of the elements part of the layout.
 */
#include "gui/info/infotexts.h"

#include "core/common/version.h"

namespace termsift::gui {

// The version is filled in at each call, and its text is read as Latin-1. A line ending in a space
// continues in the next element: the break there was placed by hand.
QStringList TermsLines() {
  return {
      QStringLiteral("Termsift"),
      QString(),
      QStringLiteral("Version %1, written by the Termsift developers")
          .arg(QString::fromLatin1(ProgramVersion())),
      QStringLiteral("Termsift project"),
      QString(),
      QString(),
      QStringLiteral("E-mail: termsift@example.org"),
      QStringLiteral("Web: https://termsift.example.org"),
      QStringLiteral("Support the project: https://termsift.example.org/support"),
      QString(),
      QString(),
      QStringLiteral("Terms of Use"),
      QString(),
      QStringLiteral("You may share this program and change it freely."),
      QStringLiteral("The authors accept no liability for any loss or damage that may "),
      QStringLiteral("arise from the use of this program."),
  };
}

// The window calls this twice, once for the page and once to measure it, so both calls must give
// the same lines. Neighbouring literals without a comma between them form one line, and a comma
// added there would split it. One line wider than the page tightens the letters of the whole page,
// in half-percent steps down to 90 percent; if it is still too wide, it wraps. Spaces at a line's
// ends do not count in the measuring.
QStringList DocumentationLines() {
  return {
      QStringLiteral("Documentation"),
      QString(),
      QStringLiteral(
          "The algorithms follow the published description of the Minimal Ratio keyness "),
      QStringLiteral("metric based on hypergeometric confidence limits."),
      QString(),
      QString(),
      QStringLiteral("A) Input"),
      QString(),
      QStringLiteral(
          "1) Choose the text(s) you want to explore. Use multiple selection if you want to "
          "add more than one text."),
      QStringLiteral(
          "2) Choose the reference text(s) (the first text will be compared with it). Use "
          "multiple selection if you want to "),
      QStringLiteral("add more than one text."),
      QStringLiteral(
          "3) Specify the type of the texts in the comboboxes. Concordance in the following "
          "formatting can be also "),
      QStringLiteral("used: "),
      QStringLiteral("WordType1\t8"),
      QStringLiteral("WordType2\t19"),
      QStringLiteral(
          "(The word types should be delimited by a tab from their frequencies, each entry "
          "on a new line)"),
      QStringLiteral("Standard text without a byte-order mark is read as UTF-8 where it is valid "
                     "UTF-8, else as Windows-1252."),
      QStringLiteral("The box beside the type sets the encoding of a list's files (windows-1251, "
                     "koi8-r, utf-16le...)."),
      QStringLiteral("A folder chosen or dropped adds the files in it and in its subfolders. Files "
                     "compressed with"),
      QStringLiteral("gzip, xz, zstd or bzip2 are read as the text they hold; a name without an "
                     "extension as it stands."),
      QStringLiteral("4) Specify the case sensitivity."),
      QStringLiteral("(Case folding does not apply to concordances.)"),
      QStringLiteral("5) Specify the confidence level (95 % by default)."),
      QStringLiteral(
          "6) Specify whether the reference corpus contains the text to explore (the second "
          "text is a submultiset of the "),
      QStringLiteral("first text). "),
      QStringLiteral("7) Press the \"Find the keywords\" button."),
      QString(),
      QString(),
      QStringLiteral("B) Processing"),
      QString(),
      QStringLiteral("The algorithm is quite greedy so please be patient when exploring long texts "
                     "(the progress is shown "),
      QStringLiteral("below the settings, and the \"Cancel\" button stops the run)."),
      QString(),
      QString(),
      QStringLiteral("C) Output"),
      QString(),
      QStringLiteral(
          "1) Output data will be shown in separate window automatically after the finish "
          "of the process. You can save "),
      QStringLiteral("it and load and sort the table according to the columns in both directions."),
      QStringLiteral("2) The \"Show results\" button shows the results when they are not visible."),
  };
}

}  // namespace termsift::gui
