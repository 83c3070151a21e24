/*
 * Writes a text file so that an existing target keeps its old content until the new content is
 * complete. The constructor follows symbolic links to the real target, tries to lock an existing
 * one against other runs and opens a temporary file in the same directory; rows are buffered into
 * it, and Commit syncs it and renames it over the target. Open descriptors, devices and pipes
 * cannot be replaced that way and are written in place. Destroying the writer without Commit drops
 * the temporary file.
 */
#include "core/common/textfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <optional>
#include <random>
#include <system_error>

#include "core/common/error.h"
#include "core/common/rowtext.h"
#include "core/common/temporaryfiles.h"
#include "core/common/utf.h"

namespace termsift {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBufferSize = 1 << 16;
constexpr int kMaxLinkHops = 40;

std::atomic<bool> unnamedAllowed{true};

[[noreturn]] void ThrowCannot(const char* verb, const fs::path& target, int error) {
  throw FileError(std::string("Cannot ") + verb + " file \"" + target.string() + "\". " +
                      std::generic_category().message(error),
                  target.string(), error);
}

// Names under which Linux hands out an open descriptor: writing there means that descriptor.
std::optional<int> NamedDescriptor(const std::string& path) {
  if (path == kStandardOutputName || path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (path.starts_with(prefix) && path.size() > prefix.size()) {
      int descriptor = -1;
      const char* end = path.data() + path.size();
      const auto [stop, error] = std::from_chars(path.data() + prefix.size(), end, descriptor);
      // The whole rest must be a number: "/dev/fd/3" gives 3, while "/dev/fd/3x" gives nothing and
      // is treated as an ordinary path.
      if (error == std::errc() && stop == end) return descriptor;
    }
  }
  return std::nullopt;
}

// Eight letters and digits; with ".ts" in front the name is short enough for any directory.
std::string TemporaryName() {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string name = ".ts";
  for (int k = 0; k < 8; ++k) name += kLetters[pick(generator)];
  return name;
}

}  // namespace

namespace detail {
void AllowUnnamedTemporaryFiles(bool allowed) {
  unnamedAllowed.store(allowed, std::memory_order_relaxed);
}
}  // namespace detail

TextFileWriter::TextFileWriter(fs::path target, bool holdName, TextStyle style)
    : target_(std::move(target)), lineEnd_(style == TextStyle::kWindows ? kLineEnd : "\n") {
  TreatFileSizeLimitAsWriteError();
  try {
    // Follow the chain of symbolic links to the file that is really written.
    fs::path path = target_;
    for (int hop = 0;; ++hop) {
      // Tested before lstat: /dev/stdout is itself a symbolic link, and following it to a
      // redirected regular file would replace that file instead of writing to the open descriptor.
      if (const std::optional<int> descriptor = NamedDescriptor(path.string())) {
        // A copy numbered 3 or higher: closing the writer then leaves the original descriptor
        // open, and the copy cannot take a standard stream's number.
        const int copy = ::fcntl(*descriptor, F_DUPFD_CLOEXEC, 3);
        if (copy < 0) ThrowCannot("create", target_, errno);
        OpenInPlace(copy);
        break;
      }
      struct stat status {};
      if (::lstat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) ThrowCannot("create", target_, errno);
        OpenTemporary(path, nullptr, holdName);
        break;
      }
      if (S_ISREG(status.st_mode)) {
        OpenTemporary(path, &status, holdName);
        break;
      }
      if (S_ISDIR(status.st_mode)) ThrowCannot("create", target_, EISDIR);
      if (!S_ISLNK(status.st_mode)) {
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0) ThrowCannot("create", target_, errno);
        OpenInPlace(descriptor);
        break;
      }
      // Forty links are followed; a forty-first, as in a loop of links, fails with ELOOP.
      if (hop == kMaxLinkHops) ThrowCannot("create", target_, ELOOP);
      std::error_code error;
      const fs::path link = fs::read_symlink(path, error);
      if (error) ThrowCannot("create", target_, error.value());
      // A relative link counts from the directory that holds it: a link /a/b to c/d leads to
      // /a/c/d.
      path = link.is_absolute() ? link : path.parent_path() / link;
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so what was opened so
    // far is released here.
    Release();
    throw;
  }
  std::setvbuf(file_, nullptr, _IOFBF, kBufferSize);
  if (style == TextStyle::kWindows) {
    std::fwrite(kUtf8ByteOrderMark.data(), 1, kUtf8ByteOrderMark.size(), file_);
  }
}

void TextFileWriter::OpenInPlace(int descriptor) {
  file_ = ::fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    const int error = errno;
    ::close(descriptor);
    ThrowCannot("create", target_, error);
  }
}

