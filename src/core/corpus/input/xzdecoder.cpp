/*
 * Decodes xz data step by step through liblzma. Start must come before Decode for each file; the
 * stream then carries the decoder's state from one Decode call to the next.
 */
#include <lzma.h>

#include <cstdint>

#include "core/corpus/input/compressedsource.h"
#include "core/corpus/input/filebytes.h"

namespace termsift {

namespace {

// xz through liblzma, which reads concatenated streams (and their padding) as one.
class XzDecoder : public Decoder {
 public:
  XzDecoder() = default;
  XzDecoder(const XzDecoder&) = delete;
  XzDecoder& operator=(const XzDecoder&) = delete;
  ~XzDecoder() override { lzma_end(&stream_); }

  void Start(const std::string& file) override {
    // Frees the decoder of the file before; on a stream only initialised this does nothing.
    lzma_end(&stream_);
    stream_ = LZMA_STREAM_INIT;
    // UINT64_MAX sets no memory limit.
    if (lzma_stream_decoder(&stream_, UINT64_MAX, LZMA_CONCATENATED) != LZMA_OK) {
      ThrowOutOfMemory(file);
    }
  }

  Step Decode(std::string_view in, char* out, std::size_t outSize, bool lastInput,
              const std::string& file) override {
    stream_.next_in = reinterpret_cast<const std::uint8_t*>(in.data());
    stream_.avail_in = in.size();
    stream_.next_out = reinterpret_cast<std::uint8_t*>(out);
    stream_.avail_out = outSize;
    // With LZMA_CONCATENATED the end is reported only under LZMA_FINISH, since another stream
    // could follow until the input is known to be over.
    const lzma_ret status = lzma_code(&stream_, lastInput ? LZMA_FINISH : LZMA_RUN);
    if (status == LZMA_MEM_ERROR || status == LZMA_MEMLIMIT_ERROR) {
      ThrowOutOfMemory(file);
    }
    // LZMA_BUF_ERROR means only that no progress was possible with the buffers given, so it is
    // left to the caller, who sees it in the step's counts.
    if (status != LZMA_OK && status != LZMA_STREAM_END && status != LZMA_BUF_ERROR) {
      ThrowCorrupt(file);
    }
    return {in.size() - stream_.avail_in, outSize - stream_.avail_out, status == LZMA_STREAM_END};
  }

 private:
  lzma_stream stream_ = LZMA_STREAM_INIT;
};

}  // namespace

std::unique_ptr<Decoder> NewXzDecoder() {
  return std::make_unique<XzDecoder>();
}

}  // namespace termsift
