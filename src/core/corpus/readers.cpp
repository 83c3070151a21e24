#include "corpus/readers.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corpus/casefold.h"
#include "corpus/countoverflow.h"
#include "corpus/decoding.h"
#include "corpus/filebytes.h"
#include "corpus/listcount.h"
#include "corpus/wordsink.h"

namespace termsift {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Reads the file through `chunks` from its start if its bytes, after an optional byte-order
// mark, are strict UTF-8, and returns how many bytes to skip; nullopt when they are not.
std::optional<std::size_t> StartUtf8Text(FileChunks& chunks) {
  const std::size_t skip = chunks.bytes().starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
  if (CheckUtf8File(chunks, skip) == FileUtf8::kInvalid) {
    return std::nullopt;
  }
  chunks.Rewind();
  return skip;
}

// Reads a UTF-8 file chunk by chunk up to its first zero byte and hands every chunk to
// scan(bytes, final), which returns how many bytes at its end go on in the next chunk. Nothing
// when the file is not strict UTF-8.
template <typename Scan>
void ScanUtf8File(const std::string& file, Scan scan) {
  FileChunks chunks(file);
  const std::optional<std::size_t> skip = StartUtf8Text(chunks);
  if (!skip) {
    return;
  }
  std::string_view bytes = chunks.bytes().substr(std::min(*skip, chunks.bytes().size()));
  while (true) {
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos) {
      scan(bytes.substr(0, nul), true);
      return;
    }
    const std::size_t keep = scan(bytes, chunks.atEnd());
    if (chunks.atEnd()) {
      return;
    }
    chunks.Next(keep);
    bytes = chunks.bytes();
  }
}

// Hands the lines of a UTF-8 file, decoded one at a time into one reused buffer and lower-cased
// when asked, to onLine(line).
template <typename OnLine>
void ForEachFileLine(const std::string& file, bool lowerCase, OnLine onLine) {
  std::u16string line;
  const auto take = [&](std::string_view bytes) {
    DecodeUtf8(bytes, line);
    if (line.size() > kMaxWordLength) {
      ThrowWordTooLong(file);
    }
    if (lowerCase) {
      LowerCaseInPlace(line);
    }
    onLine(std::u16string_view(line));
  };
  ScanUtf8File(file, [&](std::string_view bytes, bool final) -> std::size_t {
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

  void Flush(const std::string& file) {
    words_.clear();
    for (const auto& [offset, length] : spans_) {
      words_.push_back(std::u16string_view(text_).substr(offset, length));
    }
    const std::size_t added = table_.AddCounts(words_, counts_);
    if (added < words_.size()) {
      ThrowCountOverflow(words_[added], file);
    }
    spans_.clear();
    counts_.clear();
    text_.clear();
  }

 private:
  static constexpr std::size_t kSize = 64;
  WordTable& table_;
  std::u16string text_;
  std::vector<std::pair<std::size_t, std::size_t>> spans_;  // offset and length of each word
  std::vector<Count> counts_;
  std::vector<std::u16string_view> words_;
};

// How many lines a frequency list holds at most: each adds at most one word type.
std::size_t MostLines(std::string_view bytes) {
  const auto lineFeeds = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  const auto returns = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r'));
  return lineFeeds + returns + 1;
}

// The lines of a file's bytes whatever their encoding: CR LF, CR and LF each end one, a byte-order
// mark alone is no line, and a line end at the very end starts no empty last line.
std::size_t CountByteLines(std::string_view bytes) {
  for (const std::string_view mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
    if (bytes.starts_with(mark)) {
      bytes.remove_prefix(mark.size());
      break;
    }
  }
  std::size_t lines = 0;
  std::size_t start = 0;
  while (start < bytes.size()) {
    ++lines;
    const std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) break;
    // The zero byte of a UTF-16 line end belongs to it; CR then LF is one line end.
    const auto skipZero = [&](std::size_t at) {
      return at < bytes.size() && bytes[at] == '\0' ? at + 1 : at;
    };
    std::size_t next = skipZero(end + 1);
    if (bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n') next = skipZero(next + 1);
    start = next;
  }
  return lines;
}

// One piece of a word list: ASCII pieces are counted by their bytes, the others decoded.
void AddPiece(std::string_view piece, bool lowerCase, WordSink& sink) {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(piece.data());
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

}  // namespace

void CountLineWordsFile(WordTable& table, const std::string& file, bool caseSensitive) {
  CountBatch batch(table);
  try {
    ForEachFileLine(file, !caseSensitive,
                    [&](std::u16string_view line) { batch.Add(line, 1, file); });
  } catch (...) {
    batch.Flush(file);
    throw;
  }
  batch.Flush(file);
}

void ReadLineWords(WordTable& table, const FileList& files, bool caseSensitive,
                   ReadObserver& observer) {
  for (const std::string& file : files) {
    observer.BeforeFile(file);
    CountLineWordsFile(table, file, caseSensitive);
  }
}

void CountDelimitedWordsFile(WordTable& table, ShortWordCounter& shortWords,
                             const std::string& file, bool caseSensitive, char16_t separator) {
  const bool lowerCase = !caseSensitive;
  const auto split = static_cast<char>(separator);
  WordSink sink(table, shortWords, file, lowerCase);
  try {
    ScanUtf8File(file, [&](std::string_view bytes, bool final) -> std::size_t {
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
    });
  } catch (...) {
    sink.Finish();
    throw;
  }
  sink.Finish();
}

void ReadDelimitedWords(WordTable& table, const FileList& files, bool caseSensitive,
                        char16_t separator, ReadObserver& observer) {
  ShortWordCounter shortWords(table);
  for (const std::string& file : files) {
    observer.BeforeFile(file);
    CountDelimitedWordsFile(table, shortWords, file, caseSensitive, separator);
  }
}

void ReadConcordance(WordTable& table, const FileList& files, bool /*caseSensitive*/,
                     ReadObserver& observer) {
  constexpr std::size_t kLinesNamed = 5;
  CountBatch batch(table);
  std::u16string line;
  std::vector<std::size_t> firstPassedOver;
  for (const std::string& file : files) {
    observer.BeforeFile(file);
    const FileBytes bytes = LoadFileBytes(file);
    const EncodedText text = Utf8FileText(bytes.view());
    // Room for every line's word type at once, rather than growing step by step past it.
    try {
      table.Reserve(table.size() + MostLines(text.bytes));
    } catch (const std::bad_alloc&) {
      ThrowOutOfMemory(file);
    }
    LineReader lines(text);
    std::size_t lineNumber = 0;
    std::size_t passedOver = 0;
    firstPassedOver.clear();
    while (lines.Next(line)) {
      ++lineNumber;
      const std::size_t tab = line.find(u'\t');
      const std::optional<Count> count =
          tab == std::u16string::npos ? std::nullopt
                                      : ReadListCount(std::u16string_view(line).substr(tab + 1));
      if (count) {
        batch.Add(std::u16string_view(line).substr(0, tab), *count, file);
      } else if (++passedOver <= kLinesNamed) {
        firstPassedOver.push_back(lineNumber);
      }
    }
    batch.Flush(file);
    // A file that gave no count at all may not have decoded (UTF-16, another code page): then
    // every line of its bytes counts as passed over.
    if (passedOver == lineNumber) {
      for (std::size_t byteLine = lineNumber + 1, byteLines = CountByteLines(bytes.view());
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
