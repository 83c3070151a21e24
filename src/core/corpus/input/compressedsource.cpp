/*
 * Recognises a compression by a file's first bytes and streams the decoded bytes through the
 * matching Decoder. Read refills one input buffer from the descriptor, starts the decoder whenever
 * no stream is open, and loops until the caller's buffer is full or the file ends between two
 * streams. The buffer position and the open-stream flag last from one Read to the next, so a
 * stream may span many calls.
 */
#include "core/corpus/input/compressedsource.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/common/error.h"
#include "core/corpus/input/filebytes.h"

namespace termsift {

namespace {

constexpr std::size_t kInputSize = std::size_t{64} << 10;

[[noreturn]] void ThrowTruncated(const std::string& file) {
  throw Error("Cannot read file \"" + file + "\". The compressed data ends too early.");
}

// Owns the descriptor and closes it when destroyed, but holds the name by reference, so the
// caller's string must outlive it.
class DecompressingSource : public ByteSource {
 public:
  DecompressingSource(int descriptor, const std::string& name, std::unique_ptr<Decoder> decoder)
      : descriptor_(descriptor),
        name_(name),
        decoder_(std::move(decoder)),
        input_(std::make_unique_for_overwrite<char[]>(kInputSize)) {}
  DecompressingSource(const DecompressingSource&) = delete;
  DecompressingSource& operator=(const DecompressingSource&) = delete;
  ~DecompressingSource() override { ::close(descriptor_); }

  std::size_t Read(char* buffer, std::size_t size) override {
    std::size_t produced = 0;
    while (produced < size) {
      // Refills only when every buffered byte is taken; a read of 0 bytes marks the end, and the
      // descriptor is then left alone until Rewind.
      if (inputAt_ == inputSize_ && !inputEnded_) {
        inputSize_ = ReadSome(descriptor_, input_.get(), kInputSize, name_);
        read_ += inputSize_;
        inputAt_ = 0;
        inputEnded_ = inputSize_ == 0;
      }
      // While a stream is still open, the decoder is called even with empty input, so that it can
      // hand out bytes it still holds.
      const bool lastInput = inputEnded_ && inputAt_ == inputSize_;
      if (!inStream_) {
        if (lastInput) {
          break;  // the last stream ended with the file
        }
        decoder_->Start(name_);
        inStream_ = true;
      }
      const Decoder::Step step =
          decoder_->Decode(std::string_view(input_.get() + inputAt_, inputSize_ - inputAt_),
                           buffer + produced, size - produced, lastInput, name_);
      inputAt_ += step.read;
      produced += step.written;
      if (step.streamEnd) {
        // Bytes behind the stream's end stay in the buffer: if it took 100 of 300, the next round
        // starts the decoder anew at byte 100.
        inStream_ = false;
      } else if (step.read == 0 && step.written == 0) {
        // No progress although nothing more can come means the file ended inside a stream.
        if (lastInput) {
          ThrowTruncated(name_);
        }
        if (inputAt_ < inputSize_) {
          ThrowCorrupt(name_);  // input left and room for output, yet no progress
        }
      }
    }
    return produced;
  }

  void Rewind() override {
    if (::lseek(descriptor_, 0, SEEK_SET) != 0) {
      ThrowFileError("Cannot read file", name_, errno);
    }
    // Equal positions mean an empty buffer, so the next Read fetches from the file's start, and
    // the cleared stream flag makes it call Start. The count in read_ goes on, as FileBytesRead
    // does not undo rewinds.
    inputAt_ = inputSize_ = 0;
    inputEnded_ = false;
    inStream_ = false;
  }

  bool Plain() const override { return false; }
  std::uint64_t FileBytesRead() const override { return read_; }

 private:
  std::uint64_t read_ = 0;
  int descriptor_;
  const std::string& name_;
  std::unique_ptr<Decoder> decoder_;
  std::unique_ptr<char[]> input_;
  std::size_t inputAt_ = 0;
  std::size_t inputSize_ = 0;
  bool inputEnded_ = false;
  bool inStream_ = false;
};

}  // namespace

void ThrowCorrupt(const std::string& file) {
  throw Error("Cannot read file \"" + file + "\". The compressed data is corrupt.");
}

std::optional<Compression> CompressionOf(std::string_view firstBytes) {
  if (firstBytes.starts_with("\x1F\x8B\x08")) {
    return Compression::kGzip;
  }
  // The length is given because the mark ends in a zero byte, which a view of the bare literal
  // would leave out. The literal is split because the 7 would otherwise be read as part of the hex
  // escape.
  if (firstBytes.starts_with(std::string_view("\xFD"
                                              "7zXZ\0",
                                              6))) {
    return Compression::kXz;
  }
  if (firstBytes.starts_with("\x28\xB5\x2F\xFD")) {
    return Compression::kZstd;
  }
  // "BZh", the block size 1 to 9, then the magic of a first block or of the end of the stream:
  // a text that merely begins with "BZh9" is not taken for one.
  if (firstBytes.size() >= 10 && firstBytes.starts_with("BZh") && firstBytes[3] >= '1' &&
      firstBytes[3] <= '9' &&
      (firstBytes.substr(4, 6) == "\x31\x41\x59\x26\x53\x59" ||
       firstBytes.substr(4, 6) == "\x17\x72\x45\x38\x50\x90")) {
    return Compression::kBzip2;
  }
  return std::nullopt;
}

std::unique_ptr<ByteSource> NewDecompressingSource(int descriptor, const std::string& name,
                                                   Compression compression) {
  std::unique_ptr<Decoder> decoder;
  switch (compression) {
    case Compression::kGzip:
      decoder = NewGzipDecoder();
      break;
    case Compression::kXz:
      decoder = NewXzDecoder();
      break;
    case Compression::kZstd:
      decoder = NewZstdDecoder();
      break;
    case Compression::kBzip2:
      decoder = NewBzip2Decoder();
      break;
  }
  return std::make_unique<DecompressingSource>(descriptor, name, std::move(decoder));
}

}  // namespace termsift
