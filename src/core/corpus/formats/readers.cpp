#include "core/corpus/formats/readers.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/lineends.h"
#include "core/common/utf.h"
#include "core/corpus/counts/countoverflow.h"
#include "core/corpus/counts/countpipe.h"
#include "core/corpus/counts/wordsink.h"
#include "core/corpus/formats/listcount.h"
#include "core/corpus/input/decoding.h"
#include "core/corpus/input/filebytes.h"
#include "core/corpus/letters/casefold.h"

namespace termsift {

namespace {

// Hands the rest of a UTF-8 text, read through `chunks` from `skip` bytes on up to its first zero
// byte, chunk by chunk to scan(bytes, final), which returns how many bytes at its end go on in the
// next chunk. Says where a zero byte ended the text, if one did.
template <typename Scan>
ReadShortfall ScanUtf8Text(FileChunks& chunks, std::size_t skip, Scan scan) {
  std::string_view bytes = chunks.bytes().substr(std::min(skip, chunks.bytes().size()));
  while (true) {
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos) {
      scan(bytes.substr(0, nul), true);
      const auto before = static_cast<std::uint64_t>(bytes.data() - chunks.bytes().data());
      return {ReadShortfall::Kind::kZeroUnit, chunks.offset() + before + nul};
    }
    const std::size_t keep = scan(bytes, chunks.atEnd());
    if (chunks.atEnd()) {
      return {};
    }
    chunks.Next(keep);
    bytes = chunks.bytes();
  }
}

// Reads a UTF-8 file chunk by chunk up to its first zero byte as ScanUtf8Text does, after an
// optional byte-order mark. Nothing when the file is not strict UTF-8, which it says.
template <typename Scan>
ReadShortfall ScanUtf8File(const std::string& file, Scan scan) {
  FileChunks chunks(file);
  std::size_t skip = 0;
  const ReadShortfall invalid = CheckStrictUtf8Text(chunks, skip);
  if (invalid.kind != ReadShortfall::Kind::kNone) return invalid;
  return ScanUtf8Text(chunks, skip, scan);
}

// The line `bytes` of a UTF-8 file, decoded into the reused `line` and lower-cased when asked.
std::u16string_view DecodeLine(std::string_view bytes, bool lowerCase, const std::string& file,
                               std::u16string& line) {
  DecodeUtf8(bytes, line);
  if (line.size() > kMaxWordLength) {
    ThrowWordTooLong(file);
  }
  if (lowerCase) {
    LowerCaseInPlace(line);
  }
  return line;
}

// Hands each line of a chunk of text, as its bytes without the line end, to take(bytes), and
// returns how many bytes at the chunk's end, an unfinished line, go on in the next chunk.
template <typename Take>
std::size_t TakeLines(std::string_view bytes, bool final, Take take) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = FindLineEnd(bytes, start);
    if (end == bytes.size()) {
      break;
    }
    const bool cr = bytes[end] == '\r';
    if (cr && end + 1 == bytes.size() && !final) {
      break;  // an LF may follow in the next chunk
    }
    take(bytes.substr(start, end - start));
    start = end + (cr && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
  }
  if (!final) {
    return bytes.size() - start;
  }
  if (start < bytes.size()) {
    take(bytes.substr(start));
  }
  return 0;
}

// Hands the lines of a UTF-8 file, decoded one at a time into one reused buffer and lower-cased
// when asked, to onLine(line).
template <typename OnLine>
ReadShortfall ForEachFileLine(const std::string& file, bool lowerCase, OnLine onLine) {
  std::u16string line;
  return ScanUtf8File(file, [&](std::string_view bytes, bool final) -> std::size_t {
    return TakeLines(bytes, final, [&](std::string_view lineBytes) {
      onLine(DecodeLine(lineBytes, lowerCase, file, line));
    });
  });
}

// Words waiting for the table with their counts, added together so that their lookups overlap.
// Every word before the first refused one is added, none after it, as one at a time would.
class CountBatch {
 public:
  explicit CountBatch(WordTable& table) : table_(table) {}

