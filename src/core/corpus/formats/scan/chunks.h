#pragma once

// The text of a file handed to a scanner chunk by chunk, up to its first zero
// code unit. Part of the running-text reader (standardtext.cpp), its only
// includer: the unnamed namespace keeps the linkage, and so the machine code,
// of one file.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/corpus/input/filebytes.h"

namespace termsift {
namespace {

// The offset of the first zero code unit of two bytes, or `size` when there is
// none.
std::size_t FindZeroUnit(const unsigned char* data, std::size_t size) {
  constexpr std::uint64_t kLowUnits = 0x0001000100010001ULL;
  constexpr std::uint64_t kHighUnits = 0x8000800080008000ULL;
  std::size_t i = 0;
  // Four units at a time while none is zero (the test may flag a unit in vain,
  // never miss one).
  for (; i + 8 <= size; i += 8) {
    std::uint64_t units;
    std::memcpy(&units, data + i, 8);
    if (((units - kLowUnits) & ~units & kHighUnits) != 0) {
      break;
    }
  }
  for (; i + 1 < size; i += 2) {
    if ((data[i] | data[i + 1]) == 0) {
      return i;
    }
  }
  return size;
}

// Reads the text of a file after its first `skip` bytes, chunk by chunk, up to
// its first zero code unit of `unitSize` bytes, and hands every chunk to
// scan(data, size, atEnd), which returns how many bytes at its end belong to a
// word or character that goes on in the next. The file offset of the zero code
// unit where the text ended, if it did.
template <typename Scan>
std::optional<std::uint64_t> ScanText(FileChunks& chunks, std::size_t skip, std::size_t unitSize,
                                      Scan scan) {
  std::string_view bytes = chunks.bytes();
  bytes.remove_prefix(std::min(skip, bytes.size()));
  while (true) {
    const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t zero = bytes.size();
    if (unitSize == 1) {
      if (const void* nul = std::memchr(data, 0, bytes.size())) {
        zero = static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - data);
      }
    } else {
      zero = FindZeroUnit(data, bytes.size());
    }
    if (zero < bytes.size()) {
      scan(data, zero, true);
      return chunks.offset() + static_cast<std::uint64_t>(bytes.data() - chunks.bytes().data()) +
             zero;
    }
    const std::size_t keep = scan(data, bytes.size(), chunks.atEnd());
    if (chunks.atEnd()) {
      return std::nullopt;
    }
    chunks.Next(keep);
    bytes = chunks.bytes();
  }
}

}  // namespace
}  // namespace termsift
