/*
 * Formats a progress report as one line of text. ProgressLine puts the line together and leaves
 * out what is not known yet, using ByteText for amounts and rates and DurationText for the time
 * left.
 */
#include "core/run/progresstext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace termsift {

std::string ByteText(std::uint64_t bytes) {
  if (bytes < 1000) {
    return std::to_string(bytes) + " B";
  }
  static constexpr const char* kUnits[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
  double value = static_cast<double>(bytes) / 1000;
  std::size_t unit = 0;
  // The limit is 999.95 because one decimal would round anything from there up to 1000.0: 999,960
  // bytes become "1.0 MB", not "1000.0 kB".
  while (value >= 999.95 && unit + 1 < std::size(kUnits)) {
    value /= 1000;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  return text;
}

std::string DurationText(double seconds) {
  // Rounding comes before the choice of units, so 59.6 s reads "1 min 00 s" and not "60 s";
  // negative input counts as 0.
  const auto whole = static_cast<long long>(std::llround(std::max(seconds, 0.0)));
  char text[48];
  if (whole < 60) {
    std::snprintf(text, sizeof text, "%lld s", whole);
  } else if (whole < 3600) {
    std::snprintf(text, sizeof text, "%lld min %02lld s", whole / 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld h %02lld min", whole / 3600, whole % 3600 / 60);
  }
  return text;
}

std::string ProgressLine(const ProgressReport& progress) {
  std::string line(progress.step);
  if (progress.fileNumber > 0) {
    line += ", file " + std::to_string(progress.fileNumber) + " of " +
            std::to_string(progress.fileCount);
  }
  // Without a total there is no percentage, and the division below would be by zero.
  if (progress.total == 0) {
    return line;
  }
  // The cast cuts off the fraction: 999 of 1000 shows 99 %, not 100 %.
  const auto percent = static_cast<unsigned>(100 * static_cast<double>(progress.done) /
                                             static_cast<double>(progress.total));
  line += ": " + std::to_string(percent) + " % (";
  if (progress.inBytes) {
    line += ByteText(progress.done) + " of " + ByteText(progress.total);
    if (progress.perSecond > 0) {
      line += ", " + ByteText(static_cast<std::uint64_t>(progress.perSecond)) + "/s";
    }
  } else {
    line += std::to_string(progress.done) + " of " + std::to_string(progress.total) + " groups";
  }
  if (progress.secondsLeft) {
    line += ", " + DurationText(*progress.secondsLeft) + " left";
  }
  return line + ")";
}

}  // namespace termsift
