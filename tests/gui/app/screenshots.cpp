// Builds the real windows, runs small keyword runs over generated texts and saves a picture of
// every window into the directory given as the only argument: also a long batch run caught while
// it works, and the results of a Russian text with its longest words in full.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <thread>

#include "core/corpus/input/chunkmeter.h"
#include "core/corpus/input/filebytes.h"
#include "gui/app/filelistmemo.h"
#include "gui/app/ttermsift.h"
#include "gui/common/preferences.h"
#include "gui/concordance/dispersionplot.h"
#include "gui/concordance/tkonkordance.h"
#include "gui/info/tfrminfo.h"
#include "gui/results/resulttableview.h"
#include "gui/results/tvysledek.h"
#include "tests/gui/fakedialogs.h"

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

const char* const kRussianReference =
    "Город стоял на берегу реки, и дорога шла мимо церкви к рынку. Люди приходили на рынок "
    "каждую неделю, чтобы продать хлеб, сыр и шерсть. Дети играли у колодца, пока родители "
    "говорили о погоде и об урожае. ";

const char* const kRussianExplored =
    "Путешественники осматривали достопримечательности города, и экскурсовод рассказывал о "
    "достопримечательностях старой крепости. Человеконенавистничество злого князя стало "
    "легендой, а высокопревосходительство губернатора встречало путешественников у ворот. ";

// UTF-8 with a byte-order mark, which every format reads as UTF-8.
bool WriteText(const QString& path, const char* text, int copies) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write("\xEF\xBB\xBF");
  for (int i = 0; i < copies; ++i) file.write(text);
  return true;
}

