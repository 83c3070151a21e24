/*
 * Decodes zstd data step by step. Start readies one context, kept for the decoder's life, and
 * Decode moves it on by one pair of buffers, reporting how much of each was used.
 */
#include <zstd.h>
#include <zstd_errors.h>

#include "core/corpus/input/compressedsource.h"
#include "core/corpus/input/filebytes.h"

namespace termsift {

namespace {

// zstd; each frame is a stream of its own.
class ZstdDecoder : public Decoder {
 public:
  ZstdDecoder() = default;
  ZstdDecoder(const ZstdDecoder&) = delete;
  ZstdDecoder& operator=(const ZstdDecoder&) = delete;
  ~ZstdDecoder() override { ZSTD_freeDCtx(context_); }

  void Start(const std::string& file) override {
    if (context_ == nullptr) {
      context_ = ZSTD_createDCtx();
    }
    // Resetting the session drops a half-read frame but keeps the context and its buffers for
    // reuse.
    if (context_ == nullptr || ZSTD_isError(ZSTD_DCtx_reset(context_, ZSTD_reset_session_only))) {
      ThrowOutOfMemory(file);
    }
  }

  Step Decode(std::string_view in, char* out, std::size_t outSize, bool /*lastInput*/,
              const std::string& file) override {
    ZSTD_inBuffer input{in.data(), in.size(), 0};
    ZSTD_outBuffer output{out, outSize, 0};
    const std::size_t result = ZSTD_decompressStream(context_, &output, &input);
    if (ZSTD_isError(result)) {
      if (ZSTD_getErrorCode(result) == ZSTD_error_memory_allocation) {
        ThrowOutOfMemory(file);
      }
      ThrowCorrupt(file);
    }
    // A result of 0 means that the frame is fully decoded and written out. Input after it stays
    // unread: if a frame ends at byte 60 of 100, input.pos is 60 and the rest is the caller's to
    // pass again.
    return {input.pos, output.pos, result == 0};
  }

 private:
  ZSTD_DCtx* context_ = nullptr;
};

}  // namespace

std::unique_ptr<Decoder> NewZstdDecoder() {
  return std::make_unique<ZstdDecoder>();
}

}  // namespace termsift
