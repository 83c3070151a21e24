#include "python/keywords.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/common/error.h"
#include "core/results/resultsort.h"
#include "core/run/keywordrun.h"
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

// The settings of `termsift-cli` with the same options, whatever the locale: the level is read
// with ".".
RunSettings SettingsOf(const RunInput& reference, const RunInput& explore, int referenceFormat,
                       int exploreFormat, const std::string& level, bool all, bool contains,
                       bool caseSensitive) {
  RunSettings settings;
  settings.referenceFiles = reference.files;
  settings.referenceTable = reference.table;
  settings.referenceFormat = referenceFormat;
  settings.exploredFiles = explore.files;
  settings.exploredTable = explore.table;
  settings.exploredFormat = exploreFormat;
  settings.confidenceLevel = level;
  settings.positiveOnly = !all;
  settings.referenceContainsExplored = contains;
  settings.caseSensitive = caseSensitive;
  settings.decimalSeparator = u'.';
  return settings;
}

// The rows of results, column by column, as numpy arrays (the word types a list of str).
class Columns {
 public:
  void Add(const ResultList& results) {
    for (const ResultEntry& entry : *results.Data) {
      words_.push_back(entry.text);
      mr_.push_back(entry.record.LPR);
      reference_.push_back(static_cast<std::int64_t>(entry.record.F));
      text_.push_back(static_cast<std::int64_t>(entry.record.FSub));
      lcl_.push_back(static_cast<std::int64_t>(entry.record.LCL));
      ucl_.push_back(static_cast<std::int64_t>(entry.record.UCL));
    }
  }

  // The columns in the order of the CSV export.
  py::dict ToPython() const {
    py::dict columns;
    py::list words;
    for (const std::u16string& word : words_) words.append(WordToPython(word));
    columns["type"] = words;
    columns["mr"] = Array(mr_);
    columns["freq_reference"] = Array(reference_);
    columns["freq_text"] = Array(text_);
    columns["lcl"] = Array(lcl_);
    columns["ucl"] = Array(ucl_);
    return columns;
  }

 private:
  template <typename T>
  static py::array_t<T> Array(const std::vector<T>& values) {
    return py::array_t<T>(static_cast<py::ssize_t>(values.size()), values.data());
  }

  std::vector<std::u16string> words_;
  std::vector<double> mr_;
  std::vector<std::int64_t> reference_, text_, lcl_, ucl_;
};

// An interactive run: the result list sorted as the result file is (MR, largest first).
py::tuple Keywords(const py::handle& reference, const py::handle& explore, int referenceFormat,
                   int exploreFormat, const std::string& level, bool all, bool contains,
                   bool caseSensitive) {
  const RunInput referenceInput = InputOf(reference);
  const RunInput exploreInput = InputOf(explore);
  RunSettings settings = SettingsOf(referenceInput, exploreInput, referenceFormat, exploreFormat,
                                    level, all, contains, caseSensitive);
  PythonHost host;
  ResultList results;
  Columns columns;
  {
    py::gil_scoped_release unlocked;
    KeywordRun(settings, results, host);
    if (host.EndMessage().empty()) {
      SortByNumericKey(*results.Data, -1, true);
      columns.Add(results);
    }
  }
  if (!host.EndMessage().empty()) throw Error(host.EndMessage());
  return py::make_tuple(columns.ToPython(), results.D, results.Subd,
                        MessagesToPython(host.PassedOver()), MessagesToPython(host.Messages()));
}

}  // namespace

void BindKeywords(py::module_& module) {
  module.def("_keywords", &Keywords, py::arg("reference"), py::arg("explore"),
             py::arg("reference_format"), py::arg("explore_format"), py::arg("level"),
             py::arg("all"), py::arg("contains"), py::arg("case_sensitive"));
}

}  // namespace termsift::python
