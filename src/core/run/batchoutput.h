#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/common/textfile.h"

namespace termsift {

// The batch output file of one run. Made before the run counts anything, so that an output that
// cannot be created, or that another run is writing, stops the run at once. A device, a pipe or
// standard output receives each step's new lines as they come. A file is replaced whole by the
// first step (written beside it, synced, renamed) and stays open and locked for the whole run:
// every later step is formatted in memory, appended to that same file with one write and synced
// before Write returns, and a failed append is cut off again. So after every step the file holds
// every finished step, at a cost that follows the step, not the file.
class BatchOutputFile {
 public:
  // Throws Error("Cannot create file \"<path>\". <reason>").
  explicit BatchOutputFile(std::filesystem::path path);

  // Writes the lines of one finished step after those of the steps before. Throws Error.
  void Write(const std::vector<std::string>& lines);

 private:
  void Append(const std::vector<std::string>& lines);

  std::filesystem::path path_;
  TextFileWriter writer_;
  bool committed_ = false;
};

}  // namespace termsift
