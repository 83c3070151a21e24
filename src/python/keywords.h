#pragma once

#include <pybind11/pybind11.h>

namespace termsift::python {

// The keyword runs, interactive and batch: _run; the names MEASURES and CORRECTIONS.
void BindKeywords(pybind11::module_& module);

}  // namespace termsift::python