void TextFileWriter::OpenTemporary(const fs::path& file, const struct stat* existing,
                                   bool holdName) {
  finalName_ = file.filename().string();
  if (finalName_.empty()) ThrowCannot("create", target_, EISDIR);
  const fs::path parent = file.parent_path();
  // Later steps name files relative to this descriptor, so they reach the same directory even if
  // it is renamed meanwhile. O_PATH needs no read permission on it.
  directory_ = ::open(parent.empty() ? "." : parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (directory_ < 0) ThrowCannot("create", target_, errno);
  if (existing != nullptr) {
    // As cp does for a user: a file without write permission is not replaced (root may).
    if (::faccessat(directory_, finalName_.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES) {
      ThrowCannot("create", target_, EACCES);
    }
    HoldExisting();
  } else if (holdName && !HoldNew()) {
    HoldExisting();  // made meanwhile by someone else
  }
  // A file without a name vanishes by itself when the process ends, so it is tried first; a named
  // one is the fallback.
  int descriptor = CreateUnnamed();
  if (descriptor < 0) descriptor = CreateNamed();
  if (existing != nullptr) {
    // The owner first: a change of owner clears the set-user-ID and set-group-ID bits.
    if (::fchown(descriptor, existing->st_uid, existing->st_gid) != 0) {
      [[maybe_unused]] const int ignored =
          ::fchown(descriptor, static_cast<uid_t>(-1), existing->st_gid);
    }
    ::fchmod(descriptor, existing->st_mode & 07777);
  }
  file_ = ::fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    const int error = errno;
    ::close(descriptor);
    ThrowCannot("create", target_, error);
  }
}

// Tries to lock the file about to be replaced and keeps the lock through held_ until Release. Only
// a lock held elsewhere is an error; if the file cannot be opened or locked for another reason,
// writing goes on without a lock.
void TextFileWriter::HoldExisting() {
  const int descriptor =
      ::openat(directory_, finalName_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return;  // a file the user may not read cannot be locked; it is replaced
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(descriptor);
    if (error == EWOULDBLOCK) {
      throw Error("Cannot create file \"" + target_.string() + "\". Another run is writing it.");
    }
    return;
  }
  held_ = descriptor;
}

// Creates the target as an empty placeholder, so that a second run finds the name taken. O_EXCL
// makes this fail if the name exists, and false then tells the caller to lock that file instead;
// other errors throw.
bool TextFileWriter::HoldNew() {
  heldRegistration_ = RegisterTemporaryFile(directory_, finalName_.c_str());
  const int descriptor = ::openat(directory_, finalName_.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    const int error = errno;
    UnregisterTemporaryFile(heldRegistration_);
    heldRegistration_ = -1;
    if (error == EEXIST) return false;
    ThrowCannot("create", target_, error);
  }
  held_ = descriptor;
  heldIsOurs_ = true;
  ::flock(descriptor, LOCK_EX | LOCK_NB);
  return true;
}

int TextFileWriter::CreateUnnamed() {
  // Linking a file without a name into place goes through /proc.
  if (!unnamedAllowed.load(std::memory_order_relaxed) || ::access("/proc/self/fd", X_OK) != 0) {
    return -1;
  }
  // Mode 0666: the umask and default ACLs shape a new file's permissions as for any other.
  const int descriptor = ::openat(directory_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (descriptor >= 0) {
    unnamed_ = true;
    return descriptor;
  }
  // These errors can mean that the file system or kernel offers no unnamed files, so -1 sends
  // OpenTemporary to CreateNamed. Others, such as a missing permission, would stop a named file
  // too.
  if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == ENOENT) return -1;
  ThrowCannot("create", target_, errno);
}

int TextFileWriter::CreateNamed() {
  int descriptor = -1;
  for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
    temporaryName_ = TemporaryName();
    // Registered before it exists, so that no signal can come between creation and cover.
    registration_ = RegisterTemporaryFile(directory_, temporaryName_.c_str());
    descriptor =
        ::openat(directory_, temporaryName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) {
      const int error = errno;
      UnregisterTemporaryFile(registration_);
      registration_ = -1;
      if (error != EEXIST) {
        // Cleared so that Release does not unlink a name this writer did not create.
        temporaryName_.clear();
        ThrowCannot("create", target_, error);
      }
    }
  }
  if (descriptor < 0) {
    temporaryName_.clear();
    ThrowCannot("create", target_, EEXIST);
  }
  return descriptor;
}

