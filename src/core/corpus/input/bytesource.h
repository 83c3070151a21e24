#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace termsift {

// Where the bytes of a listed file come from: the file itself, or what its compression holds.
// FileChunks pulls from one; nothing else of reading knows which it is.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `size` bytes into `buffer`; 0 only at the end. Throws Error naming the file.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  // Starts again at the first byte.
  virtual void Rewind() = 0;
  // Whether the bytes are the file's own, so that an offset in them is one in the file.
  virtual bool Plain() const = 0;
  // How many bytes of the file itself were read so far, rewinds not undone: what a compressed
  // file's progress is measured in.
  virtual std::uint64_t FileBytesRead() const = 0;
};

// The name that stands for standard input in a file list.
inline constexpr std::string_view kStandardInputName = "-";

// Lets kStandardInputName stand for standard input in the lists of this process (the command
// line); elsewhere it is a file name like any other.
void AcceptStandardInput();
bool IsStandardInput(std::string_view name);

// Opens the file `name` (standard input where it stands for it) and recognises a gzip, xz,
// zstd or bzip2 file by its first bytes; its text is decoded into UTF-8 when an encoding is set
// for its list (ListEncodingScope). Throws Error("Cannot open file \"<name>\". <reason>").
std::unique_ptr<ByteSource> OpenByteSource(const std::string& name);

// The file's own bytes from offset `begin` on; for a plain file only.
std::unique_ptr<ByteSource> OpenPlainByteSource(const std::string& name, std::uint64_t begin);

// Whether the file holds its text as it is (not compressed, not standard input, not in an
// encoding set for its list), so that it may be cut into pieces at offsets of its own.
bool IsPlainFile(const std::string& name);

}  // namespace termsift
