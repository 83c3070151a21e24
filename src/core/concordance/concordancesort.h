#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/concordance/contexts.h"
#include "core/concordance/hitlist.h"

namespace termsift {

// How the lines of a concordance are ordered: by file and position, or by the first, second or
// third word left or right of the node.
enum class ConcordanceOrder { kPosition, k1L, k2L, k3L, k1R, k2R, k3R };

// The order a command-line name stands for: "position", "1L", "2L", "3L", "1R", "2R", "3R".
std::optional<ConcordanceOrder> ConcordanceOrderNamed(std::string_view name);

// The `n`th word (1 to 3) left or right of the node within the line's context, cut as the reader
// of `format` cuts words (runs of letters, lines, or pieces between separators and line ends);
// empty when the context holds no such word.
std::u16string ContextWord(const ConcordanceLine& line, int format, bool caseSensitive, int n,
                           bool left);

// Whether word a comes before word b.
using WordLess = std::function<bool(std::u16string_view, std::u16string_view)>;

// Letter case ignored, code unit by code unit; words equal but for case in code unit order.
bool PlainWordLess(std::u16string_view a, std::u16string_view b);

// Asked now and then while the contexts of a sort are read, with how many hits are read so far;
// false ends the sort.
using SortProgress = std::function<bool(std::size_t read)>;

// The hits' indices in `order`: by the context word under `less` (each distinct word compared
// once, no context kept as text), ties by position. The contexts are read in position order, in
// the encoding the hits were found in, each file in a forward pass. `keepGoing` ends the sort
// early, with an empty result, when it answers false.
std::vector<std::uint32_t> SortHits(
    const HitList& hits, int format, bool caseSensitive, ConcordanceOrder order,
    const WordLess& less, const std::string& encoding,
    const SortProgress& keepGoing = [](std::size_t) { return true; });

}  // namespace termsift
