#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <string_view>
#include <vector>

namespace termsift::python {

// A word type as a Python str, code unit for code unit: an unpaired surrogate stays one.
pybind11::str WordToPython(std::u16string_view word);
// A Python str as a word type; the inverse of WordToPython. Throws TypeError for other objects.
std::u16string WordFromPython(pybind11::handle word);
// A message of the program (UTF-8, possibly holding the raw bytes of a file name) as a str.
pybind11::str MessageToPython(std::string_view message);
// Messages as a list of str.
pybind11::list MessagesToPython(const std::vector<std::string>& messages);

}  // namespace termsift::python