  void Add(std::u16string_view word, Count count, const std::string& file) {
    spans_.emplace_back(text_.size(), word.size());
    text_ += word;
    counts_.push_back(count);
    if (counts_.size() == kSize) {
      Flush(file);
    }
  }

  // A word given as strict UTF-8, decoded straight into the batch.
  void AddUtf8(std::string_view word, Count count, const std::string& file) {
    const std::size_t offset = text_.size();
    text_.resize(offset + word.size());
    const std::size_t length = DecodeUtf8(word, text_.data() + offset);
    text_.resize(offset + length);
    spans_.emplace_back(offset, length);
    counts_.push_back(count);
    if (counts_.size() == kSize) {
      Flush(file);
    }
  }

  // Counts the words held; when one is refused, those before it stay counted and none is held
  // any longer, so that a second Flush after the error adds nothing twice.
  void Flush(const std::string& file) {
    words_.clear();
    for (const auto& [offset, length] : spans_) {
      words_.push_back(std::u16string_view(text_).substr(offset, length));
    }
    const std::size_t added = table_.AddCounts(words_, counts_);
    const std::u16string refused(added < words_.size() ? words_[added] : std::u16string_view());
    spans_.clear();
    counts_.clear();
    text_.clear();
    if (added < words_.size()) {
      ThrowCountOverflow(refused, file);
    }
  }

 private:
  static constexpr std::size_t kSize = 64;
  WordTable& table_;
  std::u16string text_;
  std::vector<std::pair<std::size_t, std::size_t>> spans_;  // offset and length of each word
  std::vector<Count> counts_;
  std::vector<std::u16string_view> words_;
};

// What a first reading of a frequency list finds: its byte-order mark's length and how many
// lines its text holds at most (each adds at most one word type).
struct ListText {
  std::size_t skip = 0;
  std::size_t mostLines = 0;
};

// Reads a frequency list through `chunks` to its end, then rewinds them: what its text holds when
// it is strict UTF-8 after an optional byte-order mark, nullopt when it is not.
std::optional<ListText> MeasureUtf8List(FileChunks& chunks) {
  ListText list;
  list.skip = chunks.bytes().starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
  std::string_view bytes = chunks.bytes().substr(std::min(list.skip, chunks.bytes().size()));
  std::size_t lineEnds = 0;
  bool lastCr = false;
  bool beforeNul = true;  // the text ends at the first zero byte
  while (true) {
    const Utf8Prefix prefix = StrictUtf8Prefix(bytes);
    if (prefix.invalid || (chunks.atEnd() && prefix.length < bytes.size())) {
      return std::nullopt;
    }
    if (beforeNul) {
      std::string_view text = bytes.substr(0, prefix.length);
      const std::size_t nul = text.find('\0');
      beforeNul = nul == std::string_view::npos;
      lineEnds += CountLineEnds(text.substr(0, nul), lastCr);
    }
    if (chunks.atEnd()) {
      break;
    }
    chunks.Next(bytes.size() - prefix.length);
    bytes = chunks.bytes();
  }
  chunks.Rewind();
  list.mostLines = lineEnds + 1;
  return list;
}

