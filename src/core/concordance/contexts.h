#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/corpus/hits/hitsink.h"
#include "core/corpus/input/filebytes.h"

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

// Reads the text around hits back from their files, keeping the last file open between calls so
// that reading the hits of one file in turn costs a read each, no more. A compressed file is
// decoded again from its start, forward only, keeping the last stretch read, so that its hits
// in turn cost one decoding of the file.
//   ContextReader reader;
//   const ConcordanceLine line = reader.Read(file, layout, hit, settings);
class ContextReader {
 public:
  ContextReader() = default;
  ContextReader(const ContextReader&) = delete;
  ContextReader& operator=(const ContextReader&) = delete;
  ~ContextReader();

  // Throws Error("Cannot open file \"<name>\". <reason>") or Error("Cannot read file \"<name>\".
  // <reason>"). A file that changed since its hits were found gives what it now holds there.
  ConcordanceLine Read(const std::string& file, const TextLayout& layout, const WordHit& hit,
                       const ContextSettings& settings);

  // The bytes of `file` from `offset` up to `size` of them, fewer at its end.
  std::string ReadBytes(const std::string& file, std::uint64_t offset, std::size_t size);

 private:
  void Open(const std::string& file);
  std::string ReadDecoded(std::uint64_t offset, std::size_t size);

  std::string file_;
  int descriptor_ = -1;
  std::unique_ptr<FileChunks> decoded_;  // a compressed file's text, where it was last read
};

}  // namespace termsift
