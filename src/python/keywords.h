#pragma once

#include <pybind11/pybind11.h>

namespace termsift::python {

// The keyword runs: _keywords (one text to explore) and _batch (every file on its own).
void BindKeywords(pybind11::module_& module);

}  // namespace termsift::python
