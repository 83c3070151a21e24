#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/utf.h"
#include "core/corpus/counts/wordsink.h"
#include "core/corpus/formats/readers.h"
#include "core/corpus/formats/scan/arabicshuffle.h"
#include "core/corpus/formats/scan/chunks.h"
#include "core/corpus/formats/scan/letters.h"
#include "core/corpus/formats/scan/utf16.h"
#include "core/corpus/formats/scan/utf8.h"
#include "core/corpus/formats/scan/windows1252.h"
#include "core/corpus/hits/hitsink.h"
#include "core/corpus/input/chunkmeter.h"
#include "core/corpus/input/decoding.h"
#include "core/corpus/input/encodingguess.h"
#include "core/corpus/input/filebytes.h"
#include "core/corpus/input/readshortfall.h"
#include "core/corpus/parallel/parallelcount.h"

// Running text is scanned on the bytes of the file as they are read, in every
// encoding: the letters are found on the bytes and only the words are decoded
// (and lower-cased) into UTF-16. The result is that of decoding the whole text
// first and then testing it unit by unit.
namespace termsift {

namespace {

// Counts the text with `scanner` into the sink, finishing it even when reading
// fails; the file offset of the zero code unit where the text ended, if it did.
template <typename Scanner, typename Sink>
std::optional<std::uint64_t> CountWith(const Scanner& scanner, FileChunks& chunks, std::size_t skip,
                                       std::size_t unitSize, Sink& sink) {
  std::optional<std::uint64_t> endedAtZero;
  try {
    endedAtZero = ScanText(chunks, skip, unitSize,
                           [&](const unsigned char* data, std::size_t size, bool atEnd) {
                             return scanner.Scan(data, size, atEnd, sink);
                           });
  } catch (...) {
    sink.Finish();
    throw;
  }
  sink.Finish();
  return endedAtZero;
}

// The file whose text is counted, and where to.
struct TextCount {
  WordTable& table;
  ShortWordCounter& shortWords;
  const std::string& file;
  bool lowerCase;
  unsigned threads;
};

// Whether the first words of the text, counted apart with `scanner`, bring new word types at a
// rate that makes counting the text in shares of its word types pay (CountInShares). Reading
// them is not progress of the count, and a fault there is left to the count to meet.
template <typename Scanner>
bool ManyWordTypes(const Scanner& scanner, std::size_t skip, std::string_view lineEnd,
                   const TextCount& count) {
  constexpr std::uint64_t kSampleBytes = std::uint64_t{1} << 20;
  const ChunkMeterScope unmetered(nullptr);
  WordTable sample;
  ShortWordCounter shortWords(sample);
  try {
    FileChunks chunks(count.file, skip, skip + kSampleBytes);
    WordSink sink(sample, shortWords, count.file, count.lowerCase);
    CountWith(scanner, chunks, 0, lineEnd.size(), sink);
  } catch (...) {
    return false;
  }
  return CountInShares(sample);
}

// Counts the text after the first `skip` bytes with `scanner`. A large text is
// cut after line ends (`lineEnd`, one code unit) into pieces counted on several
// threads at once; one of very many word types, counted into an empty table, is
// counted on several threads in shares of its word types instead. Says where a
// zero code unit ended the text, if one did.
template <typename Scanner>
ReadShortfall CountText(const Scanner& scanner, std::optional<FileChunks>& chunks, std::size_t skip,
                        std::string_view lineEnd, const TextCount& count) {
  const std::vector<std::uint64_t> cuts =
      count.threads > 1 && !chunks->atEnd()
          ? CutsAfterLineEnds(count.file, skip, lineEnd, count.threads)
          : std::vector<std::uint64_t>{};
  const auto shortfall = [](std::optional<std::uint64_t> zero) {
    return zero ? ReadShortfall{ReadShortfall::Kind::kZeroUnit, *zero} : ReadShortfall{};
  };
  const auto countWhole = [&] {
    WordSink sink(count.table, count.shortWords, count.file, count.lowerCase);
    return shortfall(CountWith(scanner, *chunks, skip, lineEnd.size(), sink));
  };
  if (cuts.empty()) {
    return countWhole();
  }
  if (count.table.empty() && ManyWordTypes(scanner, skip, lineEnd, count)) {
    chunks.reset();  // every share reads through chunks of its own
    const SharesCounted shares = CountSharesInParallel(
        count.table, count.file, skip, count.threads,
        [&](WordTable& table, ShortWordCounter& shortWords, FileChunks& shareChunks,
            const WordShare& share) {
          ShareSink sink(table, shortWords, count.file, count.lowerCase, share);
          return CountWith(scanner, shareChunks, 0, lineEnd.size(), sink);
        });
    if (shares.counted) {
      count.shortWords.TableChangedElsewhere();
      return shortfall(shares.endedAtZero);
    }
    chunks.emplace(count.file);
    return countWhole();
  }
  chunks.reset();  // every piece reads through chunks of its own
  return shortfall(CountPiecesInParallel(
      count.table, count.shortWords, count.file, skip, cuts,
      [&](WordTable& table, ShortWordCounter& shortWords, FileChunks& pieceChunks) {
        WordSink sink(table, shortWords, count.file, count.lowerCase);
        return CountWith(scanner, pieceChunks, 0, lineEnd.size(), sink);
      }));
}

// Hands the running text in `chunks` to use(scanner, skip, lineEnd, encoding),
// the chunks rewound, and returns what it returns: the byte-order mark decides;
// without one, UTF-8 when the bytes are strict UTF-8 throughout, else
// Windows-1252. A file marked as UTF-8 that is not is passed over, which the
// shortfall says.
template <typename Use>
ReadShortfall WithStandardText(FileChunks& chunks, const Letters& letters, Use use) {
  const std::string_view head = chunks.bytes();
  if (head.starts_with(kUtf16LittleEndianMark)) {
    return use(Utf16Scanner<false>(letters), kUtf16LittleEndianMark.size(),
               std::string_view("\n\0", 2), TextEncoding::kUtf16LittleEndian);
  }
  if (head.starts_with(kUtf16BigEndianMark)) {
    return use(Utf16Scanner<true>(letters), kUtf16BigEndianMark.size(), std::string_view("\0\n", 2),
               TextEncoding::kUtf16BigEndian);
  }
  const bool marked = head.starts_with(kUtf8ByteOrderMark);
  const std::size_t skip = marked ? kUtf8ByteOrderMark.size() : 0;
  const FileUtf8Check utf8 = CheckUtf8File(chunks, skip);
  chunks.Rewind();
  if (utf8.kind == FileUtf8::kUtf8) {
    return use(Utf8Scanner<false>(letters), skip, "\n", TextEncoding::kUtf8);
  }
  if (utf8.kind == FileUtf8::kAscii || !marked) {
    // Without a mark, bytes that are not UTF-8 are Windows-1252; ASCII reads
    // the same either way, and fastest this way.
    return use(Windows1252Scanner(letters), skip, "\n",
               utf8.kind == FileUtf8::kAscii ? TextEncoding::kUtf8 : TextEncoding::kWindows1252);
  }
  return {ReadShortfall::Kind::kInvalidUtf8, utf8.firstInvalid};
}

// As WithStandardText for Arabic text, which is UTF-8 after an optional
// byte-order mark.
template <typename Use>
ReadShortfall WithArabicText(FileChunks& chunks, const Letters& letters, Use use) {
  std::size_t skip = 0;
  const ReadShortfall invalid = CheckStrictUtf8Text(chunks, skip);
  if (invalid.kind != ReadShortfall::Kind::kNone) return invalid;
  return use(Utf8Scanner<true>(letters), skip, "\n", TextEncoding::kUtf8);
}

UnitLayout LayoutOf(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf16LittleEndian:
      return UnitLayout::kLittleEndian16;
    case TextEncoding::kUtf16BigEndian:
      return UnitLayout::kBigEndian16;
    default:
      return UnitLayout::kBytes;
  }
}

// Finds the hits of the text with `scanner`, the same scan that counts it, on
// one thread.
template <typename Scanner>
void FindWith(const Scanner& scanner, FileChunks& chunks, const TextLayout& layout,
              std::string_view lineEnd, std::u16string_view wordType, bool lowerCase,
              const OnHit& onHit) {
  HitSink sink(wordType, lowerCase, LayoutOf(layout.encoding), layout.start, onHit);
  ScanText(chunks, static_cast<std::size_t>(layout.start), lineEnd.size(),
           [&](const unsigned char* data, std::size_t size, bool atEnd) {
             sink.BeginChunk(data);
             const std::size_t keep = scanner.Scan(data, size, atEnd, sink);
             sink.EndChunk(size - keep);
             return keep;
           });
}

}  // namespace

