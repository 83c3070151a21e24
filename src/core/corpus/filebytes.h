#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace termsift {

// The bytes of a whole file, held once in a buffer that is never zero-filled first.
class FileBytes {
 public:
  std::string_view view() const { return {data_.get(), size_}; }

 private:
  friend FileBytes LoadFileBytes(const std::string& name);

  void Reserve(std::size_t capacity);

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// All bytes of the file `name` (UTF-8). Throws Error("Cannot open file \"<name>\". <reason>") or
// Error("Cannot read file \"<name>\". <reason>").
FileBytes LoadFileBytes(const std::string& name);

// As LoadFileBytes, as a string.
std::string ReadFileBytes(const std::string& name);

}  // namespace termsift
