/*
 * Carries text between the program and Python: word types as UTF-16 code units, messages as UTF-8.
 * The functions call the CPython API, so the caller must hold the interpreter lock. A failed call
 * becomes error_already_set, and each new reference goes to a pybind11 object that releases it.
 */
#include "python/pythontext.h"

namespace termsift::python {

namespace py = pybind11;

py::str WordToPython(std::u16string_view word) {
  // -1 fixes the order as little-endian and keeps a leading U+FEFF in the word; with 0 it would be
  // dropped as a byte-order mark.
  int littleEndian = -1;
  PyObject* text = PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(word.data()),
                                         static_cast<Py_ssize_t>(word.size() * 2), "surrogatepass",
                                         &littleEndian);
  if (text == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(text);
}

std::u16string WordFromPython(py::handle word) {
  if (!PyUnicode_Check(word.ptr())) {
    throw py::type_error("a word type is a str, not " +
                         std::string(py::str(py::type::handle_of(word).attr("__name__"))));
  }
  PyObject* bytes = PyUnicode_AsEncodedString(word.ptr(), "utf-16-le", "surrogatepass");
  if (bytes == nullptr) throw py::error_already_set();
  const py::bytes held = py::reinterpret_steal<py::bytes>(bytes);
  const std::string_view units = held;
  // Two bytes make one code unit, so a character outside the BMP gives 4 bytes and 2 units.
  std::u16string result(units.size() / 2, u'\0');
  units.copy(reinterpret_cast<char*>(result.data()), units.size());
  return result;
}

py::str MessageToPython(std::string_view message) {
  PyObject* text = PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()),
                                        "backslashreplace");
  if (text == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(text);
}

py::list MessagesToPython(const std::vector<std::string>& messages) {
  py::list list;
  for (const std::string& message : messages) {
    list.append(MessageToPython(message));
  }
  return list;
}

}  // namespace termsift::python