// Undoes whatever has been set up, from a half-finished constructor to a completed Commit, after
// which only descriptors are left to close. The directory is closed last, because the unlinks and
// the registered slots use its descriptor.
void TextFileWriter::Release() noexcept {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temporaryName_.empty()) ::unlinkat(directory_, temporaryName_.c_str(), 0);
  UnregisterTemporaryFile(registration_);
  if (heldIsOurs_) {
    // The empty file made to hold the name goes, unless someone has put another in its place.
    struct stat held {};
    struct stat named {};
    if (::fstat(held_, &held) == 0 && ::fstatat(directory_, finalName_.c_str(), &named, 0) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      ::unlinkat(directory_, finalName_.c_str(), 0);
    }
  }
  UnregisterTemporaryFile(heldRegistration_);
  if (held_ >= 0) ::close(held_);
  if (committed_ >= 0) ::close(committed_);
  if (directory_ >= 0) ::close(directory_);
}

TextFileWriter::~TextFileWriter() {
  Release();
}

void TextFileWriter::ThrowWriteError(int error) const {
  // A failed stream call may leave errno at 0, whose message would read as success.
  ThrowCannot("write", target_, error != 0 ? error : EIO);
}

void TextFileWriter::AddLine(std::string_view utf8Line) {
  AddRows(utf8Line);
  AddRows(lineEnd_);
}

void TextFileWriter::AddRows(std::string_view utf8Rows) {
  // The unlocked call skips the stream's own lock, so two threads must not use one writer at once.
  if (::fwrite_unlocked(utf8Rows.data(), 1, utf8Rows.size(), file_) != utf8Rows.size()) {
    ThrowWriteError(errno);
  }
}

void TextFileWriter::Flush() {
  if (std::fflush(file_) != 0) ThrowWriteError(errno);
}

void FinishStandardOutput(std::ostream& out) {
  out.flush();
  if (!out) {
    const int error = errno != 0 ? errno : EIO;
    throw Error("Cannot write to standard output. " + std::generic_category().message(error));
  }
}

// Completes the output; it can be called once, and no rows may follow, since file_ is null
// afterwards. A temporary file is flushed and synced before the rename, so that a crash does not
// leave the target's name on content that never reached the disk. Output written in place is only
// flushed and closed.
void TextFileWriter::Commit() {
  std::FILE* file = file_;
  file_ = nullptr;
  const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  int error = flushed ? 0 : (errno != 0 ? errno : EIO);
  if (flushed && !WritesInPlace() && ::fsync(::fileno(file)) != 0) error = errno;
  // fclose closes the stream's descriptor. The copy keeps the file open, which an unnamed file
  // needs to survive until it is linked.
  const int descriptor =
      error == 0 && !WritesInPlace() ? ::fcntl(::fileno(file), F_DUPFD_CLOEXEC, 3) : -1;
  if (error == 0 && !WritesInPlace() && descriptor < 0) error = errno;
  if (std::fclose(file) != 0 && error == 0) error = errno;
  if (error != 0) {
    if (descriptor >= 0) ::close(descriptor);
    ThrowWriteError(error);
  }
  if (WritesInPlace()) return;
  // Stays open until Release, and with it the lock on the new file.
  committed_ = descriptor;
  // Locked before it takes the name, so that the name is never free for another writer.
  ::flock(committed_, LOCK_EX | LOCK_NB);
  if (unnamed_) LinkUnnamed();
  // From here on the name holds the new file: the empty one that held it is no longer ours.
  UnregisterTemporaryFile(heldRegistration_);
  heldRegistration_ = -1;
  heldIsOurs_ = false;
  if (::renameat(directory_, temporaryName_.c_str(), directory_, finalName_.c_str()) != 0) {
    ThrowCannot("create", target_, errno);
  }
  temporaryName_.clear();
  UnregisterTemporaryFile(registration_);
  registration_ = -1;
}

// Gives the unnamed file a temporary name, because linkat cannot replace an existing target and
// renameat needs a name to start from. AT_SYMLINK_FOLLOW links the open file behind the /proc
// entry, not the entry itself. A name already taken leads to another try, up to 100.
void TextFileWriter::LinkUnnamed() {
  const std::string self = "/proc/self/fd/" + std::to_string(committed_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporaryName_ = TemporaryName();
    registration_ = RegisterTemporaryFile(directory_, temporaryName_.c_str());
    if (::linkat(AT_FDCWD, self.c_str(), directory_, temporaryName_.c_str(), AT_SYMLINK_FOLLOW) ==
        0) {
      return;
    }
    const int error = errno;
    UnregisterTemporaryFile(registration_);
    registration_ = -1;
    temporaryName_.clear();
    if (error != EEXIST) ThrowCannot("create", target_, error);
  }
  ThrowCannot("create", target_, EEXIST);
}

}  // namespace termsift
