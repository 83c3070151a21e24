#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace termsift::testing {

// A fresh directory under /tmp, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "termsift-test-XXXXXX");
    path_ = ::mkdtemp(pattern.data());
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }
  std::string Path(std::string_view name) const { return (path_ / name).string(); }

  // Writes `bytes` exactly as given and returns the file's full name.
  std::string Write(std::string_view name, std::string_view bytes) const {
    const std::string full = Path(name);
    std::ofstream(full, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
    return full;
  }

  // Writes running text of the given words, each repeated its count of times, ten words a line.
  std::string WriteWords(std::string_view name,
                         const std::vector<std::pair<std::string, int>>& counts) const {
    std::string text;
    for (const auto& [word, count] : counts) {
      for (int i = 0; i < count; ++i) text += word + (i % 10 == 9 ? "\n" : " ");
    }
    return Write(name, text);
  }

  std::string Read(std::string_view name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};

}  // namespace termsift::testing
