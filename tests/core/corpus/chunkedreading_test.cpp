#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/error.h"
#include "core/common/utf.h"
#include "core/corpus/counts/countoverflow.h"
#include "core/corpus/formats/listcount.h"
#include "core/corpus/formats/readers.h"
#include "core/corpus/input/decoding.h"
#include "core/corpus/input/filebytes.h"
#include "core/corpus/letters/casefold.h"
#include "core/corpus/letters/isletter.h"
#include "core/corpus/zmer.h"
#include "tests/core/corpus/temp_files.h"
#include "tests/support/wordtables.h"

// Reading running text and word lists chunk by chunk, on the bytes, must give exactly what
// decoding the whole file first and taking it unit by unit gives: the same word types in the same
// order, the same counts, and a count past the limit refused at the same token.
namespace termsift {
namespace {

using Table = testing::WordCounts;
using testing::CountsOf;

// Tatweel, the vowel marks, superscript alef and the Quranic marks.
bool IsArabicMark(char16_t unit) {
  return unit == 0x0640 || unit == 0x0670 || (unit >= 0x064B && unit <= 0x065F) ||
         (unit >= 0x0610 && unit <= 0x061A) || (unit >= 0x06D6 && unit <= 0x06DC) ||
         (unit >= 0x06DF && unit <= 0x06ED && unit != 0x06E9);
}

char16_t UnifiedAlef(char16_t unit) {
  return unit == 0x0622 || unit == 0x0623 || unit == 0x0625 || unit == 0x0671 ? u'\u0627' : unit;
}

// The whole file decoded into lines, lower-cased when asked, then taken unit by unit.
void ReadWhole(WordTable& table, std::string_view bytes, int format, bool caseSensitive,
               const std::string& file) {
  const auto add = [&](std::u16string_view word) {
    if (!table.AddWord(word)) {
      ThrowCountOverflow(word, file);
    }
  };
  LineReader lines(format == 0 ? StandardFileText(bytes) : Utf8FileText(bytes));
  std::u16string line;
  while (lines.Next(line)) {
    if (!caseSensitive) {
      LowerCaseInPlace(line);
    }
    if (format == 2) {
      if (!line.empty()) {
        add(line);
      }
      continue;
    }
    std::u16string word;
    for (const char16_t unit : line + u'\n') {
      const bool inWord =
          format <= 1 ? IsLetter(unit) : unit != (format == 3 ? u' ' : u'\t') && unit != u'\n';
      if (inWord) {
        if (format != 1 || !IsArabicMark(unit)) {
          word += format == 1 ? UnifiedAlef(unit) : unit;
        }
      } else if (!word.empty()) {
        add(word);
        word.clear();
      }
    }
  }
}

// Pieces of text that try the scanners: every script the letters know, case pairs whose
// lower case leaves their encoding's length (U+0130, U+1E9E, U+212A, U+2126), marks, surrogate
// pairs, long words, and every kind of line end.
const std::vector<std::u16string> kWords = {u"the",
                                            u"The",
                                            u"THE",
                                            u"a",
                                            u"internationalisation",
                                            u"INTERNATIONALISATIONS",
                                            u"sixteen_letters",
                                            u"abcdefghijklmnop",
                                            u"abcdefghijklmnopq",
                                            u"Stra\u00DFe",
                                            u"STRA\u1E9E E",
                                            u"\u212Aelvin",
                                            u"\u0130stanbul",
                                            u"caf\u00E9",
                                            u"CAF\u00C9",
                                            u"nai\u0308ve",
                                            u"\u041F\u0440\u0438\u0432\u0435\u0442",
                                            u"\u041F\u0420\u0418\u0412\u0415\u0422",
                                            u"\u043C\u0438\u0440",
                                            u"\u0623\u064E\u062D\u0652\u0645\u064E\u062F",
                                            u"\u0643\u062A\u0640\u0640\u0627\u0628",
                                            u"\u0640",
                                            u"\u0647\u0670\u0630\u0627",
                                            u"\u2126mega",
                                            u"\u03A9\u03C9",
                                            u"\u4E2D\u6587",
                                            u"x\U0001F600y",
                                            u"\u0160\u0153\u0178",
                                            u"\u05D0\u05D1",
                                            u"\u0780\u0781",
                                            u"\u07CA\u07CB"};
// Arabic words whose marks and alef forms leave their UTF-8 under, at or over 16 bytes, whose
// bytes run past 32, that mix in other letters, or that letters outside the Arabic ones cut.
const std::vector<std::u16string> kArabicWords = {
    u"\u0671\u0644\u0652\u062D\u064E\u0645\u0652\u062F\u064F",
    u"\u0625\u0650\u064A\u0651\u064E\u0627\u0643\u064E",
    u"\u0622\u0645\u064E\u0646\u064F\u0648\u0627",
    u"\u0627\u064B\u0671\u0623\u065E\u0625\u0622",
    u"\u064E\u0650",
    u"\u0627\u0644\u0652\u0645\u064F\u0633\u0652\u062A\u064E\u0642\u0650\u064A\u0645\u064E",
    u"\u0641\u064E\u0633\u064E\u064A\u064E\u0643\u0652\u0641\u0650\u064A\u0643\u064F\u0647\u064F"
    u"\u0645",
    u"\u0628\u0650\u0633\u0652\u0645\u0650\u0627\u0644\u0644\u0651\u064E\u0647\u0650\u0640\u0640"
    u"\u0640\u0640",
    u"\u0628\u0628\u0628\u0628\u0628\u0628\u0628\u0628\u0628\u0628\u0628\u0628\u0628\u0628\u0628"
    u"\u0628",
    u"abc\u0623\u064E\u0628",
    u"\u0628\u065Ex",
    u"\u0628\u00E9\u0623\u064E",
    u"\u0710\u0628\u064B",
    u"\u0628\u0674\u0628\u06E1\u0645",
    u"\u0647\u0670\u0630\u0627",
    u"\u0628\u0610\u061A\u065F\u06D6\u06DC\u06DF\u06E5\u06E6\u06E8\u06EA\u06ED\u0645",
    u"\u0628\u06DD\u0628\u06DE\u0628\u06E9\u0628\u061B\u0628",
    u"\u06E1\u0670\u0610"};
const std::vector<std::u16string> kGaps = {u" ",      u"  ",     u", ",   u"\n",     u"\r\n",
                                           u"\r",     u"\t",     u"123",  u"-",      u"'",
                                           u"\u00A0", u"\u2014", u"\n\r", u"\r\r\n", u" \t "};

std::u16string RandomText(std::mt19937& random, std::size_t tokens) {
  std::u16string text;
  for (std::size_t i = 0; i < tokens; ++i) {
    if (random() % 40 == 0) {
      const std::u16string alphabets[] = {
          u"abcdefghijklmnopqrstuvwxyzABC", u"\u0430\u0431\u0432\u0413\u0414",
          u"\u0627\u0671\u0623\u0628\u064E\u0650\u0651\u0640\u06E1\u0670\u0615\u06E6\u06DD"};
      const std::u16string& letters = alphabets[random() % 3];
      for (std::size_t k = random() % 300; k > 0; --k) {
        text += letters[random() % letters.size()];
      }
    } else {
      const std::vector<std::u16string>& words = random() % 4 == 0 ? kArabicWords : kWords;
      text += words[random() % words.size()];
    }
    if (random() % 8 != 0) {
      text += kGaps[random() % kGaps.size()];
    }
  }
  return text;
}

std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// One text in every encoding a reader meets, and broken: a byte that is not UTF-8 and a U+0000.
std::vector<std::pair<std::string, std::string>> Encodings(std::u16string_view text,
                                                           std::mt19937& random) {
  const std::string utf8 = ToUtf8(text);
  std::string broken = utf8;
  broken.insert(random() % broken.size(), "\xE9");
  std::string nul = utf8;
  nul.insert(random() % nul.size(), std::string(1, '\0'));
  const std::string_view bytes = "aZ \xE9\xC9\x8A\x9A\x9F\xFF\r\n\x81\xC3\xA9\x80\x85";
  std::string windows1252;
  for (std::size_t i = 0; i < utf8.size() / 4; ++i) {
    windows1252 += bytes[random() % bytes.size()];
  }
  return {{"UTF-8", utf8},
          {"UTF-8 with mark", "\xEF\xBB\xBF" + utf8},
          {"UTF-16LE", Utf16(text, false)},
          {"UTF-16BE", Utf16(text, true)},
          {"UTF-16LE, odd", Utf16(text, false) + "x"},
          {"not UTF-8", broken},
          {"not UTF-8 with mark", "\xEF\xBB\xBF" + broken},
          {"U+0000", nul},
          {"Windows-1252", windows1252}};
}

// Sets the chunk size for one test.
class ChunkSize {
 public:
  explicit ChunkSize(std::size_t size) { detail::SetChunkSize(size); }
  ~ChunkSize() { detail::SetChunkSize(std::size_t{256} << 10); }
};

struct Outcome {
  Table table;
  std::string error;
  std::string passedOver;  // how many lines had no valid count, and the first of them
};

// The lines passed over as "<count>: <first line> ...".
std::string PassedOver(std::size_t count, std::span<const std::size_t> firstLines) {
  std::string text = std::to_string(count) + ":";
  for (const std::size_t line : firstLines) {
    text += " " + std::to_string(line);
  }
  return text;
}

class PassedOverRecorder : public ReadObserver {
 public:
  explicit PassedOverRecorder(std::string& text) : text_(text) {}
  void LinesPassedOver(const std::string& /*file*/, std::size_t count,
                       std::span<const std::size_t> firstLines) override {
    text_ += PassedOver(count, firstLines);
  }

