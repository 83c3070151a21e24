/*
 * Tallies a batch's scores per word type and writes them as one sorted table. Record updates a
 * hash map keyed by views of words owned elsewhere; Write collects the entries, sorts them and
 * adds rows to the output opened at construction. Write comes after the last Record, because it
 * commits the output.
 */
#include "core/run/batchsummary.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/common/numbertext.h"
#include "core/common/rowtext.h"
#include "core/common/wordfield.h"

namespace termsift {

void BatchSummary::Record(std::u16string_view word, double mr) {
  auto [at, inserted] = tallies_.try_emplace(word);
  Tally& tally = at->second;
  // An MR of exactly 1 would count as below; the batch block drops those before recording.
  if (mr > 1.0) {
    ++tally.above;
  } else {
    ++tally.below;
  }
  // The first MR replaces the initial 0 instead of competing with it.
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
    // The pointers into the map hold because nothing is inserted while the rows are in use.
    rows.push_back(Row{reference.Position(word), word, &tally});
  }
  // The map has no defined order, so the tie-break by position makes the output repeatable.
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.tally->above != b.tally->above) return a.tally->above > b.tally->above;
    return a.position < b.position;
  });

  std::string text;
  const std::string type = "Type (" + std::to_string(files_) + " files processed)";
  if (withBelow) {
    AppendRow(text, {type, "Files with MR above 1", "Files with MR below 1", "Highest MR"});
  } else {
    AppendRow(text, {type, "Files with MR above 1", "Highest MR"});
  }
  out_.AddRows(text);
  for (const Row& row : rows) {
    text.clear();
    const std::string word = WordField(row.word);
    const std::string above = std::to_string(row.tally->above);
    const std::string highest = FormatReal(row.tally->highest, decimalSeparator);
    if (withBelow) {
      AppendRow(text, {word, above, std::to_string(row.tally->below), highest});
    } else {
      AppendRow(text, {word, above, highest});
    }
    out_.AddRows(text);
  }
  out_.Commit();
}

}  // namespace termsift
