/*
 * Trims a block to its whole 2 MiB pages and advises the system about those.
 */
#include "core/common/hugepages.h"

#include <sys/mman.h>

#include <cstdint>

namespace termsift {

void OfferHugePages(const void* start, std::size_t bytes) {
  constexpr std::uintptr_t kHugePage = kHugePageBytes;
  const auto begin = reinterpret_cast<std::uintptr_t>(start);
  // For 5 MiB starting at address 1 MiB, first is 2 MiB and last 6 MiB.
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
  if (first < last) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace termsift
