/*
 * Decodes bzip2 data with libbz2, one library call for each Decode. Start drops the state of an
 * earlier stream and sets up a new one, and it has to be called again after a step that reports
 * streamEnd.
 */
#include <bzlib.h>

#include <algorithm>
#include <limits>

#include "core/corpus/input/compressedsource.h"
#include "core/corpus/input/filebytes.h"

namespace termsift {

namespace {

// bzip2 through libbz2; streams that follow one another (pbzip2, cat) are read in turn.
class Bzip2Decoder : public Decoder {
 public:
  Bzip2Decoder() = default;
  Bzip2Decoder(const Bzip2Decoder&) = delete;
  Bzip2Decoder& operator=(const Bzip2Decoder&) = delete;
  ~Bzip2Decoder() override { End(); }

  void Start(const std::string& file) override {
    // Must come before the struct is cleared, or the memory libbz2 holds through it would leak.
    End();
    stream_ = bz_stream{};
    if (BZ2_bzDecompressInit(&stream_, 0, 0) != BZ_OK) {
      ThrowOutOfMemory(file);
    }
    started_ = true;
  }

  Step Decode(std::string_view in, char* out, std::size_t outSize, bool /*lastInput*/,
              const std::string& file) override {
    constexpr std::size_t kMost = std::numeric_limits<unsigned int>::max();
    stream_.next_in = const_cast<char*>(in.data());
    // libbz2 counts in unsigned int, so a larger buffer is offered only in part; the returned step
    // tells the caller how much was used.
    stream_.avail_in = static_cast<unsigned int>(std::min(in.size(), kMost));
    stream_.next_out = out;
    stream_.avail_out = static_cast<unsigned int>(std::min(outSize, kMost));
    const unsigned int inBefore = stream_.avail_in;
    const unsigned int outBefore = stream_.avail_out;
    const int status = BZ2_bzDecompress(&stream_);
    if (status == BZ_MEM_ERROR) {
      ThrowOutOfMemory(file);
    }
    if (status != BZ_OK && status != BZ_STREAM_END) {
      ThrowCorrupt(file);
    }
    return {inBefore - stream_.avail_in, outBefore - stream_.avail_out, status == BZ_STREAM_END};
  }

 private:
  // The flag lets this run before any Start and twice in a row without freeing anything twice.
  void End() {
    if (started_) BZ2_bzDecompressEnd(&stream_);
    started_ = false;
  }

  bz_stream stream_{};
  bool started_ = false;
};

}  // namespace

std::unique_ptr<Decoder> NewBzip2Decoder() {
  return std::make_unique<Bzip2Decoder>();
}

}  // namespace termsift
