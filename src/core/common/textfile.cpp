#include "common/textfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

#include "common/error.h"

namespace termsift {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

std::string Reason(int error) {
  return std::generic_category().message(error);
}

[[noreturn]] void ThrowCannot(const char* verb, const std::filesystem::path& target, int error) {
  throw Error(std::string("Cannot ") + verb + " file \"" + target.string() + "\". " +
              Reason(error));
}

// Opens a new file with a unique hidden name beside the target. The mode 0666 lets the umask and
// default ACLs shape the permissions, as for any file the user creates.
int CreateBeside(const std::filesystem::path& target, std::filesystem::path& temporary) {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device entropy;
  std::mt19937 generator(entropy());
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "." + target.filename().string() + ".";
    for (int k = 0; k < 8; ++k) {
      name += kLetters[pick(generator)];
    }
    temporary = target.parent_path() / name;
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0 || errno != EEXIST) {
      return descriptor;
    }
  }
  return -1;
}

}  // namespace

TextFileWriter::TextFileWriter(std::filesystem::path target) : target_(std::move(target)) {
  const int descriptor = CreateBeside(target_, temporary_);
  if (descriptor < 0) {
    const int error = errno;
    temporary_.clear();
    ThrowCannot("create", target_, error);
  }
  file_ = ::fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    const int error = errno;
    ::close(descriptor);
    ::unlink(temporary_.c_str());
    temporary_.clear();
    ThrowCannot("create", target_, error);
  }
  std::setvbuf(file_, nullptr, _IOFBF, kBufferSize);
  std::fwrite(kByteOrderMark.data(), 1, kByteOrderMark.size(), file_);
}

TextFileWriter::~TextFileWriter() {
  if (file_ != nullptr) {
    std::fclose(file_);
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
  }
}

void TextFileWriter::AddLine(std::string_view utf8Line) {
  if (::fwrite_unlocked(utf8Line.data(), 1, utf8Line.size(), file_) != utf8Line.size() ||
      ::fwrite_unlocked(kLineEnd.data(), 1, kLineEnd.size(), file_) != kLineEnd.size()) {
    ThrowCannot("write", target_, errno);
  }
}

void TextFileWriter::Commit() {
  std::FILE* file = file_;
  file_ = nullptr;
  const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  int error = flushed ? 0 : (errno != 0 ? errno : EIO);
  if (flushed && ::fsync(::fileno(file)) != 0) {
    error = errno;
  }
  if (std::fclose(file) != 0 && error == 0) {
    error = errno;
  }
  if (error != 0) {
    ThrowCannot("write", target_, error);
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    ThrowCannot("create", target_, errno);
  }
  temporary_.clear();
}

}  // namespace termsift
