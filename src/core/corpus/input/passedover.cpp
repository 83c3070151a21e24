/*
 * Builds the messages on skipped entries, skipped lines and file warnings, passing each file name
 * through VisibleName before quoting it.
 */
#include "core/corpus/input/passedover.h"

#include "core/common/visiblename.h"

namespace termsift {

std::string EntryPassedOverText(const std::string& entry, PassOverReason reason) {
  const char* why = reason == PassOverReason::kNoSuchFile  ? "no such file"
                    : reason == PassOverReason::kDirectory ? "a directory"
                                                           : "not a regular file";
  return "Passed over \"" + VisibleName(entry) + "\": " + why;
}

std::string LinesPassedOverText(const std::string& file, std::size_t count,
                                std::span<const std::size_t> firstLines) {
  std::string text = "Passed over " + std::to_string(count) + (count == 1 ? " line" : " lines") +
                     " without a valid count in \"" + VisibleName(file) + "\" (" +
                     (firstLines.size() == 1 ? "line " : "lines ");
  for (std::size_t i = 0; i < firstLines.size(); ++i) {
    text += (i > 0 ? ", " : "") + std::to_string(firstLines[i]);
  }
  // The dots tell that more lines were skipped than are numbered: 5 skipped with 1, 2, 4 given
  // ends in "1, 2, 4, ...)".
  text += count > firstLines.size() ? ", ...)" : ")";
  return text;
}

std::string FileWarningText(const std::string& file, const std::string& text) {
  return "\"" + VisibleName(file) + "\": " + text;
}

}  // namespace termsift
