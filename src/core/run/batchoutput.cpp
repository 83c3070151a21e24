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
  throw Error("Cannot write file \"" + path.string() + "\". " +
              std::generic_category().message(error));
}

// Writes all bytes, retrying after interruptions and short writes; returns 0 or the errno.
int WriteAll(int descriptor, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace

BatchOutputFile::BatchOutputFile(std::filesystem::path path) : path_(std::move(path)) {
  writer_.emplace(path_);
}

void BatchOutputFile::Write(const std::vector<std::string>& lines) {
  if (!writer_) {
    Append(lines);
    return;
  }
  for (const std::string& line : lines) writer_->AddLine(line);
  if (writer_->WritesInPlace()) {
    writer_->Flush();
    return;
  }
  writer_->Commit();
  writer_.reset();
}

void BatchOutputFile::Append(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    AppendRow(bytes, {line});
  }
  const int descriptor = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (descriptor < 0) {
    ThrowCannotWrite(path_, errno);
  }
  struct stat before {};
  int error = ::fstat(descriptor, &before) != 0 ? errno : 0;
  if (error == 0) error = WriteAll(descriptor, bytes);
  if (error == 0 && ::fsync(descriptor) != 0) error = errno;
  if (error != 0) {
    // Never leave part of a step behind: back to the steps that were complete.
    if (before.st_size > 0 && ::ftruncate(descriptor, before.st_size) == 0) {
      ::fsync(descriptor);
    }
    ::close(descriptor);
    ThrowCannotWrite(path_, error);
  }
  if (::close(descriptor) != 0) {
    ThrowCannotWrite(path_, errno);
  }
}

}  // namespace termsift
