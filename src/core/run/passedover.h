#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/corpus/input/readobserver.h"

namespace termsift {

// What an entry passed over was: "no such file", "a directory", "not a regular file".
const char* PassOverReasonText(PassOverReason reason);

// The numbers of the first lines passed over in a frequency list, as "line 4" or
// "lines 1, 2, 4" with ", ..." when `count` is more than them.
std::string LineNumbersText(std::size_t count, std::span<const std::size_t> firstLines);

// The one-line texts of what reading passed over, each on its own, file names made visible:
//   Passed over "typo.tx": no such file
//   Passed over 3 lines without a valid count in "list.txt" (lines 1, 2, 4)
//   "a.txt": <the text of a file warning>
std::string EntryPassedOverText(const std::string& entry, PassOverReason reason);
std::string LinesPassedOverText(const std::string& file, std::size_t count,
                                std::span<const std::size_t> firstLines);
std::string FileWarningText(const std::string& file, const std::string& text);

// Collects what reading passed over during one run, one line each, for a single message:
//   "typo.tx": no such file
//   "list.txt": 3 lines without a valid count (lines 1, 2, 4)
//   "old.txt": <the reader's warning>
class PassedOverList : public ReadObserver {
 public:
  void EntryPassedOver(const std::string& entry, PassOverReason reason) override;
  void LinesPassedOver(const std::string& file, std::size_t count,
                       std::span<const std::size_t> firstLines) override;
  void FileWarning(const std::string& file, const std::string& text) override;

  bool empty() const { return lines_.empty(); }
  // The message naming the first ten lines, then "and N more"; the list is emptied.
  std::string TakeMessage();

 private:
  std::vector<std::string> lines_;
};

}  // namespace termsift
