// The results window with a million rows: presenting them, sorting by MR, by a count column and
// alphabetically (each sort refills and repaints the table), copying them all as text, and
// loading them from a result file, next to a plain program that reads the same file and sorts
// its rows by MR. bench/gui/window_ratios.sh prints the ratios the window is judged by.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/results/resultfile.h"
#include "core/results/resulttable.h"
#include "gui/common/dialogs.h"
#include "gui/common/preferences.h"
#include "gui/results/resulttableview.h"
#include "gui/results/selectiontext.h"
#include "gui/results/tvysledek.h"

namespace {

using termsift::ResultData;
using termsift::gui::TVysledek;

constexpr std::size_t kRows = 1'000'000;

class NoDialogs : public termsift::gui::Dialogs {
 public:
  std::optional<QString> fileToOpen;

  void Message(QWidget*, const QString&) override {}
  void Error(QWidget*, const QString&) override {}
  bool Confirm(QWidget*, const QString&) override { return true; }
  QStringList OpenFiles(QWidget*, const QString&, const QString&) override { return {}; }
  std::optional<QString> OpenFile(QWidget*, const QString&) override { return fileToOpen; }
  std::optional<QString> SaveFile(QWidget*, const QString&, const QString&) override {
    return std::nullopt;
  }
  bool ConfirmOverwrite(QWidget*, const QString&) override { return false; }
  bool MessageWithAction(QWidget*, const QString&, const QString&) override { return false; }
  void OpenFolder(const QString&) override {}
  std::optional<QString> ExportFile(QWidget*, const QString&) override { return std::nullopt; }
  std::optional<QString> ImageFile(QWidget*, const QString&) override { return std::nullopt; }
};

// The window remembers nothing of the benchmark: its settings, and the result file it loads,
// go to a folder of their own.
QTemporaryDir& NoPreferencesFolder() {
  static QTemporaryDir directory;
  return directory;
}

termsift::gui::Preferences& NoPreferences() {
  static termsift::gui::Preferences preferences(
      NoPreferencesFolder().filePath(QStringLiteral("termsift.conf")));
  return preferences;
}

// Word types of 3 to 12 letters, some capitalised; most MR values are exactly 1, as in a real
// run, and the counts follow a steep distribution with many ties.
const ResultData& Rows() {
  static const ResultData rows = [] {
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> length(3, 12);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_real_distribution<double> ratio(0.01, 50.0);
    std::geometric_distribution<std::uint32_t> count(0.01);
    ResultData data;
    data.reserve(kRows);
    for (std::size_t i = 0; i < kRows; ++i) {
      std::u16string text;
      const int size = length(random);
      for (int k = 0; k < size; ++k) text += static_cast<char16_t>(u'a' + letter(random));
      if (i % 5 == 0) text[0] = static_cast<char16_t>(text[0] - u'a' + u'A');
      const std::uint32_t f = count(random);
      const std::uint32_t fSub = count(random) / 4;
      const double lpr = i % 4 == 0 ? ratio(random) : 1.0;
      data.push_back({std::move(text), {lpr, f, fSub, fSub / 2, fSub * 2 + 3}});
    }
    return data;
  }();
  return rows;
}

void Settle() {
  QCoreApplication::processEvents();
}

void BM_PresentMillionRows(benchmark::State& state) {
  NoDialogs dialogs;
  TVysledek window(dialogs, NoPreferences(), u'.');
  for (auto _ : state) {
    state.PauseTiming();
    window.hide();
    window.Results().Data = Rows();
    window.Results().D = 123456789;
    window.Results().Subd = 1234567;
    Settle();
    state.ResumeTiming();
    window.PresentResults();
    Settle();
  }
  state.counters["rows"] = static_cast<double>(kRows);
}

// Each iteration starts from the generated order, so every sort does the full work.
void SortMillionRows(benchmark::State& state, int key, const QLocale& locale) {
  QLocale::setDefault(locale);
  NoDialogs dialogs;
  TVysledek window(dialogs, NoPreferences(), u'.');
  window.Results().Data.emplace();
  window.ShowWindow();
  Settle();
  for (auto _ : state) {
    state.PauseTiming();
    window.Results().Data = Rows();
    state.ResumeTiming();
    window.SeradData(key);
    Settle();
  }
  QLocale::setDefault(QLocale::c());
}

void BM_SortByMr(benchmark::State& state) {
  SortMillionRows(state, 1, QLocale::c());
}
void BM_SortByFrequency(benchmark::State& state) {
  SortMillionRows(state, 2, QLocale::c());
}
void BM_SortAlphabeticallyEnglish(benchmark::State& state) {
  SortMillionRows(state, 0, QLocale(QLocale::English, QLocale::UnitedStates));
}
void BM_SortAlphabeticallyC(benchmark::State& state) {
  SortMillionRows(state, 0, QLocale::c());
}

// What Ctrl+C puts on the clipboard after Select all.
void BM_CopyMillionRows(benchmark::State& state) {
  NoDialogs dialogs;
  TVysledek window(dialogs, NoPreferences(), u'.');
  window.Results().Data = Rows();
  window.ShowWindow();
  Settle();
  window.Tabulka->selectAll();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const QString text = termsift::gui::SelectionText(
        *window.Tabulka->model(), window.Tabulka->selectionModel()->selection());
    bytes = static_cast<std::size_t>(text.size()) * sizeof(QChar);
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// The rows saved as the window saves them, once for every benchmark that reads them.
const std::string& ResultFilePath() {
  static const std::string path = [] {
    termsift::ResultList list;
    list.Data = Rows();
    list.D = 123456789;
    list.Subd = 1234567;
    termsift::ResultTable table;
    table.Fill(list, u'.');
    const QString name = NoPreferencesFolder().filePath(QStringLiteral("million.txt"));
    termsift::WriteResultFile(name.toStdString(), list.D, list.Subd, table);
    return name.toStdString();
  }();
  return path;
}

// Load in the window: reading the file, sorting by MR, filling and repainting the table.
void BM_LoadMillionRows(benchmark::State& state) {
  const QString path = QString::fromStdString(ResultFilePath());
  NoDialogs dialogs;
  dialogs.fileToOpen = path;
  TVysledek window(dialogs, NoPreferences(), u'.');
  window.Results().Data.emplace();
  window.ShowWindow();
  Settle();
  for (auto _ : state) {
    window.BtnNactiClick();
    Settle();
  }
  state.counters["rows"] = static_cast<double>(window.Results().Data->size());
}

// What a minimal program does with the same file: read its bytes, split the rows, parse the
// numbers, keep each row with its word, and sort the rows by MR, largest first.
struct PlainRow {
  std::string word;
  double mr;
  std::uint64_t counts[4];
};

void BM_PlainParseAndSort(benchmark::State& state) {
  const std::string& path = ResultFilePath();
  std::size_t rows = 0;
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::vector<PlainRow> table;
    std::size_t at = bytes.find('\n', bytes.find('\n', bytes.find('\n') + 1) + 1) + 1;
    while (at < bytes.size()) {
      std::size_t end = bytes.find('\n', at);
      if (end == std::string::npos) end = bytes.size();
      const std::string_view line(bytes.data() + at, end - at - (bytes[end - 1] == '\r'));
      at = end + 1;
      PlainRow row{};
      std::size_t start = 0;
      for (int field = 0; field < 6; ++field) {
        const std::size_t tab = std::min(line.find('\t', start), line.size());
        const char* first = line.data() + start;
        const char* last = line.data() + tab;
        if (field == 0) {
          row.word.assign(first, last);
        } else if (field == 1) {
          std::from_chars(first, last, row.mr);
        } else {
          std::from_chars(first, last, row.counts[field - 2]);
        }
        start = tab + 1;
      }
      table.push_back(std::move(row));
    }
    std::sort(table.begin(), table.end(),
              [](const PlainRow& a, const PlainRow& b) { return a.mr > b.mr; });
    rows = table.size();
    benchmark::DoNotOptimize(table.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
}

BENCHMARK(BM_PresentMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortByMr)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortByFrequency)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortAlphabeticallyEnglish)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortAlphabeticallyC)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainParseAndSort)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
