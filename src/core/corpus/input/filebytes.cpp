#include "core/corpus/input/filebytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "core/common/error.h"
#include "core/corpus/input/chunkmeter.h"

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

}  // namespace

void ThrowFileError(const char* what, const std::string& name, int error) {
  throw FileError(std::string(what) + " \"" + name + "\". " + std::strerror(error), name, error);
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
  // Reads wait for the disk as usual.
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return descriptor;
}

void ThrowOutOfMemory(const std::string& name) {
  ThrowFileError("Cannot read file", name, ENOMEM);
}

namespace {

// The byte count of a read call, made again when a signal interrupts it; 0 at the end of the
// file.
template <typename Read>
std::size_t Retried(const std::string& name, Read read) {
  while (true) {
    const ssize_t count = read();
    if (count >= 0) {
      return static_cast<std::size_t>(count);
    }
    if (errno != EINTR) {
      ThrowFileError("Cannot read file", name, errno);
    }
  }
}

// One buffer per thread, kept from file to file: no fresh pages to fault in and zero per file.
struct ChunkBuffer {
  std::unique_ptr<char[]> data;
  std::size_t capacity = 0;
};

thread_local ChunkBuffer chunkBuffer;

std::atomic<std::size_t> chunkSize{std::size_t{256} << 10};

// A word of kMaxWordLength code units takes at most three bytes a unit (UTF-8), and a sequence
// cut short at the chunk's end three more: anything kept beyond this is a word too long.
constexpr std::size_t kMaxKeep = 4 * kMaxWordLength;

}  // namespace

std::size_t ReadSome(int descriptor, char* buffer, std::size_t size, const std::string& name) {
  return Retried(name, [&] { return ::read(descriptor, buffer, size); });
}

void ThrowWordTooLong(const std::string& name) {
  throw Error("Cannot read file \"" + name + "\". It holds a word or line longer than " +
              std::to_string(kMaxWordLength) + " characters.");
}

namespace detail {
void SetChunkSize(std::size_t size) {
  chunkSize.store(size, std::memory_order_relaxed);
}
}  // namespace detail

FileChunks::FileChunks(const std::string& name)
    : FileChunks(name, 0, std::numeric_limits<std::uint64_t>::max()) {}

FileChunks::FileChunks(const std::string& name, std::uint64_t begin, std::uint64_t end)
    : name_(name),
      source_(begin == 0 ? OpenByteSource(name) : OpenPlainByteSource(name, begin)),
      left_(end - begin),
      offset_(begin) {
  wholeFile_ = begin == 0;
  Fill();
}

FileChunks::~FileChunks() = default;

void FileChunks::Next(std::size_t keep) {
  if (keep > kMaxKeep) {
    ThrowWordTooLong(name_);
  }
  std::memmove(data_, data_ + size_ - keep, keep);
  offset_ += size_ - keep;
  wholeFile_ = wholeFile_ && keep == size_;
  size_ = keep;
  Fill();
}

void FileChunks::Rewind() {
  if (wholeFile_ && atEnd_) {
    return;
  }
  source_->Rewind();
  size_ = 0;
  offset_ = 0;
  atEnd_ = false;
  wholeFile_ = true;
  left_ = std::numeric_limits<std::uint64_t>::max();
  Fill();
}

void FileChunks::Fill() {
  ChunkBuffer& buffer = chunkBuffer;
  const std::size_t needed = size_ + chunkSize.load(std::memory_order_relaxed);
  if (buffer.capacity < needed) {
    auto data = std::make_unique_for_overwrite<char[]>(needed);
    if (size_ > 0) {
      std::memcpy(data.get(), data_, size_);
    }
    buffer.data = std::move(data);
    buffer.capacity = needed;
  }
  data_ = buffer.data.get();
  const std::uint64_t before = source_->FileBytesRead();
  while (size_ < needed) {
    const std::size_t count =
        left_ == 0 ? 0
                   : source_->Read(data_ + size_, std::min<std::uint64_t>(needed - size_, left_));
    if (count == 0) {
      atEnd_ = true;
      break;
    }
    size_ += count;
    left_ -= count;
  }
  detail::RunChunkHook();
  if (ChunkMeter* const meter = CurrentChunkMeter()) {
    // A compressed file's progress is that of its own bytes, whose sizes the meter knows.
    meter->ChunkRead(static_cast<std::size_t>(source_->FileBytesRead() - before));
  }
}

std::optional<std::uint64_t> FindUnit(const std::string& name, std::uint64_t from,
                                      std::string_view unit) {
  const FileDescriptor file(OpenInputFile(name, name));
  std::array<char, 65536> block;
  for (std::uint64_t offset = from;;) {
    const std::size_t size = Retried(name, [&] {
      return ::pread(file.get(), block.data(), block.size(), static_cast<off_t>(offset));
    });
    if (size < unit.size()) {
      return std::nullopt;
    }
    for (std::size_t at = 0; at + unit.size() <= size; at += unit.size()) {
      if (std::string_view(block.data() + at, unit.size()) == unit) {
        return offset + at;
      }
    }
    offset += size - size % unit.size();
  }
}

void FileBytes::Reserve(std::size_t capacity) {
  auto data = std::make_unique_for_overwrite<char[]>(capacity);
  // Large texts are read into huge pages where the system allows it: far fewer page faults.
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto begin =
      (reinterpret_cast<std::uintptr_t>(data.get()) + kHugePage - 1) & ~(kHugePage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data.get()) + capacity) & ~(kHugePage - 1);
  if (end > begin) {
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  }
  if (size_ > 0) {
    std::memcpy(data.get(), data_.get(), size_);
  }
  data_ = std::move(data);
  capacity_ = capacity;
}

FileBytes LoadFileBytes(const std::string& name) {
  const int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    ThrowFileError("Cannot open file", name, errno);
  }
  const FileDescriptor file(descriptor);
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    ThrowFileError("Cannot read file", name, errno);
  }
  FileBytes bytes;
  // One byte more than the size the file has now, so that its end shows without a second buffer;
  // a file that grows meanwhile, or whose size the system does not know, grows the buffer.
  const auto reserve = [&bytes, &name](std::size_t capacity) {
    try {
      bytes.Reserve(capacity);
    } catch (const std::bad_alloc&) {
      ThrowOutOfMemory(name);
    }
  };
  reserve(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1);
  while (true) {
    if (bytes.size_ == bytes.capacity_) {
      reserve(std::max<std::size_t>(bytes.capacity_ * 2, 65536));
    }
    const std::size_t count =
        ReadSome(file.get(), bytes.data_.get() + bytes.size_, bytes.capacity_ - bytes.size_, name);
    if (count == 0) {
      return bytes;
    }
    bytes.size_ += count;
  }
}

std::string ReadFileBytes(const std::string& name) {
  return std::string(LoadFileBytes(name).view());
}

}  // namespace termsift