// The lines of a file's bytes whatever their encoding, read through `chunks` from its start:
// CR LF, CR and LF each end one, a byte-order mark alone is no line, and a line end at the very
// end starts no empty last line. The zero byte of a UTF-16 line end belongs to it.
std::size_t CountByteLines(FileChunks& chunks) {
  chunks.Rewind();
  std::string_view bytes = chunks.bytes();
  for (const std::string_view mark :
       {kUtf8ByteOrderMark, kUtf16LittleEndianMark, kUtf16BigEndianMark}) {
    if (bytes.starts_with(mark)) {
      bytes.remove_prefix(mark.size());
      break;
    }
  }
  // What the bytes just read were: text, or a line end that the next byte may still continue.
  enum class After { kText, kCr, kCrZero, kLineFeed };
  After after = After::kText;
  bool lineOpen = false;  // a line has begun that no line end has closed yet
  std::size_t lines = 0;
  while (true) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char byte = bytes[i];
      if ((after == After::kCr && byte == '\0') ||
          (after != After::kText && after != After::kLineFeed && byte == '\n')) {
        after = byte == '\0' ? After::kCrZero : After::kLineFeed;
        continue;
      }
      if (after == After::kLineFeed && byte == '\0') {
        after = After::kText;
        continue;
      }
      after = After::kText;
      if (byte != '\r' && byte != '\n') {
        lines += lineOpen ? 0 : 1;
        lineOpen = true;
        i = FindLineEnd(bytes, i) - 1;  // the rest of the line is text
        continue;
      }
      lines += lineOpen ? 0 : 1;
      lineOpen = false;
      after = byte == '\r' ? After::kCr : After::kLineFeed;
    }
    if (chunks.atEnd()) {
      return lines;
    }
    chunks.Next(0);
    bytes = chunks.bytes();
  }
}

// How many UTF-16 code units the strict UTF-8 `bytes` decode to.
std::size_t Utf16Length(std::string_view bytes) {
  std::size_t units = 0;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    units += (value & 0xC0) != 0x80 ? 1 : 0;  // every sequence one unit
    units += value >= 0xF0 ? 1 : 0;           // a four-byte one two
  }
  return units;
}

// One line of a frequency list: its bytes without the line end, the offset of its first TAB
// (npos when it has none) and the count after that TAB, when one reads.
struct ListLine {
  std::string_view bytes;
  std::size_t tab = std::string_view::npos;
  std::optional<Count> count;
};

// Hands every line of a chunk of a frequency list to onLine(line) and returns how many bytes at
// the chunk's end, an unfinished line, go on in the next chunk (none when `final`). CR LF, CR and
// LF each end a line; a line end at the very end starts no empty last line.
template <typename OnLine>
std::size_t TakeListLines(std::string_view bytes, bool final, OnLine onLine) {
  // Up to fifteen digits, the first not zero, are a count that is neither zero nor too large.
  constexpr std::size_t kPlainDigits = 15;
  std::size_t start = 0;
  while (true) {
    ListLine line;
    std::size_t end = FindTabOrLineEnd(bytes, start);
    if (end < bytes.size() && bytes[end] == '\t') {
      line.tab = end - start;
      // Most counts are plain digits up to the line end: read them on the way to it.
      const std::size_t first = end + 1;
      std::size_t digit = first;
      Count value = 0;
      while (digit < bytes.size() && digit - first < kPlainDigits && bytes[digit] >= '0' &&
             bytes[digit] <= '9') {
        value = value * 10 + static_cast<Count>(bytes[digit] - '0');
        ++digit;
      }
      if (digit > first && bytes[first] != '0' && digit < bytes.size() &&
          (bytes[digit] == '\n' || bytes[digit] == '\r')) {
        line.count = value;
        end = digit;
      } else {
        end = FindLineEnd(bytes, first);
      }
    }
    const bool unfinished =
        end == bytes.size() || (bytes[end] == '\r' && end + 1 == bytes.size());  // LF may follow
    if (unfinished && !final) {
      return bytes.size() - start;
    }
    if (start == bytes.size()) {
      return 0;
    }
    line.bytes = bytes.substr(start, end - start);
    if (line.tab != std::string_view::npos && !line.count) {
      line.count = ReadListCount(line.bytes.substr(line.tab + 1));
    }
    onLine(line);
    if (end == bytes.size()) {
      return 0;
    }
    start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
  }
}

