/*
 * Ties a format number to the scanner that finds a word type's hits in a file of that format.
 * SearchedWordType shapes a query the way that scanner's words are shaped, and its result is what
 * FindWordHits takes as `wordType`.
 */
#include "core/corpus/hits/findhits.h"

#include "core/common/error.h"
#include "core/corpus/formats/readers.h"
#include "core/corpus/letters/casefold.h"

namespace termsift {

bool FormatHoldsText(int format) {
  return format >= 0 && format <= 4;
}

std::u16string SearchedWordType(std::u16string_view query, int format, bool caseSensitive) {
  std::u16string word(query);
  if (!caseSensitive && format >= 0 && format <= 4) {
    LowerCaseInPlace(word);
  }
  // Case is folded first, so ArabicWordType receives the word already lowered; other formats skip
  // that step.
  return format == 1 ? ArabicWordType(word) : word;
}

std::optional<TextLayout> FindWordHits(const std::string& file, int format, bool caseSensitive,
                                       std::u16string_view wordType, const OnHit& onHit) {
  switch (format) {
    case 0:
      return FindStandardTextHits(file, caseSensitive, wordType, onHit);
    case 1:
      return FindArabicTextHits(file, caseSensitive, wordType, onHit);
    case 2:
      return FindLineWordHits(file, caseSensitive, wordType, onHit);
    case 3:
      return FindDelimitedWordHits(file, caseSensitive, u' ', wordType, onHit);
    case 4:
      return FindDelimitedWordHits(file, caseSensitive, u'\t', wordType, onHit);
    default:
      // Reached by format 5 and by any number outside 0 to 4, the range that FormatHoldsText
      // accepts.
      throw Error("A frequency list holds no text to show.");
  }
}

}  // namespace termsift
