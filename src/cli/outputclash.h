#pragma once

#include <string>
#include <utility>
#include <vector>

namespace termsift::cli {

// An output of a command: the option that names it and the name.
using NamedOutput = std::pair<std::string, std::string>;

// Throws UsageError when an output would overwrite another output or an input of the same
// command: the same file by device and inode, or, for a name that does not exist yet, the same
// absolute path. An input counts as the file that counting it reads: its name, or its name with
// ".txt" added where counting looks for that one. Standard output ("-"), devices and pipes may
// be named more than once.
void RefuseClashingOutputs(const std::vector<NamedOutput>& outputs,
                           const std::vector<std::string>& inputs);

}  // namespace termsift::cli
