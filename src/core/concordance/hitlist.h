#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/corpus/hits/hitsink.h"
#include "core/corpus/input/encodingname.h"
#include "core/corpus/input/filelist.h"
#include "core/corpus/input/readobserver.h"

namespace termsift {

// The hits of one word type in the files of a list, kept as positions only (16 bytes a hit, in
// blocks, so the list never holds a second copy while it grows); the text is read back on demand.
class HitList {
 public:
  struct File {
    std::string name;
    std::optional<TextLayout> layout;  // none when the reader took no text from the file
    std::uint64_t size = 0;            // in bytes
    std::size_t firstHit = 0;
  };

  // Starts the hits of the next file.
  void AddFile(std::string name, std::uint64_t size);
  // A hit in the last file added.
  void Add(const WordHit& hit) {
    if (size_ % kBlock == 0) {
      blocks_.push_back(std::make_unique_for_overwrite<WordHit[]>(kBlock));
    }
    blocks_.back()[size_ % kBlock] = hit;
    ++size_;
  }
  // The layout of the last file's text, known once it is read.
  void SetLayout(std::optional<TextLayout> layout) { files_.back().layout = layout; }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const WordHit& operator[](std::size_t index) const {
    return blocks_[index / kBlock][index % kBlock];
  }
  const std::vector<File>& files() const { return files_; }
  // The index in files() of the file that holds hit `index`.
  std::size_t FileOf(std::size_t index) const;
  // How many hits file `file` holds.
  std::size_t HitsIn(std::size_t file) const;

 private:
  static constexpr std::size_t kBlock = std::size_t{1} << 16;  // hits a block: 1 MiB

  std::vector<std::unique_ptr<WordHit[]>> blocks_;
  std::size_t size_ = 0;
  std::vector<File> files_;
};

// Finds the hits of `wordType` in every file of the tidied list, in list order, as the reader of
// `format` counts them (see FindWordHits) with the files read in `encoding` (as zmer reads
// them), and appends them to `hits`. `observer` hears of every file before it is read and may
// throw to stop. Throws Error("Unknown encoding \"<name>\".") before reading for an encoding
// that is not known.
void FindHits(const FileList& files, int format, bool caseSensitive, std::u16string_view wordType,
              HitList& hits, ReadObserver& observer = SilentReadObserver(),
              const std::string& encoding = std::string(kAutoEncoding));

}  // namespace termsift