// One piece of a word list: ASCII pieces are counted by their bytes, the others decoded.
template <typename Sink>
void AddPiece(std::string_view piece, bool lowerCase, Sink& sink) {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(piece.data());
  LocateWord(sink, bytes, piece.size());
  if (std::all_of(bytes, bytes + piece.size(), [](unsigned char byte) { return byte < 0x80; })) {
    sink.AddAscii(bytes, piece.size(), bytes + piece.size());
    return;
  }
  char16_t* const units = sink.Space(piece.size());
  const std::size_t length = DecodeUtf8(piece, units);
  if (lowerCase) {
    LowerCaseInPlace(std::span(units, length));
  }
  sink.Commit(units, length);
}

// Hands the pieces of a chunk of a word list, between `split` and line ends, to the sink, and
// returns how many bytes at the chunk's end, an unfinished piece, go on in the next chunk.
template <typename Sink>
std::size_t TakePieces(std::string_view bytes, bool final, char split, bool lowerCase, Sink& sink) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char byte = bytes[i];
    if (byte == split || byte == '\r' || byte == '\n') {
      if (i > start) {
        AddPiece(bytes.substr(start, i - start), lowerCase, sink);
      }
      start = i + 1;
    }
  }
  if (start == bytes.size()) {
    return 0;
  }
  if (!final) {
    return bytes.size() - start;
  }
  AddPiece(bytes.substr(start), lowerCase, sink);
  return 0;
}

// Hands the UTF-8 text of a file to take(bytes, final), which returns what it keeps, telling
// `sink` of every chunk; the text's layout, or nullopt when the file is not strict UTF-8.
template <typename Take>
std::optional<TextLayout> FindInUtf8File(const std::string& file, HitSink& sink, Take take) {
  FileChunks chunks(file);
  const std::size_t skip =
      chunks.bytes().starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
  if (CheckUtf8File(chunks, skip).kind == FileUtf8::kInvalid) {
    return std::nullopt;
  }
  chunks.Rewind();
  sink.Restart(skip);
  ScanUtf8Text(chunks, skip, [&](std::string_view bytes, bool final) -> std::size_t {
    sink.BeginChunk(reinterpret_cast<const unsigned char*>(bytes.data()));
    const std::size_t keep = take(bytes, final);
    sink.EndChunk(bytes.size() - keep);
    return keep;
  });
  return TextLayout{TextEncoding::kUtf8, skip, chunks.offset() + chunks.bytes().size()};
}

}  // namespace

ReadShortfall CountLineWordsFile(WordTable& table, const std::string& file, bool caseSensitive) {
  CountBatch batch(table);
  ReadShortfall shortfall;
  try {
    shortfall = ForEachFileLine(file, !caseSensitive, [&](std::u16string_view line) {
      if (!line.empty()) {
        batch.Add(line, 1, file);
      }
    });
  } catch (...) {
    batch.Flush(file);
    throw;
  }
  batch.Flush(file);
  return shortfall;
}

void ReadLineWords(WordTable& table, const FileList& files, bool caseSensitive,
                   ReadObserver& observer) {
  for (const std::string& file : files) {
    observer.BeforeFile(file);
    ReportShortfall(observer, file, CountLineWordsFile(table, file, caseSensitive));
  }
}

ReadShortfall CountDelimitedWordsFile(WordTable& table, ShortWordCounter& shortWords,
                                      const std::string& file, bool caseSensitive,
                                      char16_t separator) {
  const bool lowerCase = !caseSensitive;
  const auto split = static_cast<char>(separator);
  WordSink sink(table, shortWords, file, lowerCase);
  ReadShortfall shortfall;
  try {
    shortfall = ScanUtf8File(file, [&](std::string_view bytes, bool final) -> std::size_t {
      return TakePieces(bytes, final, split, lowerCase, sink);
    });
  } catch (...) {
    sink.Finish();
    throw;
  }
  sink.Finish();
  return shortfall;
}

void ReadDelimitedWords(WordTable& table, const FileList& files, bool caseSensitive,
                        char16_t separator, ReadObserver& observer) {
  ShortWordCounter shortWords(table);
  for (const std::string& file : files) {
    observer.BeforeFile(file);
    ReportShortfall(observer, file,
                    CountDelimitedWordsFile(table, shortWords, file, caseSensitive, separator));
  }
}

