/*
 * Compares each word a scanner hands over with one sought word type and reports a match with its
 * offset, line and byte length. The scanner sets the chunk with BeginChunk, calls Locate before
 * each word and closes with EndChunk; Hit works out the position from what those calls left
 * behind. Line ends are counted only up to a hit or to the end of the consumed bytes, so the words
 * of a chunk must come in ascending order.
 */
#include "core/corpus/hits/hitsink.h"

#include <algorithm>
#include <utility>

#include "core/common/lineends.h"
#include "core/common/utf.h"

namespace termsift {

void LineEndCounter::Add(const unsigned char* bytes, std::size_t size) {
  if (layout_ == UnitLayout::kBytes) {
    ends_ += CountLineEnds(std::string_view(reinterpret_cast<const char*>(bytes), size), lastCr_);
    return;
  }
  const bool bigEndian = layout_ == UnitLayout::kBigEndian16;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const auto unit = static_cast<char16_t>(bigEndian ? (bytes[i] << 8) | bytes[i + 1]
                                                      : bytes[i] | (bytes[i + 1] << 8));
    if (unit == u'\n') {
      // The CR before was already counted, so CR LF CR gives 2 line ends.
      ends_ += lastCr_ ? 0 : 1;
    } else if (unit == u'\r') {
      ++ends_;
    }
    lastCr_ = unit == u'\r';
  }
}

HitSink::HitSink(std::u16string_view wordType, bool lowerCase, UnitLayout layout,
                 std::uint64_t textStart, OnHit onHit)
    : wordType_(wordType),
      utf8_(ToUtf8(wordType)),
      lowerCase_(lowerCase),
      lines_(layout),
      chunkOffset_(textStart),
      onHit_(std::move(onHit)) {
  ascii_ =
      std::all_of(wordType_.begin(), wordType_.end(), [](char16_t unit) { return unit < 0x80; });
  keyed_ = ascii_ && !wordType_.empty() && wordType_.size() <= 16;
  if (keyed_) {
    for (std::size_t i = 0; i < wordType_.size(); ++i) {
      // The first character goes into the lowest byte: "the" gives 0x656874 in the first half and
      // 0 in the second.
      key_[i / 8] |= std::uint64_t{static_cast<unsigned char>(wordType_[i])} << (8 * (i % 8));
    }
  }
}

void HitSink::Restart(std::uint64_t textStart) {
  // A fresh counter also forgets a CR that ended the text before.
  lines_ = LineEndCounter(lines_.layout());
  chunkOffset_ = textStart;
  counted_ = 0;
}

void HitSink::EndChunk(std::size_t consumed) {
  // Adds the line ends after the last hit; the bytes kept back are left out, as they come again in
  // the next chunk.
  lines_.Add(chunk_ + counted_, consumed - counted_);
  chunkOffset_ += consumed;
  counted_ = 0;
}

void HitSink::AddAsciiKey(std::uint64_t low, std::uint64_t high) {
  if (!keyed_) {
    return;
  }
  std::array<std::uint64_t, 2> halves{low, high};
  if (lowerCase_) {
    for (std::uint64_t& half : halves) {
      for (unsigned byte = 0; byte < 64; byte += 8) {
        const auto value = static_cast<unsigned char>(half >> byte);
        if (value >= 'A' && value <= 'Z') {
          // No carry reaches the next byte, since even 'Z' gives only 0x7A.
          half += std::uint64_t{0x20} << byte;
        }
      }
    }
  }
  if (halves == key_) {
    Hit();
  }
}

char16_t* HitSink::Space(std::size_t length) {
  if (space_.size() < length) {
    space_.resize(length);
  }
  return space_.data();
}

// Reads as many bytes as the word type has units, so the length must be compared first, as
// AddAscii does.
bool HitSink::SameAscii(const unsigned char* word) const {
  for (std::size_t i = 0; i < wordType_.size(); ++i) {
    unsigned char byte = word[i];
    if (lowerCase_ && byte >= 'A' && byte <= 'Z') {
      byte = static_cast<unsigned char>(byte + 0x20);
    }
    if (byte != wordType_[i]) {
      return false;
    }
  }
  return true;
}

void HitSink::Hit() {
  const auto at = static_cast<std::size_t>(source_ - chunk_);
  lines_.Add(chunk_ + counted_, at - counted_);
  counted_ = at;
  onHit_(WordHit{chunkOffset_ + at, static_cast<std::uint32_t>(lines_.ends() + 1),
                 static_cast<std::uint32_t>(sourceLength_)});
}

}  // namespace termsift
