#pragma once

#include <cstddef>

namespace termsift {

// The size of a huge page, to which large blocks are aligned and rounded.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Offers the whole 2 MiB pages inside the `bytes` at `start` to the system for huge pages, before
// they are first written: a block of tens of megabytes then takes a few page faults instead of
// thousands. Memory of any origin may be offered; the system may decline.
void OfferHugePages(const void* start, std::size_t bytes);

}  // namespace termsift
