#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace termsift::fuzz {

// Ends the run with a report when a property does not hold; libFuzzer keeps the input.
inline void Check(bool holds, const char* property) {
  if (!holds) {
    std::fprintf(stderr, "property failed: %s\n", property);
    std::abort();
  }
}

// A directory of this process under /tmp for the files an input is written to.
inline const std::filesystem::path& WorkDirectory() {
  static const std::filesystem::path directory = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "termsift-fuzz-XXXXXX");
    return std::filesystem::path(::mkdtemp(pattern.data()));
  }();
  return directory;
}

inline std::filesystem::path WriteInput(std::string_view name, std::string_view bytes) {
  const std::filesystem::path path = WorkDirectory() / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace termsift::fuzz
