#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/count.h"
#include "core/corpus/input/encodingname.h"
#include "core/corpus/input/filelist.h"
#include "core/stats/correction.h"
#include "core/stats/dispersion.h"
#include "core/stats/measures.h"

namespace termsift {

// Result record of one word type.
struct TDatova {
  double LPR = 0.0;  // MR, the Minimal Ratio
  Count F = 0;       // frequency in the reference corpus without the explored text
  Count FSub = 0;    // frequency in the explored text
  Count LCL = 0;
  Count UCL = 0;
};

struct ResultEntry {
  std::u16string text;  // the word type
  TDatova record;
};

using ResultData = std::vector<ResultEntry>;

// How the statistics of a result list were computed, beyond its totals.
struct ResultSettings {
  Correction correction = Correction::kNone;
  Count testedTypes = 0;  // m, the word types of the text to explore the correction counted
  MeasureOptions measures;
  std::string source;  // which texts, formats and level, in a line for the window's title
  bool operator==(const ResultSettings&) const = default;
};

// The texts the results of a run come from, as it read them, so that their words can be looked
// up there again: the tidied lists, their formats and encodings and the case setting. A list
// that the run took from a table counted beforehand is empty.
struct ResultTexts {
  FileList explored;
  int exploredFormat = 0;
  FileList reference;
  int referenceFormat = 0;
  bool caseSensitive = true;
  std::string exploredEncoding{kAutoEncoding};
  std::string referenceEncoding{kAutoEncoding};
};

// The results of the last interactive run or loaded result file, with the two token totals.
// `Data` does not exist until the first run or the first showing of the results window.
struct ResultList {
  std::optional<ResultData> Data;
  Count D = 0;     // N, the reference token total
  Count Subd = 0;  // n, the explored token total
  ResultSettings settings;
  // The spread of the word types over the files, when the run counted them one by one.
  std::shared_ptr<const DispersionTable> dispersion;
  // Of an interactive run; null for loaded results.
  std::shared_ptr<const ResultTexts> texts;

  ResultData& Ensure() { return Data ? *Data : Data.emplace(); }
};

}  // namespace termsift
