#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/inputfile.h"
#include "core/common/wordfield.h"
#include "core/corpus/input/bytesource.h"

namespace termsift {

// Throws Error("Cannot read file \"<name>\". It holds a word or line longer than 1048576
// characters.").
[[noreturn]] void ThrowWordTooLong(const std::string& name);

// Reads a file front to back through one buffer, reused from file to file on each thread, so
// that no file is ever held whole and a file that shrinks meanwhile is simply shorter. Only one
// may be open on a thread at a time.
//   FileChunks chunks(name);
//   while (true) {
//     const std::size_t keep = Scan(chunks.bytes(), chunks.atEnd());  // the unfinished end
//     if (chunks.atEnd()) break;
//     chunks.Next(keep);
//   }
class FileChunks {
 public:
  // Opens the file (its decoded bytes, when it is compressed) and reads the first chunk. Throws
  // Error("Cannot open file \"<name>\". <reason>") or Error("Cannot read file \"<name>\".
  // <reason>").
  explicit FileChunks(const std::string& name);
  // As above, for the bytes from offset `begin` up to offset `end` (or the end of the file) of a
  // plain file (IsPlainFile).
  FileChunks(const std::string& name, std::uint64_t begin, std::uint64_t end);
  FileChunks(const FileChunks&) = delete;
  FileChunks& operator=(const FileChunks&) = delete;
  ~FileChunks();

  // The bytes kept from the previous chunk followed by those read since.
  std::string_view bytes() const { return {data_, size_}; }
  // Whether bytes() reaches the end of the file.
  bool atEnd() const { return atEnd_; }
  // The offset in the file of the first byte of bytes().
  std::uint64_t offset() const { return offset_; }

  // Keeps the last `keep` bytes of bytes() in front and reads on after them. Throws
  // ThrowWordTooLong when `keep` is more than any word of kMaxWordLength code units can take.
  void Next(std::size_t keep);
  // Starts again at the beginning of the file, reading it to its end.
  void Rewind();

 private:
  void Fill();

  const std::string& name_;
  std::unique_ptr<ByteSource> source_;
  std::uint64_t left_ = std::numeric_limits<std::uint64_t>::max();  // bytes still to read
  std::uint64_t offset_ = 0;
  char* data_ = nullptr;
  std::size_t size_ = 0;
  bool atEnd_ = false;
  bool wholeFile_ = true;  // bytes() begins at the start of the file
};

namespace detail {
// The size of the chunks read (256 KiB unless changed); tests make it small.
void SetChunkSize(std::size_t size);
}  // namespace detail

// The offset of the first `unit` in the file at or after `from`, at an offset a whole number of
// units from `from`; nullopt when there is none. Throws as FileChunks does.
std::optional<std::uint64_t> FindUnit(const std::string& name, std::uint64_t from,
                                      std::string_view unit);

}  // namespace termsift
