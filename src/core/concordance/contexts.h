#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/corpus/hits/hitsink.h"
#include "core/corpus/input/bytesource.h"
#include "core/corpus/input/encodingname.h"

namespace termsift {

// One line of a concordance: the text before the hit, the hit as written, the text after it.
struct ConcordanceLine {
  std::u16string left;
  std::u16string node;
  std::u16string right;
};

// How much text a line shows around its hit.
struct ContextSettings {
  std::size_t width = 50;       // code units on each side
  bool stopAtLineEnds = false;  // cut the context at the nearest line ends
};

// Text in `encoding` decoded without failing: bytes that do not decode become U+FFFD, and a
// sequence cut short at either end is left out.
std::u16string DecodeBytes(std::string_view bytes, TextEncoding encoding);

// How a ContextReader expects its reads to come.
enum class ReadPattern {
  kAnywhere,  // each read at its own place: a plain file is read for that read alone
  kForward,   // mostly forward through each file: a plain file is read in large pieces, each
              // serving every read within it
};

// Reads the text around hits back from their files, in the encoding of their list (the one the
// hits were found in), keeping the last file open between calls so that reading the hits of one
// file in turn costs a read each, no more. A compressed file or one in an encoding chosen for
// its list is decoded again from its start, forward only, keeping the last stretch read, so that
// its hits in turn cost one decoding of the file.
//   ContextReader reader("windows-1251");
//   const ConcordanceLine line = reader.Read(file, layout, hit, settings);
class ContextReader {
 public:
  explicit ContextReader(std::string encoding = std::string(kAutoEncoding),
                         ReadPattern pattern = ReadPattern::kAnywhere);
  ContextReader(const ContextReader&) = delete;
  ContextReader& operator=(const ContextReader&) = delete;
  ~ContextReader();

  // Throws Error("Cannot open file \"<name>\". <reason>") or Error("Cannot read file \"<name>\".
  // <reason>"). A file that changed since its hits were found gives what it now holds there.
  ConcordanceLine Read(const std::string& file, const TextLayout& layout, const WordHit& hit,
                       const ContextSettings& settings);

  // The bytes of `file` (its text as the list's reader took it) from `offset` up to `size` of
  // them, fewer at its end.
  std::string ReadBytes(const std::string& file, std::uint64_t offset, std::size_t size);

 private:
  void Open(const std::string& file);
  // The plain file's bytes at `offset`, read now.
  std::string ReadAt(std::uint64_t offset, std::size_t size) const;
  std::string ReadPlain(std::uint64_t offset, std::size_t size);
  std::string ReadDecoded(std::uint64_t offset, std::size_t size);
  std::string FromWindow(std::uint64_t offset, std::size_t size) const;

  std::string encoding_;
  ReadPattern pattern_;
  std::string file_;
  int descriptor_ = -1;
  std::unique_ptr<ByteSource> decoded_;  // a text that is not the file's own bytes
  // The stretch of the text read last: of a decoded text, or read ahead of a plain file.
  std::string window_;
  std::uint64_t windowStart_ = 0;
  bool windowAtEnd_ = false;  // the window reaches the end of the text
};

}  // namespace termsift