// The files of the corpus folder `dir` whose names match `pattern`, one a line, in name order.
QString Files(const QDir& dir, const QString& pattern) {
  QStringList paths;
  for (const QString& name : dir.entryList({pattern}, QDir::Files, QDir::Name)) {
    paths.append(dir.filePath(name));
  }
  return paths.join(u'\n');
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
  QApplication::setApplicationName(QStringLiteral("Termsift"));
  const QStringList args = QApplication::arguments();
  const QDir out(args.size() > 1 ? args[1] : QStringLiteral("/tmp/termsift-screenshots"));
  // A folder that bench/prepare-corpora.sh prepared: the concordance is then shown on real texts.
  const QString corpora = args.size() > 2 ? args[2] : QString();
  QTemporaryDir work;
  if (!QDir().mkpath(out.path()) || !work.isValid()) return 1;

  const QString reference = work.filePath(QStringLiteral("village.txt"));
  const QString explored = work.filePath(QStringLiteral("river.txt"));
  const QString russianReference = work.filePath(QStringLiteral("gorod.txt"));
  const QString russianExplored = work.filePath(QStringLiteral("krepost.txt"));
  if (!WriteText(reference, kReference, 40) || !WriteText(explored, kExplored, 2) ||
      !WriteText(russianReference, kRussianReference, 40) ||
      !WriteText(russianExplored, kRussianExplored, 3)) {
    return 1;
  }
  const auto finish = [](termsift::gui::TTermsift& window) {
    window.Jed->click();
    while (window.RunInProgress()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  };

  FakeDialogs dialogs;
  termsift::gui::Preferences preferences(work.filePath(QStringLiteral("termsift.conf")));
  termsift::gui::TTermsift main(dialogs, preferences,
                                work.filePath(QStringLiteral("BatchKeywordsOutput.txt")), u'.');
  main.show();
  bool saved = Save(main, out, QStringLiteral("main-start.png"));

  main.JmenaVstupu->setPlainText(explored);
  main.JmenaVstupu2->setPlainText(reference);
  finish(main);
  saved = Save(main, out, QStringLiteral("main-after-run.png")) && saved;
  saved = Save(*main.Vysledek, out, QStringLiteral("results.png")) && saved;

  // A long batch over four larger files, its reading slowed down, pictured part-way through the
  // second file once the time left is known; then cancelled.
  const QString large = work.filePath(QStringLiteral("river-long.txt"));
  if (!WriteText(large, kExplored, 8000)) return 1;
  main.Vysledek->hide();
  main.JmenaVstupu->setPlainText(QStringList(4, large).join(u'\n'));
  main.ChBatchMode->setChecked(true);
  dialogs.saveAnswer = work.filePath(QStringLiteral("BatchKeywordsOutput.txt"));
  termsift::detail::SetChunkSize(std::size_t{64} << 10);
  termsift::detail::SetChunkHook(
      [] { std::this_thread::sleep_for(std::chrono::milliseconds(40)); });
  QTimer::singleShot(3500, &main, [&] {
    saved = Save(main, out, QStringLiteral("main-run-in-progress.png")) && saved;
    main.BtnCancel->click();
  });
  finish(main);
  termsift::detail::SetChunkHook(nullptr);
  termsift::detail::SetChunkSize(std::size_t{256} << 10);
  main.ChBatchMode->setChecked(false);
  dialogs.messages.clear();

  // Long Russian words, the word column fitted to them as a double click on its edge does.
  main.JmenaVstupu->setPlainText(russianExplored);
  main.JmenaVstupu2->setPlainText(russianReference);
  finish(main);
  main.Vysledek->Tabulka->FrozenColumn()->resizeColumnToContents(0);
  saved = Save(*main.Vysledek, out, QStringLiteral("results-russian.png")) && saved;
  main.Vysledek->resize(560, 300);
  main.Vysledek->Tabulka->horizontalScrollBar()->setValue(300);
  saved = Save(*main.Vysledek, out, QStringLiteral("results-scrolled.png")) && saved;

  // The concordance of a keyword, sorted by the word right of it, a line's file and the
  // dispersion plot: of "horses" in the Brown corpus's adventure stories against its learned
  // texts when a corpus folder is given, else of "boat" in two small texts.
  QString word = QStringLiteral("boat");
  if (corpora.isEmpty()) {
    const QString lake = work.filePath(QStringLiteral("lake.txt"));
    if (!WriteText(lake, kReference, 1)) return 1;
    {
      QFile more(lake);
      if (!more.open(QIODevice::Append)) return 1;
      more.write(kExplored);
    }
    main.JmenaVstupu->setPlainText(explored + u'\n' + lake);
    main.JmenaVstupu2->setPlainText(reference);
  } else {
    const QDir brown(QDir(corpora).filePath(QStringLiteral("brown")));
    word = QStringLiteral("horses");
    main.JmenaVstupu->setPlainText(Files(brown, QStringLiteral("cn*.txt")));
    main.JmenaVstupu2->setPlainText(Files(brown, QStringLiteral("cj*.txt")));
    main.ChCaseSensitive->setChecked(false);
    if (main.JmenaVstupu->toPlainText().isEmpty()) {
      std::fprintf(stderr, "no Brown corpus in %s\n", qPrintable(corpora));
      return 1;
    }
  }
  finish(main);
  termsift::gui::TVysledek& results = *main.Vysledek;
  for (int row = 0; row < results.Tabulka->model()->rowCount(); ++row) {
    if (results.Tabulka->model()->index(row, 0).data().toString() == word) {
      results.OpenConcordance(row);
    }
  }
  termsift::gui::TKonkordance* concordance = results.Concordance();
  if (!concordance) return 1;
  while (concordance->Searching()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  concordance->EdWidth->setValue(40);
  concordance->ComboOrder->setCurrentIndex(4);
  concordance->OrderChange();
  while (concordance->Sorting()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  concordance->resize(860, 300);
  saved = Save(*concordance, out, QStringLiteral("concordance.png")) && saved;
  concordance->ShowFile(3);
  concordance->FileView->window()->resize(620, 240);
  concordance->FileView->centerCursor();
  saved = Save(*concordance->FileView->window(), out, QStringLiteral("file-view.png")) && saved;
  concordance->ShowPlot();
  saved = Save(*concordance->Plot->window(), out, QStringLiteral("dispersion-plot.png")) && saved;

  for (const QString& text : dialogs.messages + dialogs.errors) {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  }

  main.BtnInfo->click();
  saved = Save(*main.frmInfo, out, QStringLiteral("info-terms.png")) && saved;
  main.frmInfo->Button2->click();
  saved = Save(*main.frmInfo, out, QStringLiteral("info-documentation.png")) && saved;
  return saved ? 0 : 1;
}
