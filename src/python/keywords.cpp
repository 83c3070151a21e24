#include "python/keywords.h"

#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "core/common/error.h"
#include "core/results/exportrows.h"
#include "core/run/keywordrun.h"
#include "core/run/runmessages.h"
#include "python/framesink.h"
#include "python/pythonhost.h"
#include "python/pythontext.h"

namespace termsift::python {

namespace py = pybind11;

namespace {

// One of the two inputs of a run: files to read (as bytes) or a list counted beforehand.
struct RunInput {
  FileList files;
  const WordTable* table = nullptr;
};

RunInput InputOf(const py::handle& input) {
  if (py::isinstance<WordTable>(input)) return RunInput{{}, &input.cast<const WordTable&>()};
  return RunInput{input.cast<FileList>(), nullptr};
}

// What a run takes from Python besides its inputs, checked by the package before.
struct RunOptions {
  int referenceFormat = 0;
  int exploreFormat = 0;
  std::string level;
  bool all = false;
  bool contains = false;
  bool caseSensitive = true;
  std::string correction;
  std::vector<std::string> measures;
  double smoothing = 1;
  std::string referenceEncoding;
  std::string exploreEncoding;
};

// The settings of `termsift-cli` with the same options, whatever the locale: the level is read
// with ".".
RunSettings SettingsOf(const RunInput& reference, const RunInput& explore,
                       const RunOptions& options) {
  RunSettings settings;
  settings.referenceFiles = reference.files;
  settings.referenceTable = reference.table;
  settings.referenceFormat = options.referenceFormat;
  settings.exploredFiles = explore.files;
  settings.exploredTable = explore.table;
  settings.exploredFormat = options.exploreFormat;
  settings.referenceEncoding = options.referenceEncoding;
  settings.exploredEncoding = options.exploreEncoding;
  settings.confidenceLevel = options.level;
  settings.positiveOnly = !options.all;
  settings.referenceContainsExplored = options.contains;
  settings.caseSensitive = options.caseSensitive;
  settings.decimalSeparator = u'.';
  const std::optional<Correction> correction = ReadCorrection(options.correction);
  if (!correction) throw py::value_error("no correction '" + options.correction + "'");
  settings.correction = *correction;
  settings.measures.smoothing = options.smoothing;
  return settings;
}

// The measures' columns, in the order named, each measure's once.
TableView ViewOf(const RunOptions& options) {
  std::vector<const Measure*> measures;
  for (const std::string& name : options.measures) {
    const Measure* measure = FindMeasure(name);
    if (measure == nullptr) throw py::value_error("no measure '" + name + "'");
    measures.push_back(measure);
  }
  return TableView{ColumnsOf(measures), {}};
}

// The run's passed-over entries and messages, for the package to warn of.
py::tuple Told(const PythonHost& host) {
  return py::make_tuple(MessagesToPython(host.PassedOver()), MessagesToPython(host.Messages()));
}

// An interactive run: the columns of its CSV export, what it told, and the totals.
py::tuple Keywords(const py::handle& reference, const py::handle& explore,
                   const RunOptions& options) {
  RunSettings settings = SettingsOf(InputOf(reference), InputOf(explore), options);
  const TableView view = ViewOf(options);
  settings.countFiles = NeedFiles(view.measures);
  PythonHost host;
  ResultList results;
  FrameSink rows;
  rows.Columns(ExportColumnNames(view.measures, false));
  {
    py::gil_scoped_release unlocked;
    KeywordRun(settings, results, host);
    if (host.EndMessage().empty()) ExportResultRows(results, u'.', view, std::nullopt, rows);
  }
  if (!host.EndMessage().empty()) throw Error(host.EndMessage());
  return py::make_tuple(rows.ToPython(), Told(host), py::make_tuple(results.D, results.Subd));
}

// A batch run: every file to explore against the reference on its own, the rows of all of them
// as the batch CSV export has them; no totals of its own.
py::tuple Batch(const py::handle& reference, const py::handle& explore, const RunOptions& options) {
  RunSettings settings =
      SettingsOf(InputOf(reference), RunInput{explore.cast<FileList>(), nullptr}, options);
  settings.batchMode = true;
  const TableView view = ViewOf(options);
  FrameSink rows;
  rows.Columns(ExportColumnNames(view.measures, true));
  PythonHost host;
  host.TakeBatchRows(view, rows);
  ResultList results;
  std::size_t reported = 0;
  {
    py::gil_scoped_release unlocked;
    reported = KeywordRun(settings, results, host);
  }
  if (!host.EndMessage().empty()) throw Error(host.EndMessage());
  if (reported == 0) throw Error(kNoBatchKeywordsMessage);
  return py::make_tuple(rows.ToPython(), Told(host), py::none());
}

// The names the package offers and checks: the registry's measures and the corrections.
py::tuple MeasureNames() {
  py::list names;
  for (const Measure& measure : AllMeasures()) names.append(py::str(std::string(measure.name)));
  return py::tuple(names);
}

py::tuple CorrectionNames() {
  py::list names;
  for (const Correction correction :
       {Correction::kNone, Correction::kBonferroni, Correction::kSidak}) {
    names.append(py::str(std::string(CorrectionName(correction))));
  }
  return py::tuple(names);
}

}  // namespace

void BindKeywords(py::module_& module) {
  module.attr("MEASURES") = MeasureNames();
  module.attr("CORRECTIONS") = CorrectionNames();
  module.def(
      "_run",
      [](const py::handle& reference, const py::handle& explore, bool batch, int referenceFormat,
         int exploreFormat, const std::string& level, bool all, bool contains, bool caseSensitive,
         const std::string& correction, const std::vector<std::string>& measures, double smoothing,
         const std::string& referenceEncoding, const std::string& exploreEncoding) {
        const RunOptions options{referenceFormat, exploreFormat,     level,          all,
                                 contains,        caseSensitive,     correction,     measures,
                                 smoothing,       referenceEncoding, exploreEncoding};
        return batch ? Batch(reference, explore, options) : Keywords(reference, explore, options);
      },
      py::arg("reference"), py::arg("explore"), py::arg("batch"), py::arg("reference_format"),
      py::arg("explore_format"), py::arg("level"), py::arg("all"), py::arg("contains"),
      py::arg("case_sensitive"), py::arg("correction"), py::arg("measures"), py::arg("smoothing"),
      py::arg("reference_encoding"), py::arg("explore_encoding"));
}

}  // namespace termsift::python
