#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/textfile.h"

namespace termsift {

// The batch output file of one run. Made before the run counts anything, so that an output that
// cannot be created stops the run at once. A file is replaced whole after every step, so that it
// always holds every finished step; a device, a pipe or standard output receives each step's new
// lines as they come.
class BatchOutputFile {
 public:
  // Throws Error("Cannot create file \"<path>\". <reason>").
  explicit BatchOutputFile(std::filesystem::path path);

  // Writes the batch output list after a step: every line of it, or the lines not yet passed on.
  void Write(const std::vector<std::string>& lines);

 private:
  std::filesystem::path path_;
  std::optional<TextFileWriter> writer_;
  std::size_t linesPassedOn_ = 0;
};

}  // namespace termsift
