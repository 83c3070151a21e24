#include "core/concordance/contexts.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/common/error.h"
#include "core/corpus/input/bytesource.h"
#include "core/corpus/input/decoding.h"
#include "core/corpus/input/filebytes.h"

namespace termsift {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// How much of a compressed file's text stays in front when reading on, so that the context
// before the next hit is still there.
constexpr std::size_t kKeptBehind = std::size_t{1} << 20;

std::string Reason() {
  return std::strerror(errno);
}

// How many bytes each side of a hit to read for `width` code units in `encoding`.
std::size_t BytesFor(std::size_t width, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kWindows1252:
      return width;
    case TextEncoding::kUtf8:
      return 3 * width + 3;  // a BMP unit takes at most three bytes
    default:
      return 2 * width;
  }
}

void DecodeUtf8Leniently(std::string_view bytes, std::u16string& out) {
  // A sequence cut at the start by the window is left out.
  std::size_t start = 0;
  while (start < bytes.size() && start < 3 &&
         (static_cast<unsigned char>(bytes[start]) & 0xC0) == 0x80) {
    ++start;
  }
  bytes.remove_prefix(start);
  while (!bytes.empty()) {
    const Utf8Prefix prefix = StrictUtf8Prefix(bytes);
    std::u16string part;
    DecodeUtf8(bytes.substr(0, prefix.length), part);
    out += part;
    bytes.remove_prefix(prefix.length);
    if (!prefix.invalid) {
      return;  // what is left is a sequence cut at the end
    }
    out += kReplacement;
    bytes.remove_prefix(1);
  }
}

bool IsLineEnd(char16_t unit) {
  return unit == u'\r' || unit == u'\n';
}

}  // namespace

std::u16string DecodeBytes(std::string_view bytes, TextEncoding encoding) {
  std::u16string text;
  switch (encoding) {
    case TextEncoding::kUtf8:
      DecodeUtf8Leniently(bytes, text);
      break;
    case TextEncoding::kWindows1252:
      for (const char byte : bytes) {
        text += Windows1252Unit(static_cast<unsigned char>(byte));
      }
      break;
    case TextEncoding::kUtf16LittleEndian:
    case TextEncoding::kUtf16BigEndian: {
      const bool big = encoding == TextEncoding::kUtf16BigEndian;
      for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text += static_cast<char16_t>(big ? (first << 8) | second : first | (second << 8));
      }
      break;
    }
  }
  return text;
}

ContextReader::~ContextReader() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
  }
}

void ContextReader::Open(const std::string& file) {
  if ((descriptor_ >= 0 || decoded_) && file == file_) {
    return;
  }
  if (descriptor_ >= 0) {
    ::close(descriptor_);
    descriptor_ = -1;
  }
  decoded_.reset();
  file_ = file;
  if (!IsPlainFile(file)) {
    decoded_ = std::make_unique<FileChunks>(file);
    return;
  }
  descriptor_ = OpenInputFile(file, file);
}

std::string ContextReader::ReadDecoded(std::uint64_t offset, std::size_t size) {
  if (decoded_->offset() > offset) {
    decoded_->Rewind();
  }
  std::string bytes;
  while (true) {
    const std::string_view chunk = decoded_->bytes();
    const std::uint64_t from = offset + bytes.size();
    const std::uint64_t chunkEnd = decoded_->offset() + chunk.size();
    if (from < chunkEnd) {
      const auto at = static_cast<std::size_t>(from - decoded_->offset());
      bytes += chunk.substr(at, size - bytes.size());
    }
    if (bytes.size() == size || decoded_->atEnd()) {
      return bytes;
    }
    decoded_->Next(std::min(chunk.size(), kKeptBehind));
  }
}

std::string ContextReader::ReadBytes(const std::string& file, std::uint64_t offset,
                                     std::size_t size) {
  Open(file);
  if (decoded_) {
    return ReadDecoded(offset, size);
  }
  std::string bytes(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    const ssize_t read =
        ::pread(descriptor_, bytes.data() + got, size - got, static_cast<off_t>(offset + got));
    if (read < 0 && errno == EINTR) {
      continue;
    }
    if (read < 0) {
      throw Error("Cannot read file \"" + file + "\". " + Reason());
    }
    if (read == 0) {
      break;
    }
    got += static_cast<std::size_t>(read);
  }
  bytes.resize(got);
  return bytes;
}

ConcordanceLine ContextReader::Read(const std::string& file, const TextLayout& layout,
                                    const WordHit& hit, const ContextSettings& settings) {
  const std::size_t side = BytesFor(settings.width, layout.encoding);
  const std::uint64_t leftStart =
      hit.offset - std::min<std::uint64_t>(hit.offset - layout.start, side);
  const std::string bytes = ReadBytes(
      file, leftStart, static_cast<std::size_t>(hit.offset - leftStart) + hit.length + side);
  const auto leftSize = static_cast<std::size_t>(hit.offset - leftStart);
  const std::string_view all(bytes);
  ConcordanceLine line;
  line.left = DecodeBytes(all.substr(0, leftSize), layout.encoding);
  line.node = DecodeBytes(all.substr(std::min(leftSize, all.size()), hit.length), layout.encoding);
  std::string_view after = all.substr(std::min(all.size(), leftSize + hit.length));
  // The text ends at its first zero unit.
  const std::size_t unitSize = layout.encoding == TextEncoding::kUtf16LittleEndian ||
                                       layout.encoding == TextEncoding::kUtf16BigEndian
                                   ? 2
                                   : 1;
  for (std::size_t i = 0; i + unitSize <= after.size(); i += unitSize) {
    if (after[i] == '\0' && (unitSize == 1 || after[i + 1] == '\0')) {
      after = after.substr(0, i);
      break;
    }
  }
  line.right = DecodeBytes(after, layout.encoding);
  if (line.left.size() > settings.width) {
    line.left.erase(0, line.left.size() - settings.width);
  }
  if (line.right.size() > settings.width) {
    line.right.resize(settings.width);
  }
  if (settings.stopAtLineEnds) {
    const auto lastEnd = std::find_if(line.left.rbegin(), line.left.rend(), IsLineEnd);
    line.left.erase(0, static_cast<std::size_t>(line.left.rend() - lastEnd));
    line.right.erase(std::find_if(line.right.begin(), line.right.end(), IsLineEnd),
                     line.right.end());
  }
  return line;
}

}  // namespace termsift
