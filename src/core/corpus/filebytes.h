#pragma once

#include <string>

namespace termsift {

// All bytes of the file `name` (UTF-8). Throws Error("Cannot open file \"<name>\". <reason>") or
// Error("Cannot read file \"<name>\". <reason>").
std::string ReadFileBytes(const std::string& name);

}  // namespace termsift
