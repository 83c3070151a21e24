#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

namespace termsift {

// The output name that stands for standard output.
inline constexpr std::string_view kStandardOutputName = "-";

// How the lines of a text file are laid out: the program's own files are UTF-8 with the
// byte-order mark and CR LF after every line; files for other programs (CSV) plain UTF-8 and LF.
enum class TextStyle { kWindows, kPlain };

// Writes a text file, by default the way the program writes all its files: UTF-8 with the
// byte-order mark, CR LF after every line (core/common/rowtext.h).
// - A missing target or a regular file, also one reached through symbolic links (which stay), is
//   replaced on Commit() only: the bytes go to a temporary file beside it, without a name where
//   the file system allows (so that even a killed process leaves nothing), else with a short
//   hidden one; it takes the old file's mode (and owner, where the system allows). A failure, or
//   SIGINT, SIGTERM or SIGHUP, removes that file and leaves the old one as it was. A file-size
//   limit is a write failure like any other (SIGXFSZ is ignored once a writer is made).
// - A file that the user may not write (mode 0444 for one) is refused, as is one that another
//   writer holds: a writer holds an advisory lock (flock) on the file at the target's name from
//   its start, and on the new file from its Commit() on while it lives.
// - Anything else is written in place: devices, FIFOs, /dev/stdout, /dev/fd/N, and "-", which
//   names standard output.
// The constructor opens everything it needs, so a writer made early shows that the output can
// be created before any work is done.
//   TextFileWriter out(path);   // throws Error("Cannot create file \"<path>\". <reason>")
//   out.AddLine("250000");
//   out.Commit();               // throws Error on a write failure; the old file stays
class TextFileWriter {
 public:
  // With `holdName`, a target that does not exist yet is created empty at once and locked, so
  // that no other writer can take the name before Commit(); it is removed again when the writer
  // goes without a Commit().
  explicit TextFileWriter(std::filesystem::path target, bool holdName = false,
                          TextStyle style = TextStyle::kWindows);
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
  // After Commit() of a file not written in place: a descriptor open for writing on the new
  // file, which holds its lock; -1 otherwise. Closed with the writer.
  int CommittedDescriptor() const { return committed_; }

 private:
  void OpenInPlace(int descriptor);
  void OpenTemporary(const std::filesystem::path& file, const struct stat* existing, bool holdName);
  void HoldExisting();
  bool HoldNew();
  int CreateUnnamed();
  int CreateNamed();
  void LinkUnnamed();
  void Release() noexcept;
  [[noreturn]] void ThrowWriteError(int error) const;

  std::filesystem::path target_;
  std::string_view lineEnd_;
  std::FILE* file_ = nullptr;
  int directory_ = -1;  // the temporary file's directory; -1 when writing in place
  std::string temporaryName_;
  std::string finalName_;  // the name the temporary file takes on Commit()
  int registration_ = -1;
  bool unnamed_ = false;     // the temporary file has no name until Commit() links it
  int held_ = -1;            // the locked file at the target's name while writing
  bool heldIsOurs_ = false;  // that file was created empty by this writer (holdName)
  int heldRegistration_ = -1;
  int committed_ = -1;
};

// Flushes `out`, which stands for standard output, and throws
// Error("Cannot write to standard output. <reason>") when any write to it failed (a full disk, a
// closed pipe, /dev/full). Set errno to 0 before the first write, so that the reason is the one
// of the failed write.
void FinishStandardOutput(std::ostream& out);

namespace detail {
// Whether writers may make temporary files without a name (they may unless changed); tests turn
// it off to check the named ones that file systems without O_TMPFILE get.
void AllowUnnamedTemporaryFiles(bool allowed);
}  // namespace detail

}  // namespace termsift
