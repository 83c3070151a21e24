#include "core/run/batchsummary.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/common/numbertext.h"
#include "core/common/utf.h"

namespace termsift {

void BatchSummary::Record(std::u16string_view word, double mr) {
  auto [at, inserted] = tallies_.try_emplace(word);
  Tally& tally = at->second;
  if (mr > 1.0) {
    ++tally.above;
  } else {
    ++tally.below;
  }
  tally.highest = inserted ? mr : std::max(tally.highest, mr);
}

void BatchSummary::Write(const WordTable& reference, bool withBelow, char16_t decimalSeparator) {
  struct Row {
    std::size_t position;
    std::u16string_view word;
    const Tally* tally;
  };
  std::vector<Row> rows;
  rows.reserve(tallies_.size());
  for (const auto& [word, tally] : tallies_) {
    rows.push_back(Row{reference.Position(word), word, &tally});
  }
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.tally->above != b.tally->above) return a.tally->above > b.tally->above;
    return a.position < b.position;
  });

  out_.AddLine("Type (" + std::to_string(files_) + " files processed)\tFiles with MR above 1" +
               (withBelow ? "\tFiles with MR below 1" : "") + "\tHighest MR");
  for (const Row& row : rows) {
    std::string line = ToUtf8(row.word) + '\t' + std::to_string(row.tally->above);
    if (withBelow) {
      line += '\t' + std::to_string(row.tally->below);
    }
    line += '\t' + FormatReal(row.tally->highest, decimalSeparator);
    out_.AddLine(line);
  }
  out_.Commit();
}

}  // namespace termsift
