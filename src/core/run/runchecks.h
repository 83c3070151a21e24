#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/corpus/counts/wordtable.h"
#include "core/corpus/input/filelist.h"

namespace termsift {

// Every line of a batch as counting will tidy it: its file, or an empty name where it has none.
TidiedList TidiedLines(const FileList& lines);

// The first file of `explored` that is also one of `reference` (the same file, by device and
// inode, whatever its names); nothing when none is. Both lists as tidying leaves them.
std::optional<std::string> FileInBothLists(const TidiedList& explored, const TidiedList& reference);

// The warning for a file counted both as text to explore and as reference.
std::string CountedTwiceMessage(std::string_view file);

// A word type that the text to explore holds more often than the reference corpus, which so
// cannot contain it.
struct WordNotContained {
  std::u16string_view word;  // views the explored table
  Count explored = 0;
  Count reference = 0;
};

// The first such word type in the explored table's order; nothing when the reference holds
// every word type at least as often.
std::optional<WordNotContained> FirstWordNotContained(const WordTable& explored,
                                                      const WordTable& reference);

// Stops a run whose reference corpus is said to contain the text to explore when it does not;
// the message begins with kNotContainedLead.
std::string NotContainedMessage(const WordNotContained& word);
inline constexpr std::string_view kNotContainedLead =
    "The reference corpus does not contain the text to explore: ";

// Whether a message the run shows means that the run had nothing to deliver (no input, no data,
// too large a text to explore, a reference that does not contain it), rather than telling
// something along the way.
bool EndsRunEarly(std::string_view message);

}  // namespace termsift
