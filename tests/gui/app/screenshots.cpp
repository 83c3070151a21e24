// Builds the real windows, runs a small keyword run over generated texts and saves a picture of
// every window into the directory given as the only argument.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#include "app/filelistmemo.h"
#include "app/ttermsift.h"
#include "fakedialogs.h"
#include "info/tfrminfo.h"
#include "results/tvysledek.h"

namespace {

const char* const kReference =
    "The village lay at the foot of the hills, and the road ran past the church to the market. "
    "People came to the market every week to sell bread, cheese and wool. The children played "
    "by the well while their parents talked about the weather and the harvest. In winter the "
    "road was often closed, and the village waited for the spring. ";

const char* const kExplored =
    "The river ran fast after the rain, and the boat drifted past the mill. The boatman watched "
    "the river and the clouds; the boat was old, but the river was kind to the boat that day. "
    "At the mill the miller waited for the boat and the grain it carried down the river. ";

bool WriteText(const QString& path, const char* text, int copies) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  for (int i = 0; i < copies; ++i) file.write(text);
  return true;
}

bool Save(QWidget& window, const QDir& dir, const QString& name) {
  QApplication::processEvents();
  const QString path = dir.filePath(name);
  if (!window.grab().save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Termsift"));
  const QStringList args = QApplication::arguments();
  const QDir out(args.size() > 1 ? args[1] : QStringLiteral("/tmp/termsift-screenshots"));
  QTemporaryDir work;
  if (!QDir().mkpath(out.path()) || !work.isValid()) return 1;

  const QString reference = work.filePath(QStringLiteral("village.txt"));
  const QString explored = work.filePath(QStringLiteral("river.txt"));
  if (!WriteText(reference, kReference, 40) || !WriteText(explored, kExplored, 2)) return 1;

  FakeDialogs dialogs;
  termsift::gui::TTermsift main(dialogs, work.path().toStdU16String(), u'.');
  main.show();
  bool saved = Save(main, out, QStringLiteral("main-start.png"));

  main.JmenaVstupu->setPlainText(explored);
  main.JmenaVstupu2->setPlainText(reference);
  main.Jed->click();
  for (const QString& text : dialogs.messages + dialogs.errors) {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  }
  saved = Save(main, out, QStringLiteral("main-after-run.png")) && saved;
  saved = Save(*main.Vysledek, out, QStringLiteral("results.png")) && saved;

  main.BtnInfo->click();
  saved = Save(*main.frmInfo, out, QStringLiteral("info-terms.png")) && saved;
  main.frmInfo->Button2->click();
  saved = Save(*main.frmInfo, out, QStringLiteral("info-documentation.png")) && saved;
  return saved ? 0 : 1;
}
