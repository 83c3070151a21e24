#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "core/corpus/input/decoding.h"

namespace termsift {

// One occurrence of a word type in a file: where its bytes stand, as written, and its line.
struct WordHit {
  std::uint64_t offset = 0;  // of its first byte in the file
  std::uint32_t line = 0;    // from 1; CR LF, CR and LF each end a line
  std::uint32_t length = 0;  // of its bytes

  bool operator==(const WordHit&) const = default;
};
static_assert(sizeof(WordHit) == 16, "a hit takes 16 bytes, so millions of them fit");

// Receives the hits of a file in order; may throw to stop the search.
using OnHit = std::function<void(const WordHit&)>;

// Where the text of a file begins (after its byte-order mark) and how it is encoded, so that
// the text around a hit can be read back.
struct TextLayout {
  TextEncoding encoding = TextEncoding::kUtf8;
  std::uint64_t start = 0;
  // Just past the last byte read, counted as the hits' offsets are: in the text as the reader
  // took it, decoded from a compression or an encoding chosen for its list.
  std::uint64_t end = 0;
};

// How a text writes its code units: one byte each (UTF-8, Windows-1252) or two in either order.
enum class UnitLayout { kBytes, kLittleEndian16, kBigEndian16 };

// Counts the line ends (CR LF, CR, LF) of consecutive pieces of one text.
class LineEndCounter {
 public:
  explicit LineEndCounter(UnitLayout layout) : layout_(layout) {}

  // Adds the line ends of the `size` bytes (whole units) at `bytes`, which follow the last ones.
  void Add(const unsigned char* bytes, std::size_t size);
  std::uint64_t ends() const { return ends_; }
  UnitLayout layout() const { return layout_; }

 private:
  UnitLayout layout_;
  std::uint64_t ends_ = 0;
  bool lastCr_ = false;  // a CR ended the last piece, so an LF at the next one's start is its pair
};

// Takes the words of a file from the readers' own scanners, as a WordSink takes them to count,
// and keeps the occurrences of one word type with where they stand. Before it hands a word over
// the scanner says where its bytes are (Locate), so a hit is exactly a word the count counts.
//   HitSink sink(u"sea", true, UnitLayout::kBytes, 0, onHit);
//   sink.BeginChunk(data);  // each chunk the scanner reads, then
//   sink.EndChunk(size - keep);
class HitSink {
 public:
  // `wordType` as the table would hold it; `textStart` the offset of the text's first byte (after
  // a byte-order mark).
  HitSink(std::u16string_view wordType, bool lowerCase, UnitLayout layout, std::uint64_t textStart,
          OnHit onHit);

  // Starts again with a text that begins at `textStart`.
  void Restart(std::uint64_t textStart);

  // The chunk the scanner reads next, which starts where the last one's consumed bytes ended.
  void BeginChunk(const unsigned char* data) { chunk_ = data; }
  // The first `consumed` bytes of the chunk are done with; the rest come again in the next one.
  void EndChunk(std::size_t consumed);

  // The bytes of the word that comes next.
  void Locate(const unsigned char* source, std::size_t length) {
    source_ = source;
    sourceLength_ = length;
  }

  // The WordSink's ways of taking a word, with the same meaning.
  void AddAscii(const unsigned char* word, std::size_t length, const unsigned char* /*textEnd*/) {
    if (ascii_ && length == wordType_.size() && SameAscii(word)) {
      Hit();
    }
  }
  void AddAsciiKey(std::uint64_t low, std::uint64_t high);
  void AddUtf8(const unsigned char* word, std::size_t length, const unsigned char* /*textEnd*/) {
    if (length == utf8_.size() && std::memcmp(word, utf8_.data(), length) == 0) {
      Hit();
    }
  }
  char16_t* Space(std::size_t length);
  void Commit(const char16_t* word, std::size_t length) {
    if (std::u16string_view(word, length) == wordType_) {
      Hit();
    }
  }
  void Finish() {}

  // A word given whole, as the line-word reader forms it.
  void Add(std::u16string_view word) {
    if (word == wordType_) {
      Hit();
    }
  }

 private:
  bool SameAscii(const unsigned char* word) const;
  void Hit();

  std::u16string wordType_;
  std::string utf8_;                    // the word type's UTF-8
  bool ascii_ = true;                   // whether the word type is ASCII
  std::array<std::uint64_t, 2> key_{};  // its bytes zero-padded, when they are at most 16
  bool keyed_ = false;
  bool lowerCase_;
  LineEndCounter lines_;
  std::uint64_t chunkOffset_;  // of chunk_'s first byte in the file
  std::size_t counted_ = 0;    // bytes of the chunk whose line ends are counted
  const unsigned char* chunk_ = nullptr;
  const unsigned char* source_ = nullptr;
  std::size_t sourceLength_ = 0;
  std::u16string space_;
  OnHit onHit_;
};

// Tells a sink that keeps positions where the bytes of the next word are; other sinks ignore it.
template <typename Sink>
[[gnu::always_inline]] inline void LocateWord(Sink& sink, const unsigned char* source,
                                              std::size_t length) {
  if constexpr (requires { sink.Locate(source, length); }) {
    sink.Locate(source, length);
  }
}

}  // namespace termsift
