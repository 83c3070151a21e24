#include "cli/outputclash.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "cli/cliarguments.h"
#include "core/common/textfile.h"
#include "core/common/visiblename.h"

namespace termsift::cli {

namespace {

namespace fs = std::filesystem;

// What makes two names the same file: device and inode of a regular file, or the absolute path
// of a name that does not exist yet. Nothing for anything else (devices, pipes, directories).
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::string path;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of what `status` describes: a regular file's, or nothing.
std::optional<FileIdentity> IdentityOfStatus(const struct stat& status) {
  if (!S_ISREG(status.st_mode)) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino, {}};
}

std::optional<FileIdentity> IdentityOf(const std::string& name) {
  if (name.empty() || name == kStandardOutputName) return std::nullopt;
  struct stat status {};
  if (::stat(name.c_str(), &status) == 0) return IdentityOfStatus(status);
  std::error_code error;
  const fs::path absolute = fs::absolute(name, error);
  if (error) return std::nullopt;
  return FileIdentity{0, 0, absolute.lexically_normal().string()};
}

// The identity of the existing regular file that reading `input` reads (the name, else the name
// with ".txt"), looked at once; nothing when it reads none.
std::optional<FileIdentity> ReadIdentityOf(const std::string& input) {
  struct stat status {};
  std::string read = input;
  bool found = ::stat(read.c_str(), &status) == 0;
  if (!found) {
    read += ".txt";
    found = ::stat(read.c_str(), &status) == 0;
  }
  if (!found || read.empty() || read == kStandardOutputName) return std::nullopt;
  return IdentityOfStatus(status);
}

bool IsExistingFile(const std::optional<FileIdentity>& identity) {
  return identity && identity->path.empty();
}

}  // namespace

void RefuseClashingOutputs(const std::vector<NamedOutput>& outputs,
                           const std::vector<std::string>& inputs) {
  std::vector<std::optional<FileIdentity>> written;
  for (const auto& [option, name] : outputs) {
    const std::optional<FileIdentity> identity = IdentityOf(name);
    for (std::size_t i = 0; identity && i < written.size(); ++i) {
      if (written[i] == identity) {
        throw UsageError(outputs[i].first + " and " + option + " name the same file '" +
                         VisibleName(name) + "'");
      }
    }
    written.push_back(identity);
  }
  // Only an existing file is read, so only an output that exists already can be an input.
  if (std::none_of(written.begin(), written.end(), IsExistingFile)) return;
  for (const std::string& input : inputs) {
    const std::optional<FileIdentity> identity = ReadIdentityOf(input);
    if (!identity) continue;
    for (std::size_t i = 0; i < written.size(); ++i) {
      if (written[i] == identity) {
        throw UsageError(outputs[i].first + " names '" + VisibleName(outputs[i].second) +
                         "', which is also an input");
      }
    }
  }
}

}  // namespace termsift::cli
