#pragma once

#include <cstddef>
#include <new>

namespace termsift {

// Memory for large tables: blocks of 2 MiB and more are aligned to 2 MiB and offered to the
// system for huge pages, which saves most page faults and address-translation misses when a
// table of millions of entries is filled and looked up at random; smaller ones come from new.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* memory, std::size_t bytes);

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
