#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/utf.h"
#include "corpus/wordtable.h"

namespace termsift::testing {

// A fresh directory under /tmp, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "termsift-corpus-XXXXXX");
    path_ = ::mkdtemp(pattern.data());
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  std::string Path(std::string_view name) const { return (path_ / name).string(); }

  // Writes `bytes` exactly as given and returns the file's full name.
  std::string Write(std::string_view name, std::string_view bytes) const {
    const std::string full = Path(name);
    std::ofstream(full, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
    return full;
  }

 private:
  std::filesystem::path path_;
};

// The table's word types (as UTF-8) with their counts, in the order they entered the table.
inline std::vector<std::pair<std::string, std::uint32_t>> Contents(const WordTable& table) {
  std::vector<std::pair<std::string, std::uint32_t>> contents;
  for (const WordTable::Entry& entry : table) {
    contents.emplace_back(ToUtf8(entry.word), entry.cell.H);
  }
  return contents;
}

}  // namespace termsift::testing
