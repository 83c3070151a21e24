#include "cli/outputclash.h"

#include <sys/stat.h>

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

std::optional<FileIdentity> IdentityOf(const std::string& name) {
  if (name.empty() || name == kStandardOutputName) return std::nullopt;
  struct stat status {};
  if (::stat(name.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino, {}};
  }
  std::error_code error;
  const fs::path absolute = fs::absolute(name, error);
  if (error) return std::nullopt;
  return FileIdentity{0, 0, absolute.lexically_normal().string()};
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
  for (const std::string& input : inputs) {
    struct stat status {};
    const std::string read = ::stat(input.c_str(), &status) == 0 ? input : input + ".txt";
    const std::optional<FileIdentity> identity = IdentityOf(read);
    if (!identity || !identity->path.empty()) continue;  // only an existing file is read
    for (std::size_t i = 0; i < written.size(); ++i) {
      if (written[i] == identity) {
        throw UsageError(outputs[i].first + " names '" + VisibleName(outputs[i].second) +
                         "', which is also an input");
      }
    }
  }
}

}  // namespace termsift::cli
