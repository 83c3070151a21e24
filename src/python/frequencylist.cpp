/*
 * Exposes the core's WordTable to Python as FrequencyList, with iteration, lookup, file output, a
 * pandas frame and pickling, and adds module functions that count files, read a list or merge
 * lists into a new table. Counting, reading, merging and writing release the interpreter lock;
 * arguments are converted before that and results after it, with the lock held. Iteration, the
 * frame and the pickled state walk the table from its first entry to its last, which keeps the
 * table order.
 */
#include "python/frequencylist.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/common/error.h"
#include "core/corpus/counts/tablemerge.h"
#include "core/corpus/formats/frequencylistfile.h"
#include "core/corpus/formats/readers.h"
#include "core/corpus/input/encodingname.h"
#include "core/corpus/zmer.h"
#include "core/run/keywordstatistics.h"
#include "python/pythonhost.h"
#include "python/pythontext.h"

namespace termsift::python {

namespace py = pybind11;

namespace {

// Walks a table in its order, giving (word, count) pairs; keeps the table alive.
struct TableIterator {
  // Refers into the Python object that owner holds; without owner, a list with no other reference,
  // as in iter(fl) on a temporary, would be freed during the iteration.
  const WordTable& table;
  py::object owner;
  std::size_t position = 0;
};

// Pickled state: every word's UTF-16 code units one after the other, the words' lengths, the
// counts; enough to rebuild the table in its order, whatever its words hold.
py::tuple StateOf(const WordTable& table) {
  // A first pass adds up the code units so that text is allocated once.
  std::size_t units = 0;
  for (const WordTable::Entry& entry : table) units += entry.word.size();
  std::u16string text;
  text.reserve(units);
  std::vector<std::uint64_t> lengths;
  std::vector<std::uint64_t> counts;
  lengths.reserve(table.size());
  counts.reserve(table.size());
  for (const WordTable::Entry& entry : table) {
    text += entry.word;
    lengths.push_back(entry.word.size());
    counts.push_back(entry.cell.H);
  }
  // Sizes come in elements and become bytes here: the words "ab" and "c" with counts 3 and 1 give
  // 6 bytes of text, 16 of lengths and 16 of counts, in the machine's own byte order.
  const auto bytesOf = [](const auto* data, std::size_t size) {
    return py::bytes(reinterpret_cast<const char*>(data), size * sizeof *data);
  };
  return py::make_tuple(bytesOf(text.data(), text.size()), bytesOf(lengths.data(), lengths.size()),
                        bytesOf(counts.data(), counts.size()));
}

WordTable TableOfState(const py::tuple& state) {
  if (state.size() != 3) throw std::runtime_error("not the state of a FrequencyList");
  const std::string text = state[0].cast<std::string>();
  const std::string lengthBytes = state[1].cast<std::string>();
  const std::string countBytes = state[2].cast<std::string>();
  // The lengths decide how many words there are; counts missing from a shorter third string stay
  // 0, and surplus ones are ignored.
  const std::size_t size = lengthBytes.size() / sizeof(std::uint64_t);
  std::vector<std::uint64_t> lengths(size);
  std::vector<std::uint64_t> counts(size);
  std::memcpy(lengths.data(), lengthBytes.data(), size * sizeof(std::uint64_t));
  std::memcpy(counts.data(), countBytes.data(), std::min(countBytes.size(), size * 8));
  // Copied rather than read in place, as the bytes of a std::string need not be aligned for 16-bit
  // units.
  std::u16string units(text.size() / 2, u'\0');
  std::memcpy(units.data(), text.data(), units.size() * 2);
  WordTable table;
  table.Reserve(size);
  std::size_t at = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // Each word starts where the previous one ended: with lengths 2 and 1, "abc" gives substr(0,
    // 2) = "ab", then substr(2, 1) = "c". substr throws std::out_of_range once the start lies past
    // the end of the text.
    table.AddCount(std::u16string_view(units).substr(at, lengths[i]), counts[i]);
    at += lengths[i];
  }
  return table;
}

py::object ToPandas(const WordTable& table) {
  py::list types;
  // The array starts uninitialised; the loop writes one count per entry as types gets its word, so
  // both columns have the same length and order.
  py::array_t<std::int64_t> counts(static_cast<py::ssize_t>(table.size()));
  std::int64_t* count = counts.mutable_data();
  for (const WordTable::Entry& entry : table) {
    types.append(WordToPython(entry.word));
    *count++ = static_cast<std::int64_t>(entry.cell.H);
  }
  py::dict columns;
  columns["type"] = types;
  columns["count"] = counts;
  // pandas is imported when a frame is asked for, so this module loads without it.
  return py::module_::import("pandas").attr("DataFrame")(columns);
}

// The counting of `termsift-cli count`: the tidied list, the table, what was passed over.
py::tuple Count(FileList files, int format, bool caseSensitive, const std::string& encoding) {
  WordTable table;
  PythonHost host;
  {
    // Leaving the block, also by an exception, takes the lock again, which building the Python
    // objects below needs.
    py::gil_scoped_release unlocked;
    zmer(table, files, format, caseSensitive, host, encoding);
  }
  return py::make_tuple(std::move(table), MessagesToPython(host.PassedOver()), files.size());
}

// One frequency list, read as it is named: no ".txt" added, a missing file an error.
py::tuple ReadList(const std::string& file) {
  WordTable table;
  PythonHost host;
  {
    py::gil_scoped_release unlocked;
    ReadConcordance(table, FileList{file}, true, host);
  }
  return py::make_tuple(std::move(table), MessagesToPython(host.PassedOver()));
}

WordTable Merge(const std::vector<const WordTable*>& tables) {
  // The lock stays released until the function returns; the merged table is a C++ value, which
  // pybind11 wraps for Python afterwards.
  py::gil_scoped_release unlocked;
  return MergeTables(tables);
}

const char* const kFrequencyListDoc =
    R"(The word types of a corpus with their counts, in the order in
which they first occurred (the table order, which the program's outputs keep).

len(fl) is the number of word types, fl.total the number of tokens; iterating gives (word, count)
pairs in table order; fl[word] is the count of a word type, 0 when absent.)";

}  // namespace

