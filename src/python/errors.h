#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

namespace termsift::python {

// Turns the core's errors into the package's exceptions: Error into termsift.Error, FileError
// into the termsift.FileError subclass of OSError that its error number calls for.
void RegisterErrorTranslation();

}  // namespace termsift::python
