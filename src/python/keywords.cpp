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

// The settings of `termsift-cli` with the same options, without a decimal separator of the
// locale: the level is read with ".".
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
  void Add(const ResultList& results, std::size_t file) {
    for (const ResultEntry& entry : *results.Data) {
      words_.push_back(entry.text);
      mr_.push_back(entry.record.LPR);
      reference_.push_back(static_cast<std::int64_t>(entry.record.F));
      text_.push_back(static_cast<std::int64_t>(entry.record.FSub));
      lcl_.push_back(static_cast<std::int64_t>(entry.record.LCL));
      ucl_.push_back(static_cast<std::int64_t>(entry.record.UCL));
      totalReference_.push_back(static_cast<std::int64_t>(results.D));
      totalText_.push_back(static_cast<std::int64_t>(results.Subd));
      files_.push_back(file);
    }
  }

  // The columns in the order of the CSV export; with `withFiles` a "file" column (indices into
  // the run's file names) and the totals of each row.
  py::dict ToPython(bool withFiles) const {
    py::dict columns;
    if (withFiles) columns["file"] = Array(files_);
    py::list words;
    for (const std::u16string& word : words_) words.append(WordToPython(word));
    columns["type"] = words;
    columns["mr"] = Array(mr_);
    columns["freq_reference"] = Array(reference_);
    columns["freq_text"] = Array(text_);
    columns["lcl"] = Array(lcl_);
    columns["ucl"] = Array(ucl_);
    if (withFiles) {
      columns["total_reference"] = Array(totalReference_);
      columns["total_text"] = Array(totalText_);
    }
    return columns;
  }

 private:
  template <typename T>
  static py::array_t<T> Array(const std::vector<T>& values) {
    return py::array_t<T>(static_cast<py::ssize_t>(values.size()), values.data());
  }

  std::vector<std::u16string> words_;
  std::vector<double> mr_;
  std::vector<std::int64_t> reference_, text_, lcl_, ucl_, totalReference_, totalText_;
  std::vector<std::size_t> files_;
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
      columns.Add(results, 0);
    }
  }
  if (!host.EndMessage().empty()) throw Error(host.EndMessage());
  return py::make_tuple(columns.ToPython(false), results.D, results.Subd,
                        MessagesToPython(host.Warnings()));
}

// A batch run: the rows of every file's block, one after the other, with the file's name.
py::tuple Batch(const py::handle& reference, const FileList& explore, int referenceFormat,
                int exploreFormat, const std::string& level, bool all, bool contains,
                bool caseSensitive) {
  const RunInput referenceInput = InputOf(reference);
  RunSettings settings = SettingsOf(referenceInput, RunInput{explore, nullptr}, referenceFormat,
                                    exploreFormat, level, all, contains, caseSensitive);
  settings.batchMode = true;
  Columns columns;
  std::vector<std::string> names;
  std::vector<std::string> withoutRows;
  PythonHost host(
      [&](const std::string& name, const ResultList* results, std::string_view whyNone) {
        names.push_back(name);
        if (results) {
          columns.Add(*results, names.size() - 1);
        } else {
          withoutRows.push_back("\"" + name + "\": " + std::string(whyNone));
        }
      });
  ResultList results;
  {
    py::gil_scoped_release unlocked;
    KeywordRun(settings, results, host);
  }
  if (!host.EndMessage().empty()) throw Error(host.EndMessage());
  py::list fileNames;
  for (const std::string& name : names) fileNames.append(py::bytes(name));
  return py::make_tuple(columns.ToPython(true), fileNames, MessagesToPython(host.Warnings()),
                        MessagesToPython(withoutRows));
}

}  // namespace

void BindKeywords(py::module_& module) {
  module.def("_keywords", &Keywords, py::arg("reference"), py::arg("explore"),
             py::arg("reference_format"), py::arg("explore_format"), py::arg("level"),
             py::arg("all"), py::arg("contains"), py::arg("case_sensitive"));
  module.def("_batch", &Batch, py::arg("reference"), py::arg("explore"),
             py::arg("reference_format"), py::arg("explore_format"), py::arg("level"),
             py::arg("all"), py::arg("contains"), py::arg("case_sensitive"));
}

}  // namespace termsift::python
