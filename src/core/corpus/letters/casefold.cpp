/*
 * Lower-cases UTF-16 units by looking them up in a table of all 65536 values, built from compact
 * runs at first use and shared by all threads afterwards.
 */
#include "core/corpus/letters/casefold.h"

#include <array>
#include <cstdint>

namespace termsift {

namespace {

// Every `step`-th unit from `first` to `last` moves by `offset`: {0x41, 0x5A, 1, 32} would take
// 0x49 to 0x69.
struct CaseRun {
  char16_t first;
  char16_t last;
  int step;
  int offset;
};

constexpr CaseRun kLowerCaseRuns[] = {
#include "core/corpus/letters/casefold_table.inc"
};

using UnitTable = std::array<char16_t, 0x10000>;

UnitTable BuildLowerCaseTable() {
  UnitTable table;
  // Units outside the runs must map to themselves, and the array starts uninitialised.
  for (std::uint32_t unit = 0; unit < table.size(); ++unit) {
    table[unit] = static_cast<char16_t>(unit);
  }
  for (const CaseRun& run : kLowerCaseRuns) {
    // An int can pass 0xFFFF, where a char16_t would wrap and might never end the loop.
    for (int unit = run.first; unit <= run.last; unit += run.step) {
      table[static_cast<std::size_t>(unit)] = static_cast<char16_t>(unit + run.offset);
    }
  }
  return table;
}

const UnitTable& LowerCaseTable() {
  static const UnitTable table = BuildLowerCaseTable();
  return table;
}

}  // namespace

char16_t LowerCase(char16_t unit) {
  return LowerCaseTable()[unit];
}

const char16_t* LowerCaseUnits() {
  return LowerCaseTable().data();
}

void LowerCaseInPlace(std::span<char16_t> text) {
  const UnitTable& table = LowerCaseTable();
  for (char16_t& unit : text) {
    unit = table[unit];
  }
}

}  // namespace termsift
