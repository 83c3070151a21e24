/*
 * Turns the position of a hit back into text: Read works out a byte range around the hit,
 * ReadBytes fetches it, and DecodeBytes turns its three parts into UTF-16, which Read then trims.
 * Open picks the source: a plain file is read by descriptor at whatever offset is asked for, other
 * files through a byte source that goes forward or starts over. Both ways share one window of
 * recent bytes, which Open clears when the file changes. Window offsets count bytes of the text,
 * so for a decoded source they are not positions in the file on disk.
 */
#include "core/concordance/contexts.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "core/common/error.h"
#include "core/common/inputfile.h"
#include "core/corpus/input/bytesource.h"
#include "core/corpus/input/decoding.h"
#include "core/corpus/input/filebytes.h"
#include "core/corpus/input/listencoding.h"

namespace termsift {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// How much of a compressed file's text stays in front when reading on, so that the context
// before the next hit is still there.
constexpr std::size_t kKeptBehind = std::size_t{1} << 20;

// How much is read at once where reads go forward through a text.
constexpr std::size_t kPiece = std::size_t{1} << 20;

std::string Reason() {
  return std::strerror(errno);
}

// How many bytes each side of a hit to read for `width` code units in `encoding`.
std::size_t BytesFor(std::size_t width, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kWindows1252:
      return width;
    case TextEncoding::kUtf8:
      // The spare three cover a sequence cut at the window's edge: for width 50, 153 bytes less at
      // most 3 cut ones still hold 50 units.
      return 3 * width + 3;  // a BMP unit takes at most three bytes
    default:
      return 2 * width;
  }
}

void DecodeUtf8Leniently(std::string_view bytes, std::u16string& out) {
  // A sequence cut at the start by the window is left out.
  std::size_t start = 0;
  // A sequence has at most three continuation bytes, so a fourth in a row is no remnant of a cut
  // and becomes U+FFFD below.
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
    // Just one byte is given up per fault, so decoding resumes right behind it: "a", 0xFF, "b"
    // gives a, U+FFFD, b.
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
      // An odd last byte is left out. The bytes 41 00 give U+0041 in little-endian order and
      // U+4100 in big-endian.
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

ContextReader::ContextReader(std::string encoding, ReadPattern pattern)
    : encoding_(std::move(encoding)), pattern_(pattern) {}

ContextReader::~ContextReader() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
  }
}

void ContextReader::Open(const std::string& file) {
  // The name alone is not enough: after an open that threw, file_ is already set but there is no
  // source, so the next call must try again.
  if ((descriptor_ >= 0 || decoded_) && file == file_) {
    return;
  }
  if (descriptor_ >= 0) {
    ::close(descriptor_);
    // Reset before anything below can throw, or the destructor would close the same number twice.
    descriptor_ = -1;
  }
  decoded_.reset();
  window_.clear();
  windowStart_ = 0;
  windowAtEnd_ = false;
  file_ = file;
  const ListEncodingScope encoded(encoding_);
  if (!IsPlainFile(file)) {
    decoded_ = OpenByteSource(file);
    return;
  }
  descriptor_ = OpenInputFile(file, file);
}

std::string ContextReader::FromWindow(std::uint64_t offset, std::size_t size) const {
  // Covers an offset past the end of the text, where substr would throw. Callers make sure that
  // offset is not before windowStart_, as the subtraction below would wrap.
  if (offset >= windowStart_ + window_.size()) {
    return {};
  }
  return window_.substr(static_cast<std::size_t>(offset - windowStart_), size);
}

std::string ContextReader::ReadDecoded(std::uint64_t offset, std::size_t size) {
  // Bytes already dropped can be had again only by decoding from the start.
  if (windowStart_ > offset) {
    decoded_->Rewind();
    window_.clear();
    windowStart_ = 0;
    windowAtEnd_ = false;
  }
  while (!windowAtEnd_ && windowStart_ + window_.size() < offset + size) {
    // What lies well before the wanted bytes is not asked for again.
    const std::uint64_t keepFrom = offset > kKeptBehind ? offset - kKeptBehind : 0;
    // With offset at 5 MiB and a window of the first 1 MiB, keepFrom is 4 MiB, so the whole window
    // goes and windowStart_ becomes 1 MiB, still the position of the next byte read.
    if (keepFrom > windowStart_) {
      const auto drop = static_cast<std::size_t>(
          std::min<std::uint64_t>(keepFrom - windowStart_, window_.size()));
      window_.erase(0, drop);
      windowStart_ += drop;
    }
    const std::size_t before = window_.size();
    window_.resize(before + kPiece);
    const std::size_t read = decoded_->Read(window_.data() + before, kPiece);
    window_.resize(before + read);
    // A short piece is not taken for the end; only a read of nothing is.
    windowAtEnd_ = read == 0;
  }
  return FromWindow(offset, size);
}

