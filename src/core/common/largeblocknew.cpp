// The global operator new of the programs that link this file. A block of 2 MiB or more is
// aligned to 2 MiB and offered to the system for huge pages: the large lists of a run (result
// rows, orders, frequency groups) are filled once, right after they are allocated, and in 2 MiB
// pages they take one page fault where 4 KiB pages take 512. Smaller blocks come from malloc.
// Every block is freed by free(), as the standard operator delete does.
#include <malloc.h>
#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Every block from 2 MiB up is mapped for itself and given back when freed. Left alone, malloc
// raises this threshold to the largest block freed so far and serves later large blocks from its
// heap, where freed huge pages stay resident and the peak grows by them.
[[maybe_unused]] const bool kLargeBlocksMapped =
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHugePage)) == 1;

void* Allocate(std::size_t bytes) {
  if (bytes < kHugePage) {
    return std::malloc(bytes == 0 ? 1 : bytes);
  }
  if (bytes > static_cast<std::size_t>(-1) - kHugePage) {
    return nullptr;
  }
  const std::size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
  void* memory = std::aligned_alloc(kHugePage, rounded);
  if (memory != nullptr) {
    ::madvise(memory, rounded, MADV_HUGEPAGE);
  }
  return memory;
}

}  // namespace

void* operator new(std::size_t bytes) {
  for (;;) {
    if (void* memory = Allocate(bytes)) {
      return memory;
    }
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) {
      throw std::bad_alloc();
    }
    handler();
  }
}
