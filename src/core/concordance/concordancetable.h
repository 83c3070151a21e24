#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/concordance/contexts.h"
#include "core/concordance/hitlist.h"

namespace termsift {

// The two layouts of a written concordance: fields joined by TABs, or comma-separated with
// quotes where a field needs them.
enum class RowFormat { kTsv, kCsv };

// The header row: file, line, left, node, right.
std::string ConcordanceHeader(RowFormat format);

// One row: the file name as the batch file writes it, the line number, then the left context,
// the node and the right context with TAB, CR and LF as their control pictures.
//   ConcordanceRow("a.txt", 3, {u"the ", u"sea", u"\tis"}, RowFormat::kTsv)
//     == "a.txt\t3\tthe \tsea\t\u2409is"
std::string ConcordanceRow(const std::string& file, std::uint32_t line, const ConcordanceLine& text,
                           RowFormat format);

// Hands the header and then the row of every hit, in `order`, to addLine.
void WriteConcordance(const HitList& hits, std::span<const std::uint32_t> order,
                      ContextReader& reader, const ContextSettings& settings, RowFormat format,
                      const std::function<void(std::string_view)>& addLine);

}  // namespace termsift
