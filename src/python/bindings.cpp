// termsift._termsift: the core's counting, merging and keyword runs for the termsift package,
// which wraps them (termsift/__init__.py). The interpreter lock is released while they work.
#include <pybind11/pybind11.h>

#include "python/errors.h"
#include "python/frequencylist.h"
#include "python/keywords.h"

PYBIND11_MODULE(_termsift, module) {
  module.doc() = "The compiled part of the termsift package.";
  termsift::python::RegisterErrorTranslation();
  termsift::python::BindFrequencyList(module);
  termsift::python::BindKeywords(module);
}
