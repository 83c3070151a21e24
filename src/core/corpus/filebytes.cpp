#include "corpus/filebytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "common/error.h"

namespace termsift {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { ::close(descriptor_); }
  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

[[noreturn]] void ThrowFileError(const char* what, const std::string& name, int error) {
  throw Error(std::string(what) + " \"" + name + "\". " + std::strerror(error));
}

// Reads into `buffer`; returns the byte count, 0 at the end of the file.
std::size_t ReadSome(int descriptor, char* buffer, std::size_t size, const std::string& name) {
  while (true) {
    const ssize_t count = ::read(descriptor, buffer, size);
    if (count >= 0) {
      return static_cast<std::size_t>(count);
    }
    if (errno != EINTR) {
      ThrowFileError("Cannot read file", name, errno);
    }
  }
}

}  // namespace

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
  // Read the size the file has now in place; whatever follows (a growing file, or one whose size
  // the system does not know) goes through a small buffer so the text is never held twice.
  std::string bytes(status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 0, '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const std::size_t count =
        ReadSome(file.get(), bytes.data() + filled, bytes.size() - filled, name);
    if (count == 0) {
      bytes.resize(filled);
      return bytes;
    }
    filled += count;
  }
  std::array<char, 65536> chunk;
  while (const std::size_t count = ReadSome(file.get(), chunk.data(), chunk.size(), name)) {
    bytes.append(chunk.data(), count);
  }
  return bytes;
}

}  // namespace termsift
