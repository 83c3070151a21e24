#include "core/common/inputfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "core/common/error.h"
#include "core/common/hugepages.h"

namespace termsift {

namespace {

// The byte count of a read call, made again when a signal interrupts it; 0 at the end of the
// file.
template <typename Read>
std::size_t Retried(int descriptor, const std::string& name, Read read) {
  while (true) {
    const ssize_t count = read();
    if (count >= 0) {
      return static_cast<std::size_t>(count);
    }
    const int error = errno;
    if (error != EINTR && !(error == EAGAIN && MadeBlocking(descriptor))) {
      ThrowFileError("Cannot read file", name, error);
    }
  }
}

}  // namespace

FileDescriptor::~FileDescriptor() {
  ::close(descriptor_);
}

void ThrowFileError(const char* what, const std::string& name, int error) {
  throw FileError(std::string(what) + " \"" + name + "\". " + std::strerror(error), name, error);
}

void ThrowOutOfMemory(const std::string& name) {
  ThrowFileError("Cannot read file", name, ENOMEM);
}

int OpenInputFile(const std::string& path, const std::string& name) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0) {
    ThrowFileError("Cannot open file", name, errno);
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    const int error = errno;
    ::close(descriptor);
    ThrowFileError("Cannot open file", name, error);
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(descriptor);
    if (S_ISDIR(status.st_mode)) {
      ThrowFileError("Cannot read file", name, EISDIR);
    }
    throw FileError("Cannot read file \"" + name + "\". It is not a regular file.", name, EINVAL);
  }
  // The system ignores O_NONBLOCK for reads of a regular file, so it is left set; a read that
  // finds it heeded all the same clears it (MadeBlocking).
  return descriptor;
}

bool MadeBlocking(int descriptor) {
  const int error = errno;
  struct stat status {};
  const int flags = ::fcntl(descriptor, F_GETFL);
  const bool made = flags >= 0 && (flags & O_NONBLOCK) != 0 && ::fstat(descriptor, &status) == 0 &&
                    S_ISREG(status.st_mode) &&
                    ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
  errno = error;
  return made;
}

std::size_t ReadSome(int descriptor, char* buffer, std::size_t size, const std::string& name) {
  return Retried(descriptor, name, [&] { return ::read(descriptor, buffer, size); });
}

std::size_t ReadSomeAt(int descriptor, char* buffer, std::size_t size, std::uint64_t offset,
                       const std::string& name) {
  return Retried(descriptor, name,
                 [&] { return ::pread(descriptor, buffer, size, static_cast<off_t>(offset)); });
}

std::string ReadFileBytes(const std::string& name) {
  const int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    ThrowFileError("Cannot open file", name, errno);
  }
  const FileDescriptor file(descriptor);
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    ThrowFileError("Cannot read file", name, errno);
  }
  std::string bytes;
  std::size_t size = 0;
  try {
    // One byte more than the size the file has now, so that its end shows without a second
    // read; a file that grows meanwhile, or whose size the system does not know, grows it.
    // A file of tens of megabytes is read into huge pages, which the reading fills at once.
    const std::size_t room = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1;
    bytes.reserve(room);
    OfferHugePages(bytes.data(), bytes.capacity());
    bytes.resize(room);
    while (true) {
      if (size == bytes.size()) {
        bytes.resize(std::max<std::size_t>(bytes.size() * 2, 65536));
      }
      const std::size_t count =
          ReadSome(file.get(), bytes.data() + size, bytes.size() - size, name);
      if (count == 0) {
        break;
      }
      size += count;
    }
  } catch (const std::bad_alloc&) {
    ThrowOutOfMemory(name);
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace termsift
