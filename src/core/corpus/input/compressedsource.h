#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/corpus/input/bytesource.h"

namespace termsift {

enum class Compression { kGzip, kXz, kZstd, kBzip2 };

// The compression a file's first bytes announce; nullopt for any other file.
std::optional<Compression> CompressionOf(std::string_view firstBytes);

// One stream format's decoder, fed the compressed bytes piece by piece.
class Decoder {
 public:
  struct Step {
    std::size_t read = 0;     // compressed bytes taken
    std::size_t written = 0;  // decoded bytes given
    bool streamEnd = false;   // a whole stream has ended; another may follow
  };
  virtual ~Decoder() = default;
  // Readies the decoder for a new stream. Throws Error naming `file` when memory is short.
  virtual void Start(const std::string& file) = 0;
  // Decodes what it can of `in` into `out`; `lastInput` says that no byte follows `in`. Throws
  // Error naming `file` when the data is corrupt.
  virtual Step Decode(std::string_view in, char* out, std::size_t outSize, bool lastInput,
                      const std::string& file) = 0;
};

std::unique_ptr<Decoder> NewGzipDecoder();
std::unique_ptr<Decoder> NewXzDecoder();
std::unique_ptr<Decoder> NewZstdDecoder();
std::unique_ptr<Decoder> NewBzip2Decoder();

// Error("Cannot read file \"<file>\". The compressed data is corrupt.")
[[noreturn]] void ThrowCorrupt(const std::string& file);

// The decoded bytes of the compressed file open at `descriptor` (which it takes over), streamed:
// memory stays that of the decoder and one buffer, whatever the file's size. Streams that follow
// one another (concatenated members) are read as one text. A file that ends inside a stream is
// an error naming it.
std::unique_ptr<ByteSource> NewDecompressingSource(int descriptor, const std::string& name,
                                                   Compression compression);

}  // namespace termsift
