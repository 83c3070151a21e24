// The result-file loader: a file either loads whole or leaves the list as it was, with a short
// message; what loads holds counts that fit together; and every file that loads writes back to
// a file that loads to the same table and writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "core/common/error.h"
#include "core/common/wordfield.h"
#include "core/results/resultfile.h"
#include "core/results/resulttable.h"
#include "tests/fuzz/fuzzsupport.h"

namespace {

using namespace termsift;
using fuzz::Check;

bool SameTable(const ResultTable& a, const ResultTable& b) {
  if (a.RowCount() != b.RowCount()) return false;
  for (std::size_t row = 0; row < a.RowCount(); ++row) {
    for (int column = 0; column < ResultTable::kColumnCount; ++column) {
      if (a.Cell(row, column) != b.Cell(row, column)) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  constexpr char16_t kSeparators[] = {u'.', u',', u'\'', u'\u066B'};
  const char16_t separator = kSeparators[data[0] & 3];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::filesystem::path input = fuzz::WriteInput("input.txt", bytes);

  ResultList list;
  list.Data = ResultData{{u"earlier", {2, 1, 1, 1, 1}}};
  list.D = 7;
  list.Subd = 8;
  try {
    LoadResultFile(input, list, separator);
  } catch (const Error& error) {
    Check(std::string_view(error.what()).starts_with("File \"" + input.string() + "\", line "),
          "every load error names the file and the line");
    Check(std::string_view(error.what()).size() < input.string().size() + 600,
          "a message quotes only the start of a long value");
    Check(list.D == 7 && list.Subd == 8 && list.Data->size() == 1 &&
              list.Data->front().text == u"earlier",
          "a failed load changes nothing");
    return 0;
  }

  Check(list.Subd <= list.D, "the text to explore is no larger than the reference");
  for (const ResultEntry& entry : *list.Data) {
    Check(entry.record.F <= list.D && entry.record.FSub <= list.Subd,
          "no count is above its total");
    Check(entry.record.LCL <= entry.record.UCL, "the limits are in order");
    Check(entry.text.size() <= kMaxWordLength, "no word type is longer than a run takes");
  }

  // Written through the stream form (the same lines), which spares a sync to disk per input.
  ResultTable table;
  table.Fill(list, separator);
  std::ostringstream first;
  WriteResultFile(first, list.D, list.Subd, table);
  ResultList reloaded;
  LoadResultFile(fuzz::WriteInput("first.txt", first.str()), reloaded, separator);
  Check(reloaded.D == list.D && reloaded.Subd == list.Subd, "the totals come back");
  ResultTable again;
  again.Fill(reloaded, separator);
  Check(SameTable(table, again), "a written file loads back to the same table");
  std::ostringstream second;
  WriteResultFile(second, reloaded.D, reloaded.Subd, again);
  Check(first.str() == second.str(), "writing again gives the same bytes");
  return 0;
}
