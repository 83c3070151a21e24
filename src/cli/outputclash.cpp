#include "cli/outputclash.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <variant>

#include "cli/cliarguments.h"
#include "core/common/textfile.h"
#include "core/common/visiblename.h"
#include "core/corpus/input/filelist.h"

namespace termsift::cli {

namespace {

namespace fs = std::filesystem;

// What makes two outputs the same file: the identity of an existing regular file, or the
// absolute path of a name that does not exist yet.
using OutputIdentity = std::variant<FileIdentity, std::string>;

// The identity of output `name`; nothing for standard output, devices, pipes and directories,
// which may be named more than once.
std::optional<OutputIdentity> IdentityOf(const std::string& name) {
  if (name.empty() || name == kStandardOutputName) return std::nullopt;
  struct stat status {};
  if (::stat(name.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
  }
  std::error_code error;
  const fs::path absolute = fs::absolute(name, error);
  if (error) return std::nullopt;
  return absolute.lexically_normal().string();
}

// The identity of the existing regular file that reading `input` reads, found as counting finds
// it; nothing when it reads none.
std::optional<FileIdentity> ReadIdentityOf(const std::string& input) {
  const std::string read = NameToLookFor(input);
  if (read.empty() || read == kStandardOutputName) return std::nullopt;
  const FileFacts facts = FactsOf(read);
  if (!facts.found) return std::nullopt;
  return facts.Identity();
}

bool IsExistingFile(const std::optional<OutputIdentity>& identity) {
  return identity && std::holds_alternative<FileIdentity>(*identity);
}

}  // namespace

void RefuseClashingOutputs(const std::vector<NamedOutput>& outputs,
                           const std::vector<std::string>& inputs) {
  std::vector<std::optional<OutputIdentity>> written;
  for (const auto& [option, name] : outputs) {
    const std::optional<OutputIdentity> identity = IdentityOf(name);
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
      if (written[i] == OutputIdentity(*identity)) {
        throw UsageError(outputs[i].first + " names '" + VisibleName(outputs[i].second) +
                         "', which is also an input");
      }
    }
  }
}

}  // namespace termsift::cli
