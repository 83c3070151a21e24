/*
 * Gathers export rows into one C++ vector per column and turns them into Python objects at the
 * end. Columns comes first and sets the names and the number of columns, Row then appends a cell
 * to each column, and ToPython converts the lot. Row touches no Python object, so a run can feed
 * it with the interpreter lock released.
 */
#include "python/framesink.h"

#include <pybind11/numpy.h>

#include <type_traits>

#include "python/pythontext.h"

namespace termsift::python {

namespace py = pybind11;

namespace {

// A column takes the kind of its first cell; every row of an export has the same kinds.
template <typename T, typename Values>
std::vector<T>& ColumnOf(Values& values) {
  // A column that already has another kind keeps it, and std::get then throws
  // std::bad_variant_access.
  if (std::holds_alternative<std::monostate>(values)) values = std::vector<T>();
  return std::get<std::vector<T>>(values);
}

}  // namespace

void FrameSink::Columns(std::span<const std::string_view> names) {
  names_.assign(names.begin(), names.end());
  columns_.assign(names.size(), Values());
}

void FrameSink::Row(std::span<const ExportCell> cells) {
  // A row may have no more cells than Columns had names, since columns_ is indexed by position.
  for (std::size_t column = 0; column < cells.size(); ++column) {
    Values& values = columns_[column];
    const ExportCell& cell = cells[column];
    if (const auto* text = std::get_if<std::u16string_view>(&cell)) {
      ColumnOf<std::u16string>(values).emplace_back(*text);
    } else if (const auto* count = std::get_if<Count>(&cell)) {
      // Counts stay below 2^53, far inside int64.
      ColumnOf<std::int64_t>(values).push_back(static_cast<std::int64_t>(*count));
    } else {
      ColumnOf<double>(values).push_back(std::get<double>(cell));
    }
  }
}

py::dict FrameSink::ToPython() const {
  py::dict frame;
  for (std::size_t column = 0; column < names_.size(); ++column) {
    py::object values = std::visit(
        [](const auto& cells) -> py::object {
          using Cells = std::decay_t<decltype(cells)>;
          if constexpr (std::is_same_v<Cells, std::monostate>) {
            return py::list();
          } else if constexpr (std::is_same_v<Cells, std::vector<std::u16string>>) {
            py::list words;
            for (const std::u16string& word : cells) words.append(WordToPython(word));
            return words;
          } else {
            // Given no base object, array_t copies the cells, so the array can outlive this sink.
            return py::array_t<typename Cells::value_type>(static_cast<py::ssize_t>(cells.size()),
                                                           cells.data());
          }
        },
        columns_[column]);
    frame[py::str(names_[column])] = values;
  }
  return frame;
}

}  // namespace termsift::python
