/*
 * Wraps a byte source so that its reader gets UTF-8. Read fills an input buffer from the wrapped
 * source and converts it through a UTF-16 pivot into the caller's buffer. The input pointers, the
 * pivot pointers and both converters hold the position between calls, so Rewind must reset them
 * all together.
 */
#include "core/corpus/input/transcodingsource.h"

#include <unicode/ucnv.h>

#include <array>
#include <cstddef>

#include "core/common/error.h"

namespace termsift {

namespace {

struct ConverterClose {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterClose>;

// The handle is owned at once, so it is closed also when the check below throws.
Converter OpenConverter(const std::string& encoding) {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(encoding.c_str(), &status));
  if (!converter || U_FAILURE(status)) {
    throw Error("Unknown encoding \"" + encoding + "\".");
  }
  return converter;
}

class TranscodingSource : public ByteSource {
 public:
  TranscodingSource(std::unique_ptr<ByteSource> source, const std::string& encoding,
                    const std::string& name)
      : source_(std::move(source)),
        from_(OpenConverter(encoding)),
        to_(OpenConverter("UTF-8")),
        name_(name) {}

  // Loops until there is output or the input has ended, since a piece may yield nothing, for
  // example when it holds only the first byte of a two-byte character; returning 0 then would look
  // like the end.
  std::size_t Read(char* buffer, std::size_t size) override {
    while (true) {
      // Refills only when all input is converted, as a refill overwrites the buffer that next_ and
      // end_ point into. A read of 0 bytes leaves the two equal, which marks the end.
      if (next_ == end_ && !inputEnded_) {
        end_ = input_.data() + source_->Read(input_.data(), input_.size());
        next_ = input_.data();
        inputEnded_ = next_ == end_;
      }
      char* target = buffer;
      UErrorCode status = U_ZERO_ERROR;
      // Through a UTF-16 pivot whose state, like both converters', carries over to the next call.
      ucnv_convertEx(to_.get(), from_.get(), &target, buffer + size, &next_, end_, pivot_.data(),
                     &pivotSource_, &pivotTarget_, pivot_.data() + pivot_.size(), false,
                     inputEnded_, &status);
      const auto written = static_cast<std::size_t>(target - buffer);
      // An overflow only means that the caller's buffer is full: what is left waits in the input,
      // the pivot and the converters for the next call. ICU counts it as a failure, so it must be
      // tested before U_FAILURE.
      if (status == U_BUFFER_OVERFLOW_ERROR || (U_SUCCESS(status) && written > 0)) {
        return written;
      }
      if (U_FAILURE(status)) {
        throw Error("Cannot read file \"" + name_ + "\". " + u_errorName(status));
      }
      // Reached only after a call that flushed the converters and wrote nothing, so a sequence cut
      // off at the end of the file has been dealt with.
      if (inputEnded_) {
        return 0;
      }
    }
  }

  void Rewind() override {
    source_->Rewind();
    ucnv_reset(from_.get());
    ucnv_reset(to_.get());
    pivotSource_ = pivotTarget_ = pivot_.data();
    next_ = end_ = input_.data();
    inputEnded_ = false;
  }

  bool Plain() const override { return false; }
  std::uint64_t FileBytesRead() const override { return source_->FileBytesRead(); }

 private:
  std::unique_ptr<ByteSource> source_;
  Converter from_;
  Converter to_;
  // A reference, so the caller's string must outlive this source.
  const std::string& name_;
  std::array<char, 65536> input_{};
  const char* next_ = input_.data();  // the input not yet converted: next_ to end_
  const char* end_ = input_.data();
  bool inputEnded_ = false;
  std::array<UChar, 16384> pivot_{};
  UChar* pivotSource_ = pivot_.data();
  UChar* pivotTarget_ = pivot_.data();
};

}  // namespace

std::unique_ptr<ByteSource> NewTranscodingSource(std::unique_ptr<ByteSource> source,
                                                 const std::string& encoding,
                                                 const std::string& name) {
  return std::make_unique<TranscodingSource>(std::move(source), encoding, name);
}

}  // namespace termsift
