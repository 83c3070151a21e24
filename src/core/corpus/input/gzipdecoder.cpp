/*
 * Unpacks gzip data piece by piece with zlib. Start readies the stream and must come before the
 * first Decode and again before each further member. Decode moves what the two buffers allow and
 * reports bytes taken, bytes written and whether the member ended. The zlib state carries over
 * between calls, so input must follow on without gaps.
 */
#include <zlib.h>

#include <limits>

#include "core/corpus/input/compressedsource.h"
#include "core/corpus/input/filebytes.h"

namespace termsift {

namespace {

// gzip through zlib; each member of a multi-member file is a stream of its own.
class GzipDecoder : public Decoder {
 public:
  GzipDecoder() = default;
  GzipDecoder(const GzipDecoder&) = delete;
  GzipDecoder& operator=(const GzipDecoder&) = delete;
  ~GzipDecoder() override {
    if (started_) inflateEnd(&stream_);
  }

  void Start(const std::string& file) override {
    // 15 is the largest window and 16 more makes zlib expect a gzip header; a reset reuses the
    // memory already allocated.
    const int status = started_ ? inflateReset(&stream_) : inflateInit2(&stream_, 15 + 16);
    if (status != Z_OK) {
      ThrowOutOfMemory(file);
    }
    started_ = true;
  }

  Step Decode(std::string_view in, char* out, std::size_t outSize, bool /*lastInput*/,
              const std::string& file) override {
    constexpr std::size_t kMost = std::numeric_limits<uInt>::max();
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream_.avail_in = static_cast<uInt>(std::min(in.size(), kMost));
    stream_.next_out = reinterpret_cast<Bytef*>(out);
    stream_.avail_out = static_cast<uInt>(std::min(outSize, kMost));
    const uInt inBefore = stream_.avail_in;
    const uInt outBefore = stream_.avail_out;
    const int status = inflate(&stream_, Z_NO_FLUSH);
    if (status == Z_MEM_ERROR) {
      ThrowOutOfMemory(file);
    }
    // Z_BUF_ERROR only means no progress was possible with these buffers, so it is no sign of
    // corruption.
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
      ThrowCorrupt(file);
    }
    // With 100 bytes offered and 40 left over, 60 were taken.
    return {inBefore - stream_.avail_in, outBefore - stream_.avail_out, status == Z_STREAM_END};
  }

 private:
  z_stream stream_{};
  bool started_ = false;
};

}  // namespace

std::unique_ptr<Decoder> NewGzipDecoder() {
  return std::make_unique<GzipDecoder>();
}

}  // namespace termsift