void BindFrequencyList(py::module_& module) {
  py::class_<TableIterator>(module, "_FrequencyListIterator")
      .def("__iter__", [](TableIterator& iterator) -> TableIterator& { return iterator; })
      .def("__next__", [](TableIterator& iterator) {
        // position stays at the end, so further calls raise StopIteration again, as Python's
        // iterator protocol asks.
        if (iterator.position >= iterator.table.size()) throw py::stop_iteration();
        const WordTable::Entry entry = iterator.table[iterator.position++];
        return py::make_tuple(WordToPython(entry.word), entry.cell.H);
      });

  py::class_<WordTable>(module, "FrequencyList", kFrequencyListDoc)
      .def(py::init<>(), "An empty list.")
      .def("__len__", &WordTable::size)
      .def_property_readonly("total", &SaturatedTokenTotal, "The number of tokens.")
      .def("__iter__",
           [](py::object self) {
             return TableIterator{self.cast<const WordTable&>(), self, 0};
           })
      .def(
          "__getitem__",
          [](const WordTable& table, py::handle word) {
            return table.CountOf(WordFromPython(word));
          },
          "The count of a word type, 0 when the list lacks it.")
      .def("__contains__",
           [](const WordTable& table, py::handle word) {
             // The type check comes first so that `5 in fl` is False without reaching
             // WordFromPython; a position below size() means the word was found.
             return PyUnicode_Check(word.ptr()) &&
                    table.Position(WordFromPython(word)) < table.size();
           })
      .def(
          "write",
          [](const WordTable& table, const std::filesystem::path& path, bool byCount) {
            py::gil_scoped_release unlocked;
            WriteFrequencyList(table, byCount, path);
          },
          py::arg("path"), py::arg("by_count") = false,
          R"(Writes the list as a frequency list file (format 5), byte for byte as
`termsift-cli count --output PATH` writes it (with by_count, as `--sort count`). A word type that
holds a TAB, CR or LF cannot be a line of the file: Error, and nothing is written.)")
      .def("to_pandas", &ToPandas,
           R"(A pandas DataFrame with the columns `type` (str, every word type as it is, "NA"
and "" included) and `count` (int64), one row per word type in table order.)")
      .def("__repr__",
           [](const WordTable& table) {
             return "<termsift.FrequencyList: " + std::to_string(table.size()) + " word types, " +
                    std::to_string(SaturatedTokenTotal(table)) + " tokens>";
           })
      .def(py::pickle([](const WordTable& table) { return StateOf(table); },
                      [](const py::tuple& state) { return TableOfState(state); }));

  module.def("_count", &Count, py::arg("files"), py::arg("format"), py::arg("case_sensitive"),
             py::arg("encoding"));
  module.def(
      "_check_encoding",
      [](const std::string& name) {
        // Caught here, before the module's error translator sees it, so that a rejected encoding
        // name raises ValueError rather than termsift.Error.
        try {
          CheckEncodingName(name);
        } catch (const Error& error) {
          throw py::value_error(error.what());
        }
      },
      py::arg("name"));
  module.def("_read_list", &ReadList, py::arg("file"));
  module.def("_merge", &Merge, py::arg("lists"));
}

}  // namespace termsift::python