namespace detail {
void AllowByteShuffles(bool allowed) {
  byteShufflesAllowed.store(allowed, std::memory_order_relaxed);
}
}  // namespace detail

ReadShortfall CountStandardTextFile(WordTable& table, ShortWordCounter& shortWords,
                                    const std::string& file, bool caseSensitive, unsigned threads,
                                    std::optional<std::string>& likelyEncoding) {
  std::optional<FileChunks> chunks(std::in_place, file);
  const TextCount count{table, shortWords, file, !caseSensitive, threads};
  return WithStandardText(
      *chunks, LettersFor(!caseSensitive),
      [&](const auto& scanner, std::size_t skip, std::string_view lineEnd, TextEncoding encoding) {
        if (encoding == TextEncoding::kWindows1252) {
          likelyEncoding = LikelyOtherSingleByteEncoding(chunks->bytes());
        }
        return CountText(scanner, chunks, skip, lineEnd, count);
      });
}

ReadShortfall CountArabicTextFile(WordTable& table, ShortWordCounter& shortWords,
                                  const std::string& file, bool caseSensitive, unsigned threads) {
  std::optional<FileChunks> chunks(std::in_place, file);
  return WithArabicText(
      *chunks, LettersFor(!caseSensitive),
      [&](const auto& scanner, std::size_t skip, std::string_view lineEnd, TextEncoding) {
        return CountText(scanner, chunks, skip, lineEnd,
                         TextCount{table, shortWords, file, !caseSensitive, threads});
      });
}

