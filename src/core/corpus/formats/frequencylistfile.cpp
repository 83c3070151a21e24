#include "core/corpus/formats/frequencylistfile.h"

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/error.h"
#include "core/common/rowtext.h"
#include "core/common/textfile.h"
#include "core/common/utf.h"
#include "core/common/visiblename.h"
#include "core/common/wordfield.h"

namespace termsift {

namespace {

// The word type as a message shows it, with TAB, CR and LF spelled out.
std::string Visible(std::u16string_view word) {
  std::string text;
  for (const char16_t unit : word) {
    if (unit == u'\t') {
      text += "<TAB>";
    } else if (unit == u'\r') {
      text += "<CR>";
    } else if (unit == u'\n') {
      text += "<LF>";
    } else {
      text += ToUtf8(std::u16string_view(&unit, 1));
    }
  }
  return text;
}

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Refuses a word type that a line of the list cannot give back to the list's reader.
void CheckWritable(std::u16string_view word) {
  if (word.empty()) {
    throw Error("The empty word type cannot be written to a frequency list.");
  }
  for (std::size_t at = 0; at < word.size(); ++at) {
    const char16_t unit = word[at];
    if (unit == u'\t' || unit == u'\r' || unit == u'\n') {
      throw Error("The word type \"" + ElidedText(Visible(word)) +
                  "\" holds a TAB, CR or LF and cannot be written to a frequency list.");
    }
    if (IsHighSurrogate(unit) && at + 1 < word.size() && IsLowSurrogate(word[at + 1])) {
      ++at;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      throw Error("The word type \"" + ElidedText(ToUtf8(word)) +
                  "\" holds an unpaired surrogate and cannot be written to a frequency list.");
    }
  }
}

// The positions of the list's lines in the order they are written, every word type checked.
std::vector<std::size_t> CheckedOrder(const WordTable& table, bool byCount) {
  for (const WordTable::Entry& entry : table) {
    CheckWritable(entry.word);
  }
  std::vector<std::size_t> order(table.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (byCount) {
    std::stable_sort(order.begin(), order.end(), [&table](std::size_t a, std::size_t b) {
      return table[a].cell.H > table[b].cell.H;
    });
  }
  return order;
}

// The list's row of one entry; CheckedOrder has made sure that no word type breaks it.
void RowOf(const WordTable::Entry& entry, std::string& row) {
  row.clear();
  AppendRow(row, {WordField(entry.word), std::to_string(entry.cell.H)});
}

void WriteRows(const WordTable& table, const std::vector<std::size_t>& order,
               TextFileWriter& file) {
  std::string row;
  for (const std::size_t position : order) {
    RowOf(table[position], row);
    file.AddRows(row);
  }
  file.Commit();
}

}  // namespace

void WriteFrequencyList(const WordTable& table, bool byCount, const std::filesystem::path& path) {
  const std::vector<std::size_t> order = CheckedOrder(table, byCount);
  TextFileWriter file{path};
  WriteRows(table, order, file);
}

void WriteFrequencyList(const WordTable& table, bool byCount, TextFileWriter& file) {
  WriteRows(table, CheckedOrder(table, byCount), file);
}

void WriteFrequencyList(const WordTable& table, bool byCount, std::ostream& out) {
  const std::vector<std::size_t> order = CheckedOrder(table, byCount);
  errno = 0;
  out << kUtf8ByteOrderMark;
  std::string row;
  for (const std::size_t position : order) {
    RowOf(table[position], row);
    out << row;
  }
  FinishStandardOutput(out);
}

}  // namespace termsift
