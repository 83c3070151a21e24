#include "corpus/readers.h"

#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "common/numbertext.h"
#include "common/utf.h"
#include "corpus/casefold.h"
#include "corpus/countoverflow.h"
#include "corpus/decoding.h"
#include "corpus/filebytes.h"
#include "corpus/isletter.h"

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
  ForEachLine(
      files, Decoding::kUtf8, !caseSensitive, observer,
      [&table](std::u16string_view line, const std::string& file) {
        AddToTable(table, line, 1, file);
      },
      NothingAtFileEnd);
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
  constexpr std::size_t kFirstLinesReported = 5;
  std::string countText;
  std::size_t lineNumber = 0;
  std::size_t passedOver = 0;
  std::vector<std::size_t> firstPassedOver;
  // Reads one line; false when it holds no valid count.
  const auto readLine = [&](std::u16string_view line, const std::string& file) {
    const std::size_t tab = line.find(u'\t');
    if (tab == std::u16string_view::npos) {
      return false;
    }
    // A valid count is ASCII; anything else cannot read, so the text is narrowed as it is.
    countText.clear();
    for (const char16_t unit : line.substr(tab + 1)) {
      if (unit > 0x7F) {
        return false;
      }
      countText += static_cast<char>(unit);
    }
    const std::optional<std::int32_t> count = TryReadInteger(countText);
    if (!count || *count <= 0) {
      return false;
    }
    AddToTable(table, line.substr(0, tab), static_cast<Count>(*count), file);
    return true;
  };
  ForEachLine(
      files, Decoding::kUtf8, false, observer,
      [&](std::u16string_view line, const std::string& file) {
        ++lineNumber;
        if (!readLine(line, file)) {
          if (++passedOver <= kFirstLinesReported) {
            firstPassedOver.push_back(lineNumber);
          }
        }
      },
      [&](const std::string& file) {
        // A file that gave no count at all may not have decoded (UTF-16, another code page):
        // then every line of its bytes counts as passed over.
        if (passedOver == lineNumber) {
          const std::size_t byteLines = CountByteLines(LoadFileBytes(file).view());
          for (std::size_t line = lineNumber + 1; line <= byteLines; ++line) {
            if (++passedOver <= kFirstLinesReported) {
              firstPassedOver.push_back(line);
            }
          }
        }
        if (passedOver > 0) {
          observer.LinesPassedOver(file, passedOver, firstPassedOver);
        }
        lineNumber = 0;
        passedOver = 0;
        firstPassedOver.clear();
      });
}

}  // namespace termsift
