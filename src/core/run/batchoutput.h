#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace termsift {

// The batch output file, growing by one block of lines per step. The first block replaces any
// earlier file at once (written beside it, synced, renamed); every later block is appended with
// one write and synced before Append returns, and a failed append is cut off again. So once
// Append has returned, the file holds every block appended so far, at a cost that follows the
// block, not the file.
class BatchOutputFile {
 public:
  explicit BatchOutputFile(std::filesystem::path path) : path_(std::move(path)) {}

  // Throws Error("Cannot create file ...") or Error("Cannot write file ...").
  void Append(std::span<const std::string> lines);

 private:
  std::filesystem::path path_;
  bool created_ = false;
};

}  // namespace termsift
