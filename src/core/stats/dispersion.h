#pragma once

#include <limits>
#include <string_view>
#include <vector>

#include "core/corpus/counts/wordtable.h"

namespace termsift {

// Where the files of a side were not counted one by one.
inline constexpr double kNotCounted = std::numeric_limits<double>::quiet_NaN();

// A word type's spread over the files of a run; kNotCounted where they were not counted.
struct Dispersion {
  double rangeText = kNotCounted;       // files of the text to explore that hold it
  double rangeReference = kNotCounted;  // files of the reference corpus that hold it
  double dpText = kNotCounted;          // Gries' DP over the files of the text to explore
};

// The spread of the word types of one run's results, looked up by word type, with how many
// files each side has.
class DispersionTable {
 public:
  DispersionTable(double filesText, double filesReference)
      : filesText_(filesText), filesReference_(filesReference) {}

  // The first value given for a word type is the one kept.
  void Add(std::u16string_view word, const Dispersion& dispersion);
  // Of a word type added before; kNotCounted throughout for any other.
  Dispersion Of(std::u16string_view word) const;

  double FilesText() const { return filesText_; }
  double FilesReference() const { return filesReference_; }

 private:
  double filesText_;
  double filesReference_;
  WordTable words_;  // the positions of `values_`
  std::vector<Dispersion> values_;
};

}  // namespace termsift
