#include "core/corpus/counts/largeallocator.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/common/hugepages.h"

namespace termsift {

namespace {

std::size_t Rounded(std::size_t bytes) {
  return (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
}

// A fresh mapping of `bytes` (a multiple of kHugePageBytes) aligned to kHugePageBytes: a larger one
// is mapped and what lies outside the aligned part is given back.
void* MapAligned(std::size_t bytes) {
  void* const mapped = ::mmap(nullptr, bytes + kHugePageBytes, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) {
    throw std::bad_alloc();
  }
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePageBytes - 1) & ~std::uintptr_t{kHugePageBytes - 1};
  if (aligned != start) {
    ::munmap(mapped, aligned - start);
  }
  if (const std::uintptr_t end = start + bytes + kHugePageBytes; end != aligned + bytes) {
    ::munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
  }
  OfferHugePages(reinterpret_cast<void*>(aligned), bytes);
  return reinterpret_cast<void*>(aligned);
}

}  // namespace

void* AllocateLarge(std::size_t bytes) {
  if (bytes < kHugePageBytes) {
    return ::operator new(bytes);
  }
  const std::size_t rounded = Rounded(bytes);
  void* memory = std::aligned_alloc(kHugePageBytes, rounded);
  if (memory == nullptr) {
    throw std::bad_alloc();
  }
  OfferHugePages(memory, rounded);
  return memory;
}

void* AllocateGrowing(std::size_t bytes) {
  return bytes < kHugePageBytes ? ::operator new(bytes) : MapAligned(Rounded(bytes));
}

void* ReallocateGrowing(void* memory, std::size_t bytes, std::size_t newBytes, std::size_t used) {
  const std::size_t rounded = Rounded(bytes);
  if (bytes >= kHugePageBytes && Rounded(newBytes) == rounded) {
    return memory;
  }
  void* grown = AllocateGrowing(newBytes);
  if (bytes < kHugePageBytes) {
    std::memcpy(grown, memory, used);
    ::operator delete(memory);
    return grown;
  }
  // The old pages take the place of the new mapping's first ones, keeping its alignment.
  if (::mremap(memory, rounded, rounded, MREMAP_MAYMOVE | MREMAP_FIXED, grown) == MAP_FAILED) {
    std::memcpy(grown, memory, used);
    ::munmap(memory, rounded);
  }
  return grown;
}

void FreeGrowing(void* memory, std::size_t bytes) {
  if (bytes < kHugePageBytes) {
    ::operator delete(memory);
  } else {
    ::munmap(memory, Rounded(bytes));
  }
}

void* RegrowZeroed(void* memory, std::size_t bytes, std::size_t newBytes) {
  if (memory == nullptr || bytes < kHugePageBytes) {
    void* const fresh = AllocateGrowing(newBytes);
    if (memory != nullptr) {
      FreeGrowing(memory, bytes);
    }
    // A small block comes from new, a large one from a fresh mapping, which is zero already.
    if (newBytes < kHugePageBytes) {
      std::memset(fresh, 0, newBytes);
    }
    return fresh;
  }
  void* const grown = ReallocateGrowing(memory, bytes, newBytes, 0);
  // Only the old pages, now at the start, hold anything but zeros.
  std::memset(grown, 0, std::min(Rounded(bytes), newBytes));
  return grown;
}

void FreeLarge(void* memory, std::size_t bytes) {
  if (bytes < kHugePageBytes) {
    ::operator delete(memory);
  } else {
    std::free(memory);
  }
}

}  // namespace termsift
