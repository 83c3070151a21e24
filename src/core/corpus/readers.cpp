#include "corpus/readers.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/error.h"
#include "common/utf.h"
#include "corpus/casefold.h"
#include "corpus/countoverflow.h"
#include "corpus/decoding.h"
#include "corpus/filebytes.h"
#include "corpus/isletter.h"
#include "corpus/listcount.h"

namespace termsift {

namespace {

void AddToTable(WordTable& table, std::u16string_view word, Count count, const std::string& file) {
  if (!table.AddCount(word, count)) {
    ThrowCountOverflow(word, file);
  }
}

enum class Decoding { kStandard, kUtf8 };

// Loads each file in turn and hands its lines, decoded one at a time into one reused buffer and
// lower-cased when asked, to onLine(line, file); then calls onFileEnd(file).
template <typename OnLine, typename OnFileEnd>
void ForEachLine(const FileList& files, Decoding decoding, bool lowerCase, ReadObserver& observer,
                 OnLine onLine, OnFileEnd onFileEnd) {
  std::u16string line;
  for (const std::string& file : files) {
    observer.BeforeFile(file);
    const FileBytes bytes = LoadFileBytes(file);
    LineReader lines(decoding == Decoding::kStandard ? StandardFileText(bytes.view())
                                                     : Utf8FileText(bytes.view()));
    while (lines.Next(line)) {
      if (lowerCase) {
        LowerCaseInPlace(line);
      }
      onLine(std::u16string_view(line), file);
    }
    onFileEnd(file);
  }
}

void NothingAtFileEnd(const std::string&) {}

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

bool IsArabicMark(char16_t unit) {
  return unit == 0x0640 || (unit >= 0x064B && unit <= 0x065E);
}

char16_t UnifiedAlef(char16_t unit) {
  return unit == 0x0622 || unit == 0x0623 || unit == 0x0625 || unit == 0x0671 ? char16_t{0x0627}
                                                                              : unit;
}

}  // namespace

void ReadArabicText(WordTable& table, const FileList& files, bool caseSensitive,
                    ReadObserver& observer) {
  std::u16string word;
  ForEachLine(
      files, Decoding::kUtf8, !caseSensitive, observer,
      [&table, &word](std::u16string_view line, const std::string& file) {
        for (const char16_t unit : line) {
          if (IsLetter(unit)) {
            if (!IsArabicMark(unit)) {
              word += UnifiedAlef(unit);
            }
          } else if (!word.empty()) {
            AddToTable(table, word, 1, file);
            word.clear();
          }
        }
        if (!word.empty()) {
          AddToTable(table, word, 1, file);
          word.clear();
        }
      },
      NothingAtFileEnd);
}

void ReadLineWords(WordTable& table, const FileList& files, bool caseSensitive,
                   ReadObserver& observer) {
  CountBatch batch(table);
  ForEachLine(
      files, Decoding::kUtf8, !caseSensitive, observer,
      [&batch](std::u16string_view line, const std::string& file) { batch.Add(line, 1, file); },
      [&batch](const std::string& file) { batch.Flush(file); });
}

void ReadDelimitedWords(WordTable& table, const FileList& files, bool caseSensitive,
                        char16_t separator, ReadObserver& observer) {
  // The piece that the end of the previous line left open, with its CR LF.
  std::u16string piece;
  ForEachLine(
      files, Decoding::kUtf8, !caseSensitive, observer,
      [&](std::u16string_view line, const std::string& file) {
        std::size_t start = 0;
        for (std::size_t at = line.find(separator); at != std::u16string_view::npos;
             at = line.find(separator, start)) {
          const std::u16string_view part = line.substr(start, at - start);
          if (!piece.empty()) {
            piece += part;
            AddToTable(table, piece, 1, file);
            piece.clear();
          } else if (!part.empty()) {
            AddToTable(table, part, 1, file);
          }
          start = at + 1;
        }
        piece += line.substr(start);
        piece += u"\r\n";
      },
      [&](const std::string& file) {
        if (!piece.empty()) {
          AddToTable(table, piece, 1, file);
          piece.clear();
        }
      });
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
    table.Reserve(table.size() + MostLines(text.bytes));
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