std::string ContextReader::ReadAt(std::uint64_t offset, std::size_t size) const {
  std::string bytes(size, '\0');
  std::size_t got = 0;
  // pread may return less than asked, so it is repeated until the range is full or the file ends.
  while (got < size) {
    const ssize_t read =
        ::pread(descriptor_, bytes.data() + got, size - got, static_cast<off_t>(offset + got));
    if (read < 0 && (errno == EINTR || (errno == EAGAIN && MadeBlocking(descriptor_)))) {
      continue;
    }
    if (read < 0) {
      throw Error("Cannot read file \"" + file_ + "\". " + Reason());
    }
    if (read == 0) {
      break;
    }
    got += static_cast<std::size_t>(read);
  }
  bytes.resize(got);
  return bytes;
}

std::string ContextReader::ReadPlain(std::uint64_t offset, std::size_t size) {
  // At the end of the text a range reaching past the window counts as inside, since reading again
  // would bring nothing more.
  const bool inWindow =
      offset >= windowStart_ && (offset + size <= windowStart_ + window_.size() || windowAtEnd_);
  if (pattern_ == ReadPattern::kForward && !inWindow) {
    window_ = ReadAt(offset, std::max(size, kPiece));
    windowStart_ = offset;
    // ReadAt comes back short only at the end of the file.
    windowAtEnd_ = window_.size() < std::max(size, kPiece);
  }
  if (pattern_ == ReadPattern::kForward) {
    return FromWindow(offset, size);
  }
  return ReadAt(offset, size);
}

std::string ContextReader::ReadBytes(const std::string& file, std::uint64_t offset,
                                     std::size_t size) {
  Open(file);
  return decoded_ ? ReadDecoded(offset, size) : ReadPlain(offset, size);
}

ConcordanceLine ContextReader::Read(const std::string& file, const TextLayout& layout,
                                    const WordHit& hit, const ContextSettings& settings) {
  const std::size_t side = BytesFor(settings.width, layout.encoding);
  // Stops at the start of the text: with layout.start 3, a hit at 10 and side 153, the read begins
  // at 3.
  const std::uint64_t leftStart =
      hit.offset - std::min<std::uint64_t>(hit.offset - layout.start, side);
  const std::string bytes = ReadBytes(
      file, leftStart, static_cast<std::size_t>(hit.offset - leftStart) + hit.length + side);
  const auto leftSize = static_cast<std::size_t>(hit.offset - leftStart);
  const std::string_view all(bytes);
  ConcordanceLine line;
  line.left = DecodeBytes(all.substr(0, leftSize), layout.encoding);
  // A file that has shrunk may give fewer bytes than leftSize, and substr throws for a start past
  // the end.
  line.node = DecodeBytes(all.substr(std::min(leftSize, all.size()), hit.length), layout.encoding);
  std::string_view after = all.substr(std::min(all.size(), leftSize + hit.length));
  // The text ends at its first zero unit.
  const std::size_t unitSize = layout.encoding == TextEncoding::kUtf16LittleEndian ||
                                       layout.encoding == TextEncoding::kUtf16BigEndian
                                   ? 2
                                   : 1;
  // Stepping by whole units keeps the zero half of a UTF-16 letter such as 41 00 from ending the
  // text.
  for (std::size_t i = 0; i + unitSize <= after.size(); i += unitSize) {
    if (after[i] == '\0' && (unitSize == 1 || after[i + 1] == '\0')) {
      after = after.substr(0, i);
      break;
    }
  }
  line.right = DecodeBytes(after, layout.encoding);
  // The left side loses its front and the right side its tail, so the units nearest the hit stay.
  if (line.left.size() > settings.width) {
    line.left.erase(0, line.left.size() - settings.width);
  }
  if (line.right.size() > settings.width) {
    line.right.resize(settings.width);
  }
  if (settings.stopAtLineEnds) {
    // The reverse search finds the line end nearest the hit: "ab\ncd" loses three units and leaves
    // "cd". Without a line end the distance is 0 and nothing is erased.
    const auto lastEnd = std::find_if(line.left.rbegin(), line.left.rend(), IsLineEnd);
    line.left.erase(0, static_cast<std::size_t>(line.left.rend() - lastEnd));
    line.right.erase(std::find_if(line.right.begin(), line.right.end(), IsLineEnd),
                     line.right.end());
  }
  return line;
}

}  // namespace termsift
