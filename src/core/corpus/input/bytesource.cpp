#include "core/corpus/input/bytesource.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include "core/common/error.h"
#include "core/common/inputfile.h"
#include "core/corpus/input/compressedsource.h"
#include "core/corpus/input/filebytes.h"
#include "core/corpus/input/listencoding.h"

namespace termsift {

namespace {

std::atomic<bool> standardInputAccepted{false};

void SeekToStart(int descriptor, const std::string& name) {
  if (::lseek(descriptor, 0, SEEK_SET) != 0) {
    ThrowFileError("Cannot read file", name, errno);
  }
}

// The first bytes of a file, read before its kind is known: enough to recognise a compression
// and, for a plain file, its first chunk, so that the file is not read twice at its start.
struct FileHead {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  std::string_view View() const { return {bytes.get(), size}; }
};

// A compression is recognised by this many first bytes; a plain file's head is read in one call
// of at most kHeadBytes, which holds a short file whole.
constexpr std::size_t kSniffedBytes = 16;
constexpr std::size_t kHeadBytes = 16384;

// Reads up to `capacity` first bytes, at least kSniffedBytes unless the file is shorter.
FileHead ReadHead(int descriptor, const std::string& name, std::size_t capacity) {
  FileHead head{std::make_unique_for_overwrite<char[]>(capacity), 0};
  while (head.size < kSniffedBytes) {
    const std::size_t count =
        ReadSome(descriptor, head.bytes.get() + head.size, capacity - head.size, name);
    if (count == 0) {
      break;
    }
    head.size += count;
  }
  return head;
}

// The file's own bytes, read straight from its descriptor after the head read at its opening.
class PlainSource : public ByteSource {
 public:
  PlainSource(int descriptor, const std::string& name, FileHead head = {})
      : descriptor_(descriptor), name_(name), head_(std::move(head)) {}
  PlainSource(const PlainSource&) = delete;
  PlainSource& operator=(const PlainSource&) = delete;
  ~PlainSource() override { ::close(descriptor_); }

  std::size_t Read(char* buffer, std::size_t size) override {
    std::size_t count = 0;
    if (headRead_ < head_.size) {
      count = std::min(size, head_.size - headRead_);
      std::memcpy(buffer, head_.bytes.get() + headRead_, count);
      headRead_ += count;
    } else {
      count = ReadSome(descriptor_, buffer, size, name_);
    }
    read_ += count;
    return count;
  }
  void Rewind() override {
    head_ = {};
    headRead_ = 0;
    SeekToStart(descriptor_, name_);
  }
  bool Plain() const override { return true; }
  std::uint64_t FileBytesRead() const override { return read_; }

 private:
  int descriptor_;
  const std::string& name_;
  FileHead head_;
  std::size_t headRead_ = 0;
  std::uint64_t read_ = 0;
};

// Standard input can be read only once and not rewound, so it is copied whole into a temporary
// file (unlinked at once, so nothing is left behind) the first time it is opened; every opening
// reads that copy through a descriptor of its own.
int StandardInputCopy() {
  static std::once_flag once;
  static int copy = -1;
  static std::string failure;
  std::call_once(once, [] {
    const std::string name(kStandardInputName);
    const auto fail = [&name](int error) {
      failure = "Cannot read file \"" + name + "\". " + std::strerror(error);
    };
    std::string pattern = (std::filesystem::temp_directory_path() / "termsift-stdin-XXXXXX");
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) {
      fail(errno);
      return;
    }
    ::unlink(pattern.c_str());
    std::array<char, 65536> block;
    try {
      while (const std::size_t count = ReadSome(STDIN_FILENO, block.data(), block.size(), name)) {
        for (std::size_t written = 0; written < count;) {
          const ssize_t step = ::write(descriptor, block.data() + written, count - written);
          if (step < 0 && errno != EINTR) {
            fail(errno);
            ::close(descriptor);
            return;
          }
          written += step < 0 ? 0 : static_cast<std::size_t>(step);
        }
      }
    } catch (const Error& error) {
      failure = error.what();
      ::close(descriptor);
      return;
    }
    copy = descriptor;
  });
  if (copy < 0) {
    throw Error(failure);
  }
  return copy;
}

int OpenDescriptor(const std::string& name) {
  const std::string path =
      IsStandardInput(name) ? "/proc/self/fd/" + std::to_string(StandardInputCopy()) : name;
  return OpenInputFile(path, name);
}

}  // namespace

void AcceptStandardInput() {
  standardInputAccepted.store(true, std::memory_order_relaxed);
}

bool IsStandardInput(std::string_view name) {
  return name == kStandardInputName && standardInputAccepted.load(std::memory_order_relaxed);
}

std::unique_ptr<ByteSource> OpenByteSource(const std::string& name) {
  const int descriptor = OpenDescriptor(name);
  try {
    FileHead head = ReadHead(descriptor, name, kHeadBytes);
    if (const std::optional<Compression> compression = CompressionOf(head.View())) {
      SeekToStart(descriptor, name);
      return InListEncoding(NewDecompressingSource(descriptor, name, *compression), name);
    }
    return InListEncoding(std::make_unique<PlainSource>(descriptor, name, std::move(head)), name);
  } catch (...) {
    ::close(descriptor);
    throw;
  }
}

std::unique_ptr<ByteSource> OpenPlainByteSource(const std::string& name, std::uint64_t begin) {
  const int descriptor = OpenDescriptor(name);
  auto source = std::make_unique<PlainSource>(descriptor, name);
  if (begin != 0 && ::lseek(descriptor, static_cast<off_t>(begin), SEEK_SET) < 0) {
    ThrowFileError("Cannot read file", name, errno);
  }
  return source;
}

bool IsPlainFile(const std::string& name) {
  if (IsStandardInput(name) || ListEncodingChosen()) {
    return false;
  }
  bool plain = false;
  try {
    const int descriptor = OpenInputFile(name, name);
    try {
      plain = !CompressionOf(ReadHead(descriptor, name, kSniffedBytes).View());
    } catch (const Error&) {
      plain = false;
    }
    ::close(descriptor);
  } catch (const Error&) {
    plain = false;
  }
  return plain;
}

}  // namespace termsift
