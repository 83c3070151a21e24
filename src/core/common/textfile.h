#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace termsift {

// The output name that stands for standard output.
inline constexpr std::string_view kStandardOutputName = "-";

// Writes a text file the way the program writes all its files: UTF-8 with the byte-order mark,
// CR LF after every line (core/common/rowtext.h).
// - A missing target or a regular file, also one reached through symbolic links (which stay), is
//   replaced on Commit() only: the bytes go to a hidden temporary file with a short name beside
//   it, which takes the old file's mode (and owner, where the system allows). A failure, or
//   SIGINT, SIGTERM, SIGHUP or SIGXFSZ, removes that file and leaves the old one as it was.
// - Anything else is written in place: devices, FIFOs, /dev/stdout, /dev/fd/N, and "-", which
//   names standard output.
// The constructor opens everything it needs, so a writer made early shows that the output can
// be created before any work is done.
//   TextFileWriter out(path);   // throws Error("Cannot create file \"<path>\". <reason>")
//   out.AddLine("250000");
//   out.Commit();               // throws Error on a write failure; the old file stays
class TextFileWriter {
 public:
  explicit TextFileWriter(std::filesystem::path target);
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;
  ~TextFileWriter();  // removes the temporary file when Commit() was not reached

  // Whether lines reach the target as they are written (devices, pipes, standard output).
  bool WritesInPlace() const { return directory_ < 0; }

  // One line; CR LF follows it.
  void AddLine(std::string_view utf8Line);
  // Rows as AppendRow forms them (core/common/rowtext.h), line ends included.
  void AddRows(std::string_view utf8Rows);
  // Hands the lines written so far to the target; for targets written in place.
  void Flush();
  void Commit();

 private:
  void OpenInPlace(int descriptor);
  void OpenTemporary(const std::filesystem::path& file, const struct stat* existing);
  [[noreturn]] void ThrowWriteError(int error) const;

  std::filesystem::path target_;  // as the caller named it, for messages
  std::FILE* file_ = nullptr;
  int directory_ = -1;  // the temporary file's directory; -1 when writing in place
  std::string temporaryName_;
  std::string finalName_;  // the name the temporary file takes on Commit()
  int registration_ = -1;
};

}  // namespace termsift
