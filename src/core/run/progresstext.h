#pragma once

#include <cstdint>
#include <string>

#include "core/run/runhost.h"

namespace termsift {

// A byte count for people: "812 B", "3.4 kB", "245.0 MB", "2.9 GB" (powers of 1000).
std::string ByteText(std::uint64_t bytes);

// A duration in whole seconds for people: "7 s", "2 min 05 s", "1 h 02 min".
std::string DurationText(double seconds);

// One line that tells how far a run got: the step, the file k of n, the percentage, what is
// done of the total, the rate and the time left, as far as they are known.
//   "Counting the reference corpus, file 2 of 3: 42 % (1.2 GB of 2.9 GB, 310.0 MB/s, 6 s left)"
std::string ProgressLine(const ProgressReport& progress);

}  // namespace termsift
