#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/corpus/counts/batchrelay.h"
#include "core/corpus/counts/shortwordcounter.h"

namespace termsift {

// Words of a text in their order, each with its ordinal (the number of words of the text before
// it): by its short-word key, or, with a zero key, as the next `length` units of `text`.
struct WordBatch {
  struct Word {
    ShortWordCounter::Key key;
    std::uint32_t ordinal = 0;
    std::uint32_t length = 0;
  };
  std::vector<Word> words;
  std::u16string text;

  // Empties the batch, keeping its memory.
  void clear() {
    words.clear();
    text.clear();
  }
};

// Hands batches of words from the thread that reads a text to one that counts some of its word
// types.
using WordRelay = BatchRelay<WordBatch>;

}  // namespace termsift
