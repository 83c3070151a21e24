#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/corpus/hits/hitsink.h"

namespace termsift {

// Whether the files of a format hold text whose words can be shown where they stand: all but the
// frequency list (format 5), which holds counts only.
bool FormatHoldsText(int format);

// The word type that a search for `query` means in `format`: lower-cased when the case is
// folded, and in Arabic text with the alef forms unified and tatweel and vowel marks left out,
// as the reader makes word types.
//   SearchedWordType(u"The", 0, false) == u"the"
std::u16string SearchedWordType(std::u16string_view query, int format, bool caseSensitive);

// The hits of `wordType` in `file` (formats 0 to 4): exactly the occurrences that counting the
// file with the reader of `format` counts under that word type, in order. The layout of the
// file's text; nullopt when the reader takes no text from the file. Throws Error as the readers
// do, and for a format that holds no text.
std::optional<TextLayout> FindWordHits(const std::string& file, int format, bool caseSensitive,
                                       std::u16string_view wordType, const OnHit& onHit);

}  // namespace termsift
