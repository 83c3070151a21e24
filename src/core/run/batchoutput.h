#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace termsift {

// Writes the lines of a batch run to `path`, replacing the file only once all bytes are out.
void WriteBatchOutput(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace termsift