std::u16string ArabicWordType(std::u16string_view letters) {
  std::u16string word;
  for (const char16_t unit : letters) {
    if (!IsArabicMark(unit)) {
      word += UnifiedAlef(unit);
    }
  }
  return word;
}

namespace {

// Finds the hits of one file with the text rules that `withText` applies (running or Arabic).
template <typename WithText>
std::optional<TextLayout> FindTextHits(const std::string& file, bool caseSensitive,
                                       std::u16string_view wordType, const OnHit& onHit,
                                       WithText withText) {
  FileChunks chunks(file);
  std::optional<TextLayout> layout;
  withText(
      chunks, LettersFor(!caseSensitive),
      [&](const auto& scanner, std::size_t skip, std::string_view lineEnd, TextEncoding encoding) {
        layout = TextLayout{encoding, skip};
        FindWith(scanner, chunks, *layout, lineEnd, wordType, !caseSensitive, onHit);
        layout->end = chunks.offset() + chunks.bytes().size();
        return ReadShortfall{};
      });
  return layout;
}

}  // namespace

std::optional<TextLayout> FindStandardTextHits(const std::string& file, bool caseSensitive,
                                               std::u16string_view wordType, const OnHit& onHit) {
  return FindTextHits(file, caseSensitive, wordType, onHit,
                      [](auto&&... arguments) { WithStandardText(arguments...); });
}

std::optional<TextLayout> FindArabicTextHits(const std::string& file, bool caseSensitive,
                                             std::u16string_view wordType, const OnHit& onHit) {
  return FindTextHits(file, caseSensitive, wordType, onHit,
                      [](auto&&... arguments) { WithArabicText(arguments...); });
}

void ReadStandardText(WordTable& table, const FileList& files, bool caseSensitive,
                      ReadObserver& observer, unsigned threads) {
  ShortWordCounter shortWords(table);
  for (const std::string& file : files) {
    observer.BeforeFile(file);
    std::optional<std::string> likelyEncoding;
    ReportShortfall(
        observer, file,
        CountStandardTextFile(table, shortWords, file, caseSensitive, threads, likelyEncoding));
    if (likelyEncoding) {
      observer.FileWarning(file, LikelyEncodingWarning(*likelyEncoding));
    }
  }
}

void ReadArabicText(WordTable& table, const FileList& files, bool caseSensitive,
                    ReadObserver& observer, unsigned threads) {
  ShortWordCounter shortWords(table);
  for (const std::string& file : files) {
    observer.BeforeFile(file);
    ReportShortfall(observer, file,
                    CountArabicTextFile(table, shortWords, file, caseSensitive, threads));
  }
}

}  // namespace termsift
