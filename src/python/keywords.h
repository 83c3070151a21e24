#pragma once

#include <pybind11/pybind11.h>

namespace termsift::python {

// The keyword run: _keywords.
void BindKeywords(pybind11::module_& module);

}  // namespace termsift::python
