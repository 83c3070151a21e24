/*
 * Writes a batch's output step by step, one list of lines at a time. The first Write commits the
 * file through writer_, and later ones append to the committed descriptor. When the writer works
 * in place, there is no commit and each step is flushed instead.
 */
#include "core/run/batchoutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/common/error.h"
#include "core/common/rowtext.h"

namespace termsift {

namespace {

[[noreturn]] void ThrowCannotWrite(const std::filesystem::path& path, int error) {
  throw FileError(
      "Cannot write file \"" + path.string() + "\". " + std::generic_category().message(error),
      path.string(), error);
}

// Writes all bytes from `offset` on, retrying after interruptions and short writes; returns 0 or
// the errno.
int WriteAll(int descriptor, const std::string& bytes, off_t offset) {
  // If 60 of 100 bytes meant for offset 500 are written, the next call sends the other 40 to
  // offset 560.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::pwrite(descriptor, bytes.data() + done, bytes.size() - done,
                                     offset + static_cast<off_t>(done));
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace

BatchOutputFile::BatchOutputFile(std::filesystem::path path)
    : path_(std::move(path)), writer_(path_, true) {}

void BatchOutputFile::Write(const std::vector<std::string>& lines) {
  if (committed_) {
    Append(lines);
    return;
  }
  for (const std::string& line : lines) writer_.AddLine(line);
  // committed_ stays false here, so later steps take this path again.
  if (writer_.WritesInPlace()) {
    writer_.Flush();
    return;
  }
  writer_.Commit();
  committed_ = true;
}

void BatchOutputFile::Append(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    AppendRow(bytes, {line});
  }
  const int descriptor = writer_.CommittedDescriptor();
  struct stat before {};
  int error = ::fstat(descriptor, &before) != 0 ? errno : 0;
  if (error == 0) error = WriteAll(descriptor, bytes, before.st_size);
  // The step counts as written only once fsync succeeds.
  if (error == 0 && ::fsync(descriptor) != 0) error = errno;
  if (error != 0) {
    // Never leave part of a step behind: back to the steps that were complete.
    if (::ftruncate(descriptor, before.st_size) == 0) {
      ::fsync(descriptor);
    }
    // `error` was saved earlier, so the calls that undo the step cannot change the reported cause
    // through errno.
    ThrowCannotWrite(path_, error);
  }
}

}  // namespace termsift
