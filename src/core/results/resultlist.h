#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace termsift {

// Result record of one word type.
struct TDatova {
  double LPR = 0.0;        // MR, the Minimal Ratio
  std::uint32_t F = 0;     // frequency in the reference corpus without the explored text
  std::uint32_t FSub = 0;  // frequency in the explored text
  std::uint32_t LCL = 0;
  std::uint32_t UCL = 0;
};

struct ResultEntry {
  std::u16string text;  // the word type
  TDatova record;
};

using ResultData = std::vector<ResultEntry>;

// The results of the last interactive run or loaded result file, with the two token totals.
// `Data` does not exist until the first run or the first showing of the results window.
struct ResultList {
  std::optional<ResultData> Data;
  std::uint32_t D = 0;     // N, the reference token total
  std::uint32_t Subd = 0;  // n, the explored token total

  ResultData& Ensure() { return Data ? *Data : Data.emplace(); }
};

}  // namespace termsift