std::optional<TextLayout> FindLineWordHits(const std::string& file, bool caseSensitive,
                                           std::u16string_view wordType, const OnHit& onHit) {
  HitSink sink(wordType, !caseSensitive, UnitLayout::kBytes, 0, onHit);
  std::u16string line;
  return FindInUtf8File(file, sink, [&](std::string_view bytes, bool final) {
    return TakeLines(bytes, final, [&](std::string_view lineBytes) {
      if (lineBytes.empty()) {
        return;
      }
      sink.Locate(reinterpret_cast<const unsigned char*>(lineBytes.data()), lineBytes.size());
      sink.Add(DecodeLine(lineBytes, !caseSensitive, file, line));
    });
  });
}

std::optional<TextLayout> FindDelimitedWordHits(const std::string& file, bool caseSensitive,
                                                char16_t separator, std::u16string_view wordType,
                                                const OnHit& onHit) {
  HitSink sink(wordType, !caseSensitive, UnitLayout::kBytes, 0, onHit);
  return FindInUtf8File(file, sink, [&](std::string_view bytes, bool final) {
    return TakePieces(bytes, final, static_cast<char>(separator), !caseSensitive, sink);
  });
}

void ReadConcordance(WordTable& table, const FileList& files, bool /*caseSensitive*/,
                     ReadObserver& observer) {
  constexpr std::size_t kLinesNamed = 5;
  CountBatch batch(table);
  std::vector<std::size_t> firstPassedOver;
  for (const std::string& file : files) {
    observer.BeforeFile(file);
    FileChunks chunks(file);
    const std::optional<ListText> list = MeasureUtf8List(chunks);
    std::size_t lineNumber = 0;
    std::size_t passedOver = 0;
    firstPassedOver.clear();
    // A long list is read on this thread while its words are counted on another.
    std::optional<CountPipe> pipe;
    const auto take = [&](const ListLine& line) {
      if (line.bytes.size() > kMaxWordLength && Utf16Length(line.bytes) > kMaxWordLength) {
        ThrowWordTooLong(file);
      }
      ++lineNumber;
      if (line.count && line.tab > 0) {
        if (pipe) {
          pipe->AddUtf8(line.bytes.substr(0, line.tab), *line.count);
        } else {
          batch.AddUtf8(line.bytes.substr(0, line.tab), *line.count, file);
        }
      } else if (++passedOver <= kLinesNamed) {
        firstPassedOver.push_back(lineNumber);
      }
    };
    const auto countTheRest = [&] {
      if (pipe) {
        pipe->Finish();
      } else {
        batch.Flush(file);
      }
    };
    if (list) {
      // Room for every line's word type at once, rather than growing step by step past it.
      try {
        table.Reserve(table.size() + list->mostLines);
      } catch (const std::bad_alloc&) {
        ThrowOutOfMemory(file);
      }
      if (CountPipe::Pays(list->mostLines)) {
        pipe.emplace(table, file);
      }
      ReadShortfall shortfall;
      try {
        shortfall = ScanUtf8Text(chunks, list->skip, [&](std::string_view bytes, bool final) {
          return TakeListLines(bytes, final, take);
        });
      } catch (...) {
        countTheRest();
        throw;
      }
      countTheRest();
      ReportShortfall(observer, file, shortfall);
    }
    // A file that gave no count at all may not have decoded (UTF-16, another code page): then
    // every line of its bytes counts as passed over.
    if (passedOver == lineNumber) {
      for (std::size_t byteLine = lineNumber + 1, byteLines = CountByteLines(chunks);
           byteLine <= byteLines; ++byteLine) {
        if (++passedOver <= kLinesNamed) {
          firstPassedOver.push_back(byteLine);
        }
      }
    }
    if (passedOver > 0) {
      observer.LinesPassedOver(file, passedOver, firstPassedOver);
    }
  }
}

}  // namespace termsift
