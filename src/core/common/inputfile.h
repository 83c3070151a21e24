#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace termsift {

// A file descriptor that closes itself.
class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();
  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

// Error("<what> \"<name>\". <the system's text for `error`>").
[[noreturn]] void ThrowFileError(const char* what, const std::string& name, int error);

// Error("Cannot read file \"<name>\". Cannot allocate memory"): the file, or what is read from
// it, does not fit in memory.
[[noreturn]] void ThrowOutOfMemory(const std::string& name);

// Opens the input file `path` for reading, named `name` in messages, and returns its descriptor.
// It is opened without waiting, so that a FIFO or device put in a listed file's place never
// blocks the run, and refused unless it is a regular file: Error("Cannot open file \"<name>\".
// <reason>"), or Error("Cannot read file \"<name>\". Is a directory") or ("... It is not a
// regular file.").
int OpenInputFile(const std::string& path, const std::string& name);

// Clears O_NONBLOCK of a regular file's descriptor, so that a read that said it would block
// (EAGAIN) waits when made again; false when it is no such descriptor or was blocking already.
// Leaves errno as it was.
bool MadeBlocking(int descriptor);

// Reads into `buffer` from `descriptor`, again when a signal interrupts; the byte count, 0 at the
// end of the file. Throws Error("Cannot read file \"<name>\". <reason>").
std::size_t ReadSome(int descriptor, char* buffer, std::size_t size, const std::string& name);
// As ReadSome, from `offset` of the file, without moving its position.
std::size_t ReadSomeAt(int descriptor, char* buffer, std::size_t size, std::uint64_t offset,
                       const std::string& name);

// All bytes of the file `name`, a result file or a list of file names. Throws Error("Cannot open
// file \"<name>\". <reason>") or Error("Cannot read file \"<name>\". <reason>").
std::string ReadFileBytes(const std::string& name);

}  // namespace termsift
