#include "core/corpus/input/bytesource.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "core/common/error.h"
#include "core/corpus/input/compressedsource.h"
#include "core/corpus/input/filebytes.h"
#include "core/corpus/input/listencoding.h"

namespace termsift {

namespace {

std::atomic<bool> standardInputAccepted{false};

// The file's own bytes, read straight from its descriptor.
class PlainSource : public ByteSource {
 public:
  PlainSource(int descriptor, const std::string& name) : descriptor_(descriptor), name_(name) {}
  PlainSource(const PlainSource&) = delete;
  PlainSource& operator=(const PlainSource&) = delete;
  ~PlainSource() override { ::close(descriptor_); }

  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t count = ReadSome(descriptor_, buffer, size, name_);
    read_ += count;
    return count;
  }
  void Rewind() override {
    if (::lseek(descriptor_, 0, SEEK_SET) != 0) {
      ThrowFileError("Cannot read file", name_, errno);
    }
  }
  bool Plain() const override { return true; }
  std::uint64_t FileBytesRead() const override { return read_; }

 private:
  int descriptor_;
  const std::string& name_;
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

// The first bytes of the file, enough to recognise a compression; fewer when it is shorter.
std::string FirstBytes(int descriptor, const std::string& name) {
  std::array<char, 16> head;
  std::size_t size = 0;
  while (size < head.size()) {
    const ssize_t count =
        ::pread(descriptor, head.data() + size, head.size() - size, static_cast<off_t>(size));
    if (count == 0) {
      break;
    }
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      ThrowFileError("Cannot read file", name, errno);
    }
    size += static_cast<std::size_t>(count);
  }
  return std::string(head.data(), size);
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
    if (const std::optional<Compression> compression =
            CompressionOf(FirstBytes(descriptor, name))) {
      return InListEncoding(NewDecompressingSource(descriptor, name, *compression), name);
    }
    return InListEncoding(std::make_unique<PlainSource>(descriptor, name), name);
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
      plain = !CompressionOf(FirstBytes(descriptor, name));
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
