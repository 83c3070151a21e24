#pragma once

#include <pybind11/pybind11.h>

namespace termsift::python {

// termsift._termsift.FrequencyList (a word table) and the functions that make one: _count,
// _read_list, _merge.
void BindFrequencyList(pybind11::module_& module);

}  // namespace termsift::python
