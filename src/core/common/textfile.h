#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace termsift {

// Writes a text file the way the program writes all its files: UTF-8 with the byte-order mark,
// CR LF after every line. The bytes go to a temporary file beside the target, which replaces the
// target only on Commit(), so a failure never leaves a half-written file in its place.
//   TextFileWriter out(path);   // throws Error("Cannot create file \"<path>\". <reason>")
//   out.AddLine("250000");
//   out.Commit();               // throws Error on a write failure; the old file stays
class TextFileWriter {
 public:
  explicit TextFileWriter(std::filesystem::path target);
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;
  ~TextFileWriter();  // removes the temporary file when Commit() was not reached

  void AddLine(std::string_view utf8Line);
  void Commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::FILE* file_ = nullptr;
};

}  // namespace termsift
