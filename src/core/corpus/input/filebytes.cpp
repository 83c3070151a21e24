#include "core/corpus/input/filebytes.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "core/common/error.h"
#include "core/corpus/input/chunkmeter.h"

namespace termsift {

namespace {

// One buffer per thread, kept from file to file: no fresh pages to fault in and zero per file.
struct ChunkBuffer {
  std::unique_ptr<char[]> data;
  std::size_t capacity = 0;
};

thread_local ChunkBuffer chunkBuffer;

std::atomic<std::size_t> chunkSize{std::size_t{256} << 10};

// A word of kMaxWordLength code units takes at most three bytes a unit (UTF-8), and a sequence
// cut short at the chunk's end three more: anything kept beyond this is a word too long.
constexpr std::size_t kMaxKeep = 4 * kMaxWordLength;

}  // namespace

void ThrowWordTooLong(const std::string& name) {
  throw Error("Cannot read file \"" + name + "\". It holds a word or line longer than " +
              std::to_string(kMaxWordLength) + " characters.");
}

namespace detail {
void SetChunkSize(std::size_t size) {
  chunkSize.store(size, std::memory_order_relaxed);
}
}  // namespace detail

FileChunks::FileChunks(const std::string& name)
    : FileChunks(name, 0, std::numeric_limits<std::uint64_t>::max()) {}

FileChunks::FileChunks(const std::string& name, std::uint64_t begin, std::uint64_t end)
    : name_(name),
      source_(begin == 0 ? OpenByteSource(name) : OpenPlainByteSource(name, begin)),
      left_(end - begin),
      offset_(begin) {
  wholeFile_ = begin == 0;
  Fill();
}

FileChunks::~FileChunks() = default;

void FileChunks::Next(std::size_t keep) {
  if (keep > kMaxKeep) {
    ThrowWordTooLong(name_);
  }
  std::memmove(data_, data_ + size_ - keep, keep);
  offset_ += size_ - keep;
  wholeFile_ = wholeFile_ && keep == size_;
  size_ = keep;
  Fill();
}

void FileChunks::Rewind() {
  if (wholeFile_ && atEnd_) {
    return;
  }
  source_->Rewind();
  size_ = 0;
  offset_ = 0;
  atEnd_ = false;
  wholeFile_ = true;
  left_ = std::numeric_limits<std::uint64_t>::max();
  Fill();
}

void FileChunks::Fill() {
  ChunkBuffer& buffer = chunkBuffer;
  const std::size_t needed = size_ + chunkSize.load(std::memory_order_relaxed);
  if (buffer.capacity < needed) {
    auto data = std::make_unique_for_overwrite<char[]>(needed);
    if (size_ > 0) {
      std::memcpy(data.get(), data_, size_);
    }
    buffer.data = std::move(data);
    buffer.capacity = needed;
  }
  data_ = buffer.data.get();
  const std::uint64_t before = source_->FileBytesRead();
  while (size_ < needed) {
    const std::size_t count =
        left_ == 0 ? 0
                   : source_->Read(data_ + size_, std::min<std::uint64_t>(needed - size_, left_));
    if (count == 0) {
      atEnd_ = true;
      break;
    }
    size_ += count;
    left_ -= count;
  }
  detail::RunChunkHook();
  if (ChunkMeter* const meter = CurrentChunkMeter()) {
    // A compressed file's progress is that of its own bytes, whose sizes the meter knows.
    meter->ChunkRead(static_cast<std::size_t>(source_->FileBytesRead() - before));
  }
}

std::optional<std::uint64_t> FindUnit(const std::string& name, std::uint64_t from,
                                      std::string_view unit) {
  const FileDescriptor file(OpenInputFile(name, name));
  std::array<char, 65536> block;
  for (std::uint64_t offset = from;;) {
    const std::size_t size = ReadSomeAt(file.get(), block.data(), block.size(), offset, name);
    if (size < unit.size()) {
      return std::nullopt;
    }
    for (std::size_t at = 0; at + unit.size() <= size; at += unit.size()) {
      if (std::string_view(block.data() + at, unit.size()) == unit) {
        return offset + at;
      }
    }
    offset += size - size % unit.size();
  }
}

}  // namespace termsift
