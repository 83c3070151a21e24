/*
 * Stores each spread value in a vector, at its word's position in a word table.
 */
#include "core/stats/dispersion.h"

namespace termsift {

void DispersionTable::Add(std::u16string_view word, const Dispersion& dispersion) {
  const std::size_t position = words_.AddCountFindingPosition(word, 1);
  if (position == values_.size()) values_.push_back(dispersion);
}

Dispersion DispersionTable::Of(std::u16string_view word) const {
  const std::size_t position = words_.Position(word);
  // A position outside the vector means the word was never added.
  return position < values_.size() ? values_[position] : Dispersion{};
}

}  // namespace termsift
