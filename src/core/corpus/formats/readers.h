#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/corpus/counts/shortwordcounter.h"
#include "core/corpus/counts/wordtable.h"
#include "core/corpus/hits/hitsink.h"
#include "core/corpus/input/readshortfall.h"
#include "core/corpus/zmer.h"

// The readers of the six input formats. Each reads the files of a tidied list in order, each file
// whole before the next, and adds what it finds to the table. A file that cannot be opened or read
// throws Error and ends the reader; so does a count that would pass kMaxCount, naming the word
// type and the file. Files whose text does not decode add nothing. When `caseSensitive` is false
// formats 0 to 4 lower-case the text first.
// `observer` hears of every file before it is opened. Files are read in chunks, never whole; a
// word or line longer than kMaxWordLength code units is an error naming the file.
namespace termsift {

// Format 0: every maximal run of letters within a line is a word. Decoded by byte-order mark;
// without one, bytes that are strict UTF-8 throughout are UTF-8, any others Windows-1252 (and a
// file that ICU's charset detector takes for another single-byte encoding is named to
// `observer` with it). A large file is counted on up to `threads` threads, with the same result.
void ReadStandardText(WordTable& table, const FileList& files, bool caseSensitive,
                      ReadObserver& observer, unsigned threads = 1);

// Format 1: as format 0 with the alef forms unified and tatweel and vowel marks left out.
void ReadArabicText(WordTable& table, const FileList& files, bool caseSensitive,
                    ReadObserver& observer, unsigned threads = 1);

// Format 2: every line, unchanged, is a word; an empty line adds nothing.
void ReadLineWords(WordTable& table, const FileList& files, bool caseSensitive,
                   ReadObserver& observer);

// Formats 3 and 4: the non-empty pieces between separators and line ends (CR, LF, CR LF), so
// that no piece holds a line end.
void ReadDelimitedWords(WordTable& table, const FileList& files, bool caseSensitive,
                        char16_t separator, ReadObserver& observer);

// One file of each format, as the readers above count it, and what of it was not counted. The
// readers of a list pass every file the same short-word counter in front of the table. Running
// text read as Windows-1252 that looks like another single-byte encoding names that encoding in
// `likelyEncoding`.
ReadShortfall CountStandardTextFile(WordTable& table, ShortWordCounter& shortWords,
                                    const std::string& file, bool caseSensitive, unsigned threads,
                                    std::optional<std::string>& likelyEncoding);
ReadShortfall CountArabicTextFile(WordTable& table, ShortWordCounter& shortWords,
                                  const std::string& file, bool caseSensitive, unsigned threads);
ReadShortfall CountLineWordsFile(WordTable& table, const std::string& file, bool caseSensitive);
ReadShortfall CountDelimitedWordsFile(WordTable& table, ShortWordCounter& shortWords,
                                      const std::string& file, bool caseSensitive,
                                      char16_t separator);

// Format 5, a frequency list, although its caption in the window says "Concordance":
// "word<TAB>count" lines; the word is not empty and the count is an integer text and must be
// positive. Word types are taken exactly as written, whatever `caseSensitive` says. The lines of
// a file passed over for want of a word or a valid count are reported to `observer` once the
// file is read.
void ReadConcordance(WordTable& table, const FileList& files, bool caseSensitive,
                     ReadObserver& observer);

// The hits of `wordType` in one file of formats 0 to 4: exactly the words that counting the file
// with the same case setting counts under that word type, found by the same scan. The layout of
// the file's text; nullopt when the reader takes no text from it (it does not decode).
std::optional<TextLayout> FindStandardTextHits(const std::string& file, bool caseSensitive,
                                               std::u16string_view wordType, const OnHit& onHit);
std::optional<TextLayout> FindArabicTextHits(const std::string& file, bool caseSensitive,
                                             std::u16string_view wordType, const OnHit& onHit);
std::optional<TextLayout> FindLineWordHits(const std::string& file, bool caseSensitive,
                                           std::u16string_view wordType, const OnHit& onHit);
std::optional<TextLayout> FindDelimitedWordHits(const std::string& file, bool caseSensitive,
                                                char16_t separator, std::u16string_view wordType,
                                                const OnHit& onHit);

// The word type that format 1 makes of a run of letters (already lower-cased when asked): the
// alef forms unified, tatweel and vowel marks left out.
std::u16string ArabicWordType(std::u16string_view letters);

namespace detail {
// Whether the format-1 scan may use byte shuffles where the processor has them (it may unless
// changed); tests turn them off to check the scan of processors without them.
void AllowByteShuffles(bool allowed);
}  // namespace detail

}  // namespace termsift
