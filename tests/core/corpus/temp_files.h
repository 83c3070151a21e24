#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/utf.h"
#include "core/corpus/counts/wordtable.h"
#include "tests/support/tempdir.h"

namespace termsift::testing {

// The table's word types (as UTF-8) with their counts, in the order they entered the table.
inline std::vector<std::pair<std::string, Count>> Contents(const WordTable& table) {
  std::vector<std::pair<std::string, Count>> contents;
  for (const WordTable::Entry& entry : table) {
    contents.emplace_back(ToUtf8(entry.word), entry.cell.H);
  }
  return contents;
}

}  // namespace termsift::testing
