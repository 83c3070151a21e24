#include "corpus/readers.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/numbertext.h"
#include "corpus/casefold.h"
#include "corpus/countoverflow.h"
#include "corpus/decoding.h"
#include "corpus/filebytes.h"
#include "corpus/wordsink.h"

namespace termsift {

namespace {

void AddToTable(WordTable& table, std::u16string_view word, Count count, const std::string& file) {
  if (!table.AddCount(word, count)) {
    ThrowCountOverflow(word, file);
  }
}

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

// Loads each file in turn and hands its lines to onLine(line, file).
template <typename OnLine>
void ForEachLine(const FileList& files, bool lowerCase, ReadObserver& observer, OnLine onLine) {
  for (const std::string& file : files) {
    observer.BeforeFile(file);
    ForEachFileLine(file, lowerCase, [&](std::u16string_view line) { onLine(line, file); });
  }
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
  ForEachFileLine(file, !caseSensitive,
                  [&](std::u16string_view line) { AddToTable(table, line, 1, file); });
}

void ReadLineWords(WordTable& table, const FileList& files, bool caseSensitive,
                   ReadObserver& observer) {
  ForEachLine(files, !caseSensitive, observer,
              [&table](std::u16string_view line, const std::string& file) {
                AddToTable(table, line, 1, file);
              });
}

void CountDelimitedWordsFile(WordTable& table, const std::string& file, bool caseSensitive,
                             char16_t separator) {
  const bool lowerCase = !caseSensitive;
  const auto split = static_cast<char>(separator);
  WordSink sink(table, file, lowerCase);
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
  for (const std::string& file : files) {
    observer.BeforeFile(file);
    CountDelimitedWordsFile(table, file, caseSensitive, separator);
  }
}

void ReadConcordance(WordTable& table, const FileList& files, bool /*caseSensitive*/,
                     ReadObserver& observer) {
  std::string countText;
  ForEachLine(files, false, observer, [&](std::u16string_view line, const std::string& file) {
    const std::size_t tab = line.find(u'\t');
    if (tab == std::u16string_view::npos) {
      return;
    }
    // A valid count is ASCII; anything else cannot read, so the text is narrowed as it is.
    countText.clear();
    for (const char16_t unit : line.substr(tab + 1)) {
      if (unit > 0x7F) {
        return;
      }
      countText += static_cast<char>(unit);
    }
    const std::optional<std::int32_t> count = TryReadInteger(countText);
    if (count && *count > 0) {
      AddToTable(table, line.substr(0, tab), static_cast<Count>(*count), file);
    }
  });
}

}  // namespace termsift
