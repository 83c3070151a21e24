#pragma once

#include <cstddef>
#include <new>

namespace termsift {

// Memory for large tables: blocks of 2 MiB and more are aligned to 2 MiB and offered to the
// system for huge pages, which saves most page faults and address-translation misses when a
// table of millions of entries is filled and looked up at random; smaller ones come from new.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* memory, std::size_t bytes);
// Blocks that grow. A large one is mapped for itself, 2 MiB-aligned and offered for huge pages,
// and grows by moving its pages into a larger mapping instead of copying them: a block of
// millions of entries that grows by a few never holds its old and new copies at once, and the
// room it gains is taken from the system only as it is filled. ReallocateGrowing keeps the first
// `used` bytes of a block of `bytes` and makes it `newBytes` long (newBytes > bytes).
void* AllocateGrowing(std::size_t bytes);
void* ReallocateGrowing(void* memory, std::size_t bytes, std::size_t newBytes, std::size_t used);
void FreeGrowing(void* memory, std::size_t bytes);
// A growing block made `newBytes` of zeros (newBytes > bytes), its old content dropped. A large
// block keeps its pages, which are already in memory, instead of taking as many fresh ones from the
// system: first touching fresh memory costs far more than clearing memory in use. On failure it
// throws std::bad_alloc and leaves the block as it was.
void* RegrowZeroed(void* memory, std::size_t bytes, std::size_t newBytes);

// Allocator for std::vector through AllocateLarge.
template <typename T>
struct LargeAllocator {
  using value_type = T;

  LargeAllocator() = default;
  template <typename U>
  LargeAllocator(const LargeAllocator<U>&) {}  // NOLINT: converting, as allocators are

  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
      throw std::bad_array_new_length();
    }
    return static_cast<T*>(AllocateLarge(count * sizeof(T)));
  }
  void deallocate(T* memory, std::size_t count) { FreeLarge(memory, count * sizeof(T)); }

  template <typename U>
  bool operator==(const LargeAllocator<U>&) const {
    return true;
  }
};

}  // namespace termsift
