#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/results/exportrows.h"

namespace termsift::python {

// Takes the rows of an export (the columns of the CSV file) as columns for a pandas data frame:
// text columns as lists of str, counts as int64 and reals as float64 arrays.
class FrameSink : public ExportSink {
 public:
  void Columns(std::span<const std::string_view> names) override;
  void Row(std::span<const ExportCell> cells) override;

  // The columns by name, in order (a column without rows an empty list). Needs the interpreter
  // lock.
  pybind11::dict ToPython() const;

 private:
  using Values = std::variant<std::monostate, std::vector<std::u16string>,
                              std::vector<std::int64_t>, std::vector<double>>;
  std::vector<std::string> names_;
  std::vector<Values> columns_;
};

}  // namespace termsift::python
