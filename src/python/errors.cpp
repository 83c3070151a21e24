/*
 * Has pybind11 turn the core's errors into Python exceptions: a translator catches them by type
 * and calls a maker function in termsift._errors.
 */
#include "python/errors.h"

#include <exception>

#include "core/common/error.h"
#include "python/pythontext.h"

namespace termsift::python {

namespace py = pybind11;

namespace {

// Raises the exception that the package's error module makes of these arguments.
void Raise(const char* maker, const py::tuple& arguments) {
  const py::object exception = py::module_::import("termsift._errors").attr(maker)(*arguments);
  // The maker picks the class, so the type is read from the object it returned.
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exception.ptr())), exception.ptr());
}

}  // namespace

void RegisterErrorTranslation() {
  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      // What neither handler takes leaves the lambda, and pybind11 offers it to the translators
      // registered earlier.
      if (thrown) std::rethrow_exception(thrown);
    } catch (const FileError& error) {
      Raise("file_error", py::make_tuple(MessageToPython(error.what()), error.errorNumber(),
                                         py::bytes(error.file())));
    } catch (const Error& error) {
      Raise("error", py::make_tuple(MessageToPython(error.what())));
    }
  });
}

}  // namespace termsift::python