 private:
  std::string& text_;
};

Outcome ReadChunked(const std::string& file, int format, bool caseSensitive, const Table& first) {
  WordTable table;
  for (const auto& [word, count] : first) {
    table.AddCount(word, count);
  }
  FileList files = {file};
  Outcome outcome;
  PassedOverRecorder recorder(outcome.passedOver);
  try {
    zmer(table, files, format, caseSensitive, recorder);
  } catch (const Error& error) {
    outcome.error = error.what();
  }
  outcome.table = CountsOf(table);
  return outcome;
}

Outcome ReadReference(const std::string& file, std::string_view bytes, int format,
                      bool caseSensitive, const Table& first) {
  WordTable table;
  for (const auto& [word, count] : first) {
    table.AddCount(word, count);
  }
  Outcome outcome;
  try {
    ReadWhole(table, bytes, format, caseSensitive, file);
  } catch (const Error& error) {
    outcome.error = error.what();
  }
  outcome.table = CountsOf(table);
  return outcome;
}

void ExpectSameAsReference(const testing::TempDir& dir, std::string_view bytes,
                           const std::string& what) {
  const std::string file = dir.Write("text.txt", bytes);
  for (const int format : {0, 1, 2, 3, 4}) {
    for (const bool caseSensitive : {true, false}) {
      const std::string label =
          what + ", format " + std::to_string(format) + (caseSensitive ? "" : ", folded");
      const Outcome reference = ReadReference(file, bytes, format, caseSensitive, {});
      const Outcome chunked = ReadChunked(file, format, caseSensitive, {});
      ASSERT_EQ(chunked.error, reference.error) << label;
      ASSERT_TRUE(chunked.table == reference.table) << label;
      // A count that passes the limit halfway through the file, for a short ASCII word type and
      // for another one: refused at the same token, with the same table left behind.
      for (const bool ascii : {true, false}) {
        for (const auto& [word, count] : reference.table) {
          const bool isAscii =
              word.size() <= 16 &&
              std::all_of(word.begin(), word.end(), [](char16_t u) { return u < 0x80; });
          if (count < 2 || isAscii != ascii) {
            continue;
          }
          const Table first = {{word, kMaxCount - count / 2}};
          const Outcome full = ReadReference(file, bytes, format, caseSensitive, first);
          const Outcome overflow = ReadChunked(file, format, caseSensitive, first);
          ASSERT_FALSE(full.error.empty()) << label;
          ASSERT_EQ(overflow.error, full.error) << label;
          ASSERT_TRUE(overflow.table == full.table) << label << " " << full.error;
          break;
        }
      }
    }
  }
}

// The lines of a file's bytes whatever their encoding, found in the whole file at once.
std::size_t ByteLines(std::string_view bytes) {
  for (const std::string_view mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
    if (bytes.starts_with(mark)) {
      bytes.remove_prefix(mark.size());
      break;
    }
  }
  std::size_t lines = 0;
  std::size_t start = 0;
  const auto skipZero = [&](std::size_t at) {
    return at < bytes.size() && bytes[at] == '\0' ? at + 1 : at;
  };
  while (start < bytes.size()) {
    ++lines;
    const std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      break;
    }
    std::size_t next = skipZero(end + 1);
    if (bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n') {
      next = skipZero(next + 1);
    }
    start = next;
  }
  return lines;
}

// A frequency list decoded whole into lines, each with the count after its first TAB.
Outcome ReadWholeList(const std::string& file, std::string_view bytes, const Table& first) {
  WordTable table;
  for (const auto& [word, count] : first) {
    table.AddCount(word, count);
  }
  Outcome outcome;
  LineReader lines(Utf8FileText(bytes));
  std::u16string line;
  std::size_t number = 0;
  std::vector<std::size_t> passedOver;
  try {
    while (lines.Next(line)) {
      ++number;
      const std::size_t tab = line.find(u'\t');
      const std::optional<Count> count =
          tab == std::u16string::npos ? std::nullopt : ReadListCount(ToUtf8(line.substr(tab + 1)));
      if (!count) {
        passedOver.push_back(number);
      } else if (!table.AddCount(line.substr(0, tab), *count)) {
        ThrowCountOverflow(line.substr(0, tab), file);
      }
    }
    if (passedOver.size() == number) {
      for (std::size_t byteLine = number + 1; byteLine <= ByteLines(bytes); ++byteLine) {
        passedOver.push_back(byteLine);
      }
    }
    if (!passedOver.empty()) {
      outcome.passedOver =
          PassedOver(passedOver.size(),
                     std::span(passedOver).first(std::min<std::size_t>(passedOver.size(), 5)));
    }
  } catch (const Error& error) {
    outcome.error = error.what();
  }
  outcome.table = CountsOf(table);
  return outcome;
}

// Lines of a frequency list that try its reader: counts of every form, good and bad, words of
// every script, lines without a count or without a TAB, and every kind of line end. Counts near
// the limit go with word types of their own, so that the limit is passed only where asked.
std::u16string RandomList(std::mt19937& random, std::size_t lines) {
  const std::vector<std::u16string> counts = {
      u"1",   u"7",      u"42",  u"1234567", u"999999999999999",
      u"007", u" 12",    u"+3",  u"0x1F",    u"$ff",
      u"X10", u"-1",     u"0",   u"",        u"1 ",
      u"x",   u"\uFF15", u"4\t5"};
  const std::vector<std::u16string> hugeCounts = {u"9999999999999999", u"9007199254740991",
                                                  u"9007199254740992", u"123456789012345678901"};
  const std::vector<std::u16string> ends = {u"\n", u"\n", u"\r\n", u"\r", u"\n\r", u"\r\r\n"};
  std::u16string text;
  for (std::size_t i = 0; i < lines; ++i) {
    const std::size_t kind = random() % 40;
    if (kind == 0) {
      text +=
          u"huge" + FromUtf8(std::to_string(i)) + u"\t" + hugeCounts[random() % hugeCounts.size()];
    } else if (kind == 1) {
      text += kWords[random() % kWords.size()];  // no count
    } else {
      text += kWords[random() % kWords.size()] + u"\t" + counts[random() % counts.size()];
    }
    if (i + 1 < lines || random() % 2 == 0) {
      text += ends[random() % ends.size()];
    }
  }
  return text;
}

void ExpectListSameAsReference(const testing::TempDir& dir, std::string_view bytes,
                               const std::string& what) {
  const std::string file = dir.Write("list.txt", bytes);
  const Outcome reference = ReadWholeList(file, bytes, {});
  const Outcome chunked = ReadChunked(file, 5, true, {});
  ASSERT_EQ(chunked.error, reference.error) << what;
  ASSERT_EQ(chunked.passedOver, reference.passedOver) << what;
  ASSERT_TRUE(chunked.table == reference.table) << what;
  // A count that passes the limit halfway through the file: refused at the same line, with the
  // same table left behind.
  for (const auto& [word, count] : reference.table) {
    if (count >= 2 && count < kMaxCount / 2) {
      const Table first = {{word, kMaxCount - count / 2}};
      const Outcome full = ReadWholeList(file, bytes, first);
      const Outcome overflow = ReadChunked(file, 5, true, first);
      ASSERT_FALSE(full.error.empty()) << what;
      ASSERT_EQ(overflow.error, full.error) << what;
      ASSERT_TRUE(overflow.table == full.table) << what;
      break;
    }
  }
}

// Lines and line ends split at every place between chunks; files that are not UTF-8, or whose
// text a zero byte ends, have their lines passed over as the whole file's bytes show them.
TEST(ChunkedReadingTest, ReadsFrequencyListsAsDecodingTheWholeFileDoes) {
  const testing::TempDir dir;
  std::mt19937 random(42);
  for (const std::size_t chunkSize : {3, 7, 61, 1000, 256 << 10}) {
    const ChunkSize size(chunkSize);
    for (int sample = 0; sample < 3; ++sample) {
      const std::u16string text = RandomList(random, 300);
      auto encodings = Encodings(text, random);
      encodings.emplace_back("UTF-16LE without mark", Utf16(text, false).substr(2));
      encodings.emplace_back("no count", ToUtf8(u"a\r\nb\n\n\xE9t\r"));
      // Line ends whose last byte, the zero of a UTF-16 LF, begins a chunk of 3 or 7 bytes.
      for (const std::u16string_view lines : {u"\n", u"ab\n", u"a\rb\n"}) {
        encodings.emplace_back("no count, UTF-16LE", Utf16(lines, false));
      }
      for (const auto& [name, bytes] : encodings) {
        ExpectListSameAsReference(dir, bytes,
                                  name + ", chunks of " + std::to_string(chunkSize) + ", sample " +
                                      std::to_string(sample));
      }
    }
  }
}

TEST(ChunkedReadingTest, GivesWhatDecodingTheWholeFileGives) {
  const testing::TempDir dir;
  std::mt19937 random(20261215);
  for (const std::size_t chunkSize : {16, 61, 1000}) {
    const ChunkSize size(chunkSize);
    for (int sample = 0; sample < 3; ++sample) {
      const std::u16string text = RandomText(random, 400);
      for (const auto& [name, bytes] : Encodings(text, random)) {
        ExpectSameAsReference(dir, bytes,
                              name + ", chunks of " + std::to_string(chunkSize) + ", sample " +
                                  std::to_string(sample));
      }
    }
  }
}

TEST(ChunkedReadingTest, GivesWhatDecodingTheWholeFileGivesInFullSizeChunks) {
  const testing::TempDir dir;
  std::mt19937 random(7);
  const std::u16string text = RandomText(random, 120000);
  for (const auto& [name, bytes] : Encodings(text, random)) {
    ExpectSameAsReference(dir, bytes, name);
  }
}

// `tokens` words drawn from about `types` word types of 3 to 14 letters, Latin or also
// Cyrillic, and `frequent` every 50 words.
std::u16string ManyTypesText(std::size_t tokens, std::uint32_t types, std::u16string_view frequent,
                             bool cyrillicToo) {
  std::mt19937 random(5);
  std::u16string text;
  for (std::size_t i = 0; i < tokens; ++i) {
    if (i % 50 == 0) {
      text += frequent;
      text += u' ';
      continue;
    }
    auto type = static_cast<std::uint32_t>(random() % types);
    const char16_t first = cyrillicToo && type % 7 == 0 ? u'\u0430' : u'a';
    for (std::size_t letters = 0; letters < 3 + type % 12; ++letters, type /= 20) {
      text += static_cast<char16_t>(first + type % 20);
    }
    text += i % 13 == 0 ? u"\r\n" : u" ";
  }
  return text;
}

// A text of more word types than the short-word counter holds, whose counter is given up
// halfway; one frequent word passes the limit after that.
// Turns the format-1 byte shuffles off for one test, so that it checks the scan of processors
// without them.
class NoByteShuffles {
 public:
  NoByteShuffles() { detail::AllowByteShuffles(false); }
  ~NoByteShuffles() { detail::AllowByteShuffles(true); }
};

// Every unit of the Arabic block between two Arabic letters, twice at different offsets, with
// room after them, so that the scanners take each in blocks of many bytes at once; then Arabic
// words of every shape in random text. With byte shuffles and without.
TEST(ChunkedReadingTest, GivesWhatDecodingTheWholeFileGivesForArabicWithAndWithoutByteShuffles) {
  const testing::TempDir dir;
  std::u16string block;
  for (const std::u16string_view gap : {u" ", u"  "}) {
    for (char16_t unit = 0x0600; unit < 0x0700; ++unit) {
      block += std::u16string{u'\u0628', unit, u'\u0628'};
      block += gap;
    }
  }
  block += std::u16string(100, u' ');
  std::mt19937 random(1215);
  const std::u16string text = RandomText(random, 20000);
  for (const bool shuffles : {true, false}) {
    std::optional<NoByteShuffles> off;
    if (!shuffles) {
      off.emplace();
    }
    const std::string how = shuffles ? "" : ", no byte shuffles";
    ExpectSameAsReference(dir, ToUtf8(block), "the Arabic block" + how);
    ExpectSameAsReference(dir, ToUtf8(text), "random text" + how);
  }
}

// A character of four UTF-8 bytes (never a letter) after a word, at every offset from the end of
// a chunk of just over two blocks of 64 bytes, with enough text after it for the next chunk to be
// taken in blocks too: a chunk that ends inside it must leave its last bytes to the next.
TEST(ChunkedReadingTest, GivesWhatDecodingTheWholeFileGivesAroundFourByteCharacters) {
  const testing::TempDir dir;
  const std::string after = ToUtf8(u"b \u0436\u00E9 " + std::u16string(100, u'c') + u" d");
  for (std::size_t prefix = 120; prefix < 132; ++prefix) {
    const std::string bytes = std::string(prefix, 'a') + ToUtf8(u"\U00010400") + after;
    const ChunkSize size(130);
    ExpectSameAsReference(dir, bytes, "after " + std::to_string(prefix) + " bytes");
    ExpectSameAsReference(dir, "\xEF\xBB\xBF" + bytes,
                          "after a mark and " + std::to_string(prefix) + " bytes");
  }
}

TEST(ChunkedReadingTest, GivesWhatDecodingTheWholeFileGivesForManyWordTypes) {
  const testing::TempDir dir;
  for (const bool cyrillicToo : {false, true}) {
    const std::u16string text = ManyTypesText(300000, 120000, u"Often", cyrillicToo);
    const std::string utf8 = ToUtf8(text);
    const std::string script = cyrillicToo ? "Latin and Cyrillic, " : "Latin, ";
    ExpectSameAsReference(dir, utf8, script + "UTF-8");
    ExpectSameAsReference(dir, "\xEF\xBB\xBF" + utf8, script + "UTF-8 with mark");
    ExpectSameAsReference(dir, Utf16(text, false), script + "UTF-16LE");
  }
}

// A word counted in files of several encodings, one after the other, passes the limit at the
// same token as when every file is decoded whole; so it does after a file of so many word types
// that the short-word counter, shared by the files of a list, is given up halfway through it.
TEST(ChunkedReadingTest, RefusesACountPastTheLimitAcrossFilesOfMixedEncodings) {
  const testing::TempDir dir;
  const std::u16string text = u"word other word \u0436 word word";
  const std::size_t manyTokens = 200000;
  const std::vector<std::string> files = {
      dir.Write("plain.txt", ToUtf8(text)),
      dir.Write("many.txt", ToUtf8(ManyTypesText(manyTokens, 150000, u"word", false))),
      dir.Write("wide.txt", Utf16(text, false)),
      dir.Write("marked.txt", "\xEF\xBB\xBF" + ToUtf8(text)),
      dir.Write("big.txt", Utf16(text, true))};
  const Count beforeWide = 4 + manyTokens / 50;
  for (const Count headroom : {Count{1}, Count{7}, Count{16}, beforeWide / 2, beforeWide + 1,
                               beforeWide + 4, beforeWide + 7, beforeWide + 13}) {
    WordTable reference;
    reference.AddCount(u"word", kMaxCount - headroom);
    std::string referenceError;
    try {
      for (const std::string& file : files) {
        ReadWhole(reference, ReadFileBytes(file), 0, true, file);
      }
    } catch (const Error& error) {
      referenceError = error.what();
    }
    WordTable table;
    table.AddCount(u"word", kMaxCount - headroom);
    FileList list = files;
    std::string error;
    try {
      zmer(table, list, 0, true);
    } catch (const Error& e) {
      error = e.what();
    }
    EXPECT_EQ(error, referenceError) << headroom;
    EXPECT_TRUE(CountsOf(table) == CountsOf(reference)) << headroom;
  }
}

struct LongWordCase {
  int format;
  std::string unit;  // the UTF-8 of one code unit
  std::size_t length;
  bool refused;
};

TEST(ChunkedReadingTest, RefusesAWordOrLineLongerThanTheLimitNamingTheFile) {
  const testing::TempDir dir;
  const std::size_t limit = kMaxWordLength;
  const LongWordCase cases[] = {
      {0, "a", limit, false},
      {0, "a", limit + 1, true},
      {0, "\xD0\xB6", limit, false},
      {0, "\xD0\xB6", limit + 1, true},
      {1, "\xD8\xA8", limit + 1, true},
      {2, "a b", (limit - 9) / 3, false},
      {2, "a b", limit / 3 + 1, true},
      {3, "\xE4\xB8\xAD", limit + 1, true},
      // A frequency-list line is "before ", the units, a TAB and a count: nine units more.
      {5, "a", limit - 9, false},
      {5, "a", limit - 8, true},
      {5, "\xE4\xB8\xAD", limit - 9, false},
      {5, "\xF0\x9F\x98\x80", limit / 2 - 4, true},
      {5, "a", 5 * limit, true},

  };
  for (const LongWordCase& c : cases) {
    std::string text = "before ";
    for (std::size_t i = 0; i < c.length; ++i) {
      text += c.unit;
    }
    const std::string file = dir.Write("long.txt", text + "\t1\n");
    FileList files = {file};
    WordTable table;
    std::string error;
    try {
      zmer(table, files, c.format, true);
    } catch (const Error& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.refused ? "Cannot read file \"" + file +
                                     "\". It holds a word or line longer than 1048576 characters."
                               : "")
        << c.format << " " << c.length;
  }
}

}  // namespace
}  // namespace termsift
