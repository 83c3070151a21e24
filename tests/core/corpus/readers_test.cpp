/*
 * Checks which word types and counts files in formats 0 to 5 leave in a WordTable, and what the
 * observer is told on the way. Read writes the given bytes to a temporary file, runs zmer over it
 * and returns the table in order of entry, so the expected lists check the order as well;
 * ExpectCounts does this for a list of cases. Tests of reports pass zmer a recorder derived from
 * ReadObserver instead. The chunk size and the C locale outlast a test, so a test that changes one
 * puts it back.
 */
#include "core/corpus/formats/readers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/common/error.h"
#include "core/common/utf.h"
#include "core/corpus/input/filebytes.h"
#include "core/corpus/zmer.h"
#include "tests/core/corpus/littlememory.h"
#include "tests/core/corpus/temp_files.h"

namespace termsift {
namespace {

using namespace std::string_view_literals;
using testing::Contents;
using Counts = std::vector<std::pair<std::string, Count>>;

// Names for the caseSensitive argument. Folding lower-cases words before they are counted, so
// Hello and hello become one word type; format 5 keeps its word types as written under either
// value.
constexpr bool kCaseSensitive = true;
constexpr bool kFoldCase = false;

// The word types that reading one file of `bytes` in `format` gives, in order of entry.
Counts Read(int format, bool caseSensitive, std::string_view bytes) {
  const testing::TempDir dir;
  FileList files = {dir.Write("input.txt", bytes)};
  WordTable table;
  zmer(table, files, format, caseSensitive);
  return Contents(table);
}

// One file's bytes and the word types expected from it, in order of entry. The bytes are only a
// view, so they must outlive the case, as string literals do. The sv suffix on the literals keeps
// zero bytes in the length, where a plain literal would be cut at the first.
struct ReaderCase {
  int format;
  bool caseSensitive;
  std::string_view bytes;
  Counts counts;
};

void ExpectCounts(const std::vector<ReaderCase>& cases) {
  for (const ReaderCase& c : cases) {
    EXPECT_EQ(Read(c.format, c.caseSensitive, c.bytes), c.counts)
        << "format " << c.format << " " << ::testing::PrintToString(std::string(c.bytes));
  }
}

// Digits, punctuation and line ends separate words, and so does a combining mark: i followed by
// U+0308 splits naive, while the single letter U+00EF does not. A letter outside the 16-bit range,
// as in the last case, gives no word.
TEST(ReadStandardTextTest, CountsRunsOfLetters) {
  ExpectCounts({
      {0, kCaseSensitive, "Hello, World! Hello2you"sv, {{"Hello", 2}, {"World", 1}, {"you", 1}}},
      {0, kFoldCase, "Hello, World! Hello2you"sv, {{"hello", 2}, {"world", 1}, {"you", 1}}},
      {0, kCaseSensitive, "don't e-mail"sv, {{"don", 1}, {"t", 1}, {"e", 1}, {"mail", 1}}},
      {0, kCaseSensitive, "\xEF\xBB\xBFna\xC3\xAFve"sv, {{"na\xC3\xAFve", 1}}},
      {0, kCaseSensitive, "\xEF\xBB\xBFnai\xCC\x88ve"sv, {{"nai", 1}, {"ve", 1}}},
      {0, kCaseSensitive, "caf\xC3\xA9"sv, {{"caf\xC3\xA9", 1}}},
      {0,
       kCaseSensitive,
       "caf\xE9 \xC3\xA9t\xC3\xA9"sv,
       {{"caf\xC3\xA9", 1}, {"\xC3\x83", 1}, {"t\xC3\x83", 1}}},
      {0,
       kFoldCase,
       "\xD0\x9F\xD1\x80\xD0\xB8 \xD0\xBF\xD1\x80\xD0\xB8"sv,
       {{"\xD0\xBF\xD1\x80\xD0\xB8", 2}}},
      {0,
       kCaseSensitive,
       "\xEF\xBB\xBF"
       "caf\xC3\xA9"sv,
       {{"caf\xC3\xA9", 1}}},
      {0,
       kCaseSensitive,
       "\xEF\xBB\xBF"
       "caf\xE9"sv,
       {}},
      {0,
       kFoldCase,
       "\x8A"
       "ABC \xC9T\xC9"sv,
       {{"\xC5\xA1"
         "abc",
         1},
        {"\xC3\xA9t\xC3\xA9", 1}}},
      {0,
       kFoldCase,
       "\xFF\xFE"
       "A\0b\0\n\0\x2F\x04 \0"sv,
       {{"ab", 1}, {"\xD1\x8F", 1}}},
      {0, kCaseSensitive, "\xFE\xFF\0W\0o\0\r\0r\0d"sv, {{"Wo", 1}, {"rd", 1}}},
      {0, kCaseSensitive, "line\nend\rword\r\nword"sv, {{"line", 1}, {"end", 1}, {"word", 2}}},
      {0, kCaseSensitive, "before gap\0after"sv, {{"before", 1}, {"gap", 1}}},
      {0, kCaseSensitive, " 123 ,.;\r\n\r\n-- "sv, {}},
      {0, kCaseSensitive, ""sv, {}},
      {0, kCaseSensitive, "\xEF\xBB\xBF\xF0\x9D\x90\x80x"sv, {{"x", 1}}},
  });
}

// The alef forms U+0622, U+0623, U+0625 and U+0671 all become U+0627, which is why three different
// letters give a count of 3; U+0624, U+0626 and U+0672 stay as they are. A tatweel standing alone
// leaves nothing to count. Unlike format 0, format 1 has no Windows-1252 fallback, so the stray FF
// in the last case discards Word too.
TEST(ReadArabicTextTest, UnifiesAlefAndLeavesOutTatweelAndMarks) {
  ExpectCounts({
      {1,
       kCaseSensitive,
       "\xD8\xA3\xD9\x8E\xD8\xAD\xD9\x92\xD9\x85\xD9\x8E\xD8\xAF"sv,
       {{"\xD8\xA7\xD8\xAD\xD9\x85\xD8\xAF", 1}}},
      {1,
       kCaseSensitive,
       "\xD9\x83\xD8\xAA\xD9\x80\xD9\x80\xD8\xA7\xD8\xA8"sv,
       {{"\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8", 1}}},
      {1, kCaseSensitive, "a \xD9\x80 b"sv, {{"a", 1}, {"b", 1}}},
      {1, kCaseSensitive, "\xD9\x87\xD9\xB0\xD8\xB0\xD8\xA7"sv, {{"\xD9\x87\xD8\xB0\xD8\xA7", 1}}},
      {1,
       kCaseSensitive,
       "\xD8\xA2 \xD8\xA5 \xD9\xB1 \xD8\xA4 \xD8\xA6 \xD9\xB2"sv,
       {{"\xD8\xA7", 3}, {"\xD8\xA4", 1}, {"\xD8\xA6", 1}, {"\xD9\xB2", 1}}},
      {1, kFoldCase, "Word word\xD9\x8E\nWO\xD9\x80RD"sv, {{"word", 3}}},
      {1, kCaseSensitive, "Word \xFF"sv, {}},
  });
}

// Superscript alef, the Quranic marks, small waw and small yeh join the letters around them:
// format 0 keeps them in the word, format 1 leaves them out as it leaves out the vowel marks.
TEST(ReadArabicTextTest, KeepsAWordWholeAcrossSuperscriptAlefAndQuranicMarks) {
  std::vector<char16_t> marks = {0x065F, 0x0670};
  for (const auto& [first, last] : {std::pair<char16_t, char16_t>{0x0610, 0x061A},
                                    {0x06D6, 0x06DC},
                                    {0x06DF, 0x06E8},
                                    {0x06EA, 0x06ED}}) {
    for (char16_t mark = first; mark <= last; ++mark) {
      marks.push_back(mark);
    }
  }
  // Two single marks and ranges of 11, 7, 10 and 4. The sum guards the loop below, which would
  // pass unnoticed over a range cut short.
  ASSERT_EQ(marks.size(), 34U);
  for (const char16_t mark : marks) {
    // Each mark is tried between two letters and alone. Format 0 counts the lone mark as a word of
    // its own; format 1 drops it, and since nothing is left, no empty word type may appear.
    const std::u16string marked = {u'\u0628', mark, u'\u062A'};
    const std::string text = ToUtf8(marked + u" " + std::u16string(1, mark) + u" x");
    for (const bool caseSensitive : {kCaseSensitive, kFoldCase}) {
      EXPECT_EQ(Read(0, caseSensitive, "\xEF\xBB\xBF" + text),
                (Counts{{ToUtf8(marked), 1}, {ToUtf8(std::u16string(1, mark)), 1}, {"x", 1}}))
          << std::hex << static_cast<int>(mark);
      EXPECT_EQ(Read(1, caseSensitive, text), (Counts{{"\xD8\xA8\xD8\xAA", 1}, {"x", 1}}))
          << std::hex << static_cast<int>(mark);
    }
  }
  // The end-of-ayah and rub el hizb signs and the place of sajdah still separate words.
  for (const char16_t sign : {u'\u06DD', u'\u06DE', u'\u06E9'}) {
    // These three signs lie in the gaps between the ranges above: U+06DD and U+06DE after U+06DC,
    // U+06E9 after U+06E8. A range widened across a gap would join the two letters here.
    const std::string text = ToUtf8(std::u16string{u'\u0628', sign, u'\u062A'});
    EXPECT_EQ(Read(1, kCaseSensitive, text), (Counts{{"\xD8\xA8", 1}, {"\xD8\xAA", 1}}))
        << std::hex << static_cast<int>(sign);
  }
}

TEST(ReadArabicTextTest, CountsVocalisedAndQuranicWordsWhole) {
  // hādhā, dhālika, yawma'idhin vocalised (superscript alef, sukun, tanwin), and the Quranic
  // spellings of al-rahman (alef wasla, Uthmani sukun U+06E1, superscript alef) and of
  // yawma'idhin (small high meem U+06E2 after the tanwin).
  const std::u16string sentence =
      u"\u0647\u0670\u0630\u064E\u0627 \u0630\u0670\u0644\u0650\u0643\u064E "
      u"\u064A\u064E\u0648\u0652\u0645\u064E\u0626\u0650\u0630\u064D\n"
      u"\u0671\u0644\u0631\u0651\u064E\u062D\u06E1\u0645\u064E\u0670\u0646\u0650 "
      u"\u064A\u064E\u0648\u06E1\u0645\u064E\u0626\u0650\u0630\u064D\u06E2";
  // The third and fifth words differ only in their marks, U+0652 against U+06E1 and a final
  // U+06E2, so without marks they are one word type with count 2, kept at the place where it first
  // came.
  EXPECT_EQ(Read(1, kFoldCase, ToUtf8(sentence)),
            (Counts{{ToUtf8(u"\u0647\u0630\u0627"), 1},
                    {ToUtf8(u"\u0630\u0644\u0643"), 1},
                    {ToUtf8(u"\u064A\u0648\u0645\u0626\u0630"), 2},
                    {ToUtf8(u"\u0627\u0644\u0631\u062D\u0645\u0646"), 1}}));
  // Format 0 keeps the marks, so the expected words are the sentence's own pieces. All five
  // differ, hence a count of 1 for each.
  Counts whole;
  std::size_t start = 0;
  // The loop runs up to and including size(), because the last word has no separator after it and
  // would otherwise be missing.
  for (std::size_t end = 0; end <= sentence.size(); ++end) {
    if (end == sentence.size() || sentence[end] == u' ' || sentence[end] == u'\n') {
      whole.emplace_back(ToUtf8(sentence.substr(start, end - start)), 1);
      start = end + 1;
    }
  }
  EXPECT_EQ(Read(0, kCaseSensitive, "\xEF\xBB\xBF" + ToUtf8(sentence)), whole);
}

// A blank line, as between the sentences of a vertical text, adds nothing.
TEST(ReadLineWordsTest, CountsWholeLines) {
  // Everything between two line ends is the word type, spaces and tabs included, so Apple and the
  // apple with spaces around it stay apart. CR, LF and CR LF each end a line. In the last case the
  // line ok precedes the bad bytes and still is not counted: invalid UTF-8 discards the whole
  // file.
  ExpectCounts({
      {2, kCaseSensitive, "Apple\n\n apple \n"sv, {{"Apple", 1}, {" apple ", 1}}},
      {2, kFoldCase, "Apple\r\napple\rAPPLE"sv, {{"apple", 3}}},
      {2, kCaseSensitive, "a\tb, 1\n\n\n"sv, {{"a\tb, 1", 1}}},
      {2, kCaseSensitive, "\r\n\nthe\r\rthe\n\r\n"sv, {{"the", 2}}},
      {2, kCaseSensitive, "\xEF\xBB\xBF"sv, {}},
      {2, kCaseSensitive, "ok\n\xC0\xAF"sv, {}},
  });
}

// Format 3 splits at spaces and format 4 at tabs; the other character is then an ordinary part of
// a word, as in a\tb for format 3. Neighbouring separators, or one at the start or end of a line,
// enclose an empty piece, which adds nothing.
TEST(ReadDelimitedWordsTest, SplitsAtTheSeparatorAndAtLineEnds) {
  ExpectCounts({
      {3,
       kCaseSensitive,
       "the cat\nsat  down\n"sv,
       {{"the", 1}, {"cat", 1}, {"sat", 1}, {"down", 1}}},
      {3,
       kCaseSensitive,
       "the cat\rsat\r\ndown"sv,
       {{"the", 1}, {"cat", 1}, {"sat", 1}, {"down", 1}}},
      {3, kCaseSensitive, "a \n"sv, {{"a", 1}}},
      {3, kCaseSensitive, "a\tb c\n\nd "sv, {{"a\tb", 1}, {"c", 1}, {"d", 1}}},
      {3, kFoldCase, "A a \xC3\x89t\xC3\xA9"sv, {{"a", 2}, {"\xC3\xA9t\xC3\xA9", 1}}},
      {3, kCaseSensitive, "   \n\r\n"sv, {}},
      {3, kCaseSensitive, "x y\0z"sv, {{"x", 1}, {"y", 1}}},
      {4, kCaseSensitive, "a\tb\t\tc"sv, {{"a", 1}, {"b", 1}, {"c", 1}}},
      {4, kCaseSensitive, "a b\tc\n\td"sv, {{"a b", 1}, {"c", 1}, {"d", 1}}},
      {4, kCaseSensitive, "x\t\xE9"sv, {}},
      {4, kCaseSensitive, ""sv, {}},
  });
}

// A line counts only with a word, a tab and a positive number. Spaces may stand before the number
// but not after it, so word gets 8 + 2 = 10 while z with "4 " is left out. A second tab also
// spoils the line, as in the last one of the first case.
TEST(ReadConcordanceTest, AddsPositiveCountsOfWordTypesAsWritten) {
  // Hexadecimal needs a prefix, $, x or 0x in either case, and behaves as a signed 32-bit value:
  // $FFFFFFFF is -1 and adds nothing, while -$FFFFFFFF adds 1. $7FFFFFFF is thus the largest taken
  // as it stands, and $100000000 is refused although leading zeros are fine. Decimal counts go
  // further, as 2147483648 shows.
  ExpectCounts({
      {5,
       kFoldCase,
       "word\t8\nword\t 2\nWord\t1\nx\t0\ny\t-3\nz\t4 \nnocount\n\t5\nhex\t$10\na\tb\t3"sv,
       {{"word", 10}, {"Word", 1}, {"hex", 16}}},
      {5,
       kCaseSensitive,
       "a\t+7\nb\t0x1F\nc\tX10\nd\t0Xff\ne\tFFFFFFFF\nf\t$FFFFFFFF\ng\t2147483647\nh\t2147483648\n"
       "i\t\xEF\xBC\x95\nj\t 1 \nk\t\nl\t1\t"sv,
       {{"a", 7}, {"b", 31}, {"c", 16}, {"d", 255}, {"g", 2147483647}, {"h", 2147483648}}},
      {5,
       kCaseSensitive,
       "a\t-$FFFFFFFF\nb\t-$80000000\nc\t$7FFFFFFF\nd\t$100000000\ne\t-0\nf\t-99999999999\n"
       "g\t007\nh\t0x\ni\t+-1\nj\t$0000000010"sv,
       {{"a", 1}, {"c", 2147483647}, {"g", 7}, {"j", 16}}},
      {5, kCaseSensitive, " two words \t3\r\nthe end\t1"sv, {{" two words ", 3}, {"the end", 1}}},
      {5, kCaseSensitive, ""sv, {}},
      {5, kCaseSensitive, "\xEF\xBB\xBF"sv, {}},
      {5, kCaseSensitive, "w\t1\nv\xFF\t1"sv, {}},
  });
}

// The count one past the limit and the one too long for 64 bits make their lines invalid without
// ending the reading: low, on the line after them, is still counted.
TEST(ReadConcordanceTest, TakesDecimalCountsUpToTheLargestCount) {
  const std::string largest = std::to_string(kMaxCount);
  const std::string past = std::to_string(kMaxCount + 1);
  const testing::TempDir dir;
  FileList files = {dir.Write("list.txt", "top\t" + largest + "\nover\t" + past +
                                              "\nfar\t99999999999999999999999\nlow\t1\n")};
  WordTable table;
  zmer(table, files, 5, kCaseSensitive);
  ASSERT_EQ(table.size(), 2U);
  EXPECT_EQ(table.CountOf(u"top"), kMaxCount);
  EXPECT_EQ(table.CountOf(u"low"), 1U);
}

// Remembers what the frequency-list reader reported as passed over, one entry per file.
class LinesRecorder : public ReadObserver {
 public:
  // A span does not own the line numbers it shows, so they are copied into the report to last
  // beyond this call.
  void LinesPassedOver(const std::string& file, std::size_t count,
                       std::span<const std::size_t> firstLines) override {
    reports.push_back({file, count, {firstLines.begin(), firstLines.end()}});
  }
  struct Report {
    std::string file;
    std::size_t count;
    std::vector<std::size_t> firstLines;
    bool operator==(const Report&) const = default;
  };
  std::vector<Report> reports;
};

TEST(ReadConcordanceTest, ReportsPerFileTheLinesWithoutAValidCount) {
  const testing::TempDir dir;
  const std::string spaces = dir.Write("spaces.txt", "a\t1 \nb\t2 \nc\t3\nd\t4 \n");
  const std::string good = dir.Write("good.txt", "a\t1\nb\t2\n");
  const std::string many =
      dir.Write("many.txt", "x\n\ty\nv\t1\nz\t0\nw\t-1\nu\t1\t\nt\n\ns\t9\nr\tq\n");
  // A spreadsheet's UTF-16 export, with and without its byte-order mark: nothing decodes.
  const std::string utf16 = dir.Write("utf16.txt",
                                      "\xFF\xFE"
                                      "a\0\t\0001\0\r\0\n\0b\0\t\0002\0\r\0\n\0"sv);
  // An octal escape takes at most three digits, so \0001 is a zero byte followed by the digit 1.
  const std::string bare = dir.Write("bare.txt", "a\0\t\0001\0\n\0\n\0b\0\t\0002\0"sv);
  const std::string noWord = dir.Write("noword.txt", "a\t1\n\t3\n");
  FileList files = {spaces, good, many, utf16, bare, noWord};
  WordTable table;
  LinesRecorder recorder;
  zmer(table, files, 5, kCaseSensitive, recorder);
  // The good list is absent here: a file whose lines all count makes no report.
  EXPECT_EQ(recorder.reports, (std::vector<LinesRecorder::Report>{
                                  {spaces, 3, {1, 2, 4}},
                                  {many, 8, {1, 2, 4, 5, 6}},
                                  {utf16, 2, {1, 2}},
                                  {bare, 3, {1, 2, 3}},
                                  {noWord, 1, {2}},
                              }));
}

// Remembers the files counted only in part, with what was said of them.
class WarningRecorder : public ReadObserver {
 public:
  void FileWarning(const std::string& file, const std::string& text) override {
    warnings.push_back(file + ": " + text);
  }
  std::vector<std::string> warnings;
};

// A U+0000 ends the text in every format and encoding, and a file that is not UTF-8 where UTF-8
// is required adds nothing: both are told with the byte offset they concern, also when it lies
// chunks away from the start. Running text without a byte-order mark falls back to Windows-1252
// and is counted whole, so nothing is told.
TEST(ReadersTest, TellWhereATextEndedEarlyOrWhyAFileWasPassedOver) {
  struct Case {
    int format;
    std::string bytes;
    std::string warning;  // after "<file>: "; empty when none is due
  };
  const std::string zeroAt = "counted only up to byte ";
  const std::string zeroEnds = ", where a U+0000 character ends the text";
  const std::string invalidAt = "not counted: the byte at ";
  const std::string invalidEnds = " is not valid UTF-8";
  // Long enough to put the offsets below many chunks into the file once the chunk size is 64: byte
  // 1006 lies in the sixteenth chunk.
  const std::string longText(1000, 'a');
  std::vector<Case> cases;
  for (const int format : {0, 1, 2, 3, 4}) {
    cases.push_back({format, std::string("one two\0three"sv), zeroAt + "7" + zeroEnds});
    // Offsets count from the start of the file, byte-order mark included: 3 for the mark, 1000
    // letters and 3 for " b\n" put the zero at 1006.
    cases.push_back({format, "\xEF\xBB\xBF" + longText + " b\n" + std::string(1, '\0') + "c",
                     zeroAt + "1006" + zeroEnds});
    cases.push_back({format, "one two\n", ""});
  }
  // Format 0 is not in this list because it would read these unmarked bytes as Windows-1252 and
  // count them.
  for (const int format : {1, 2, 3, 4}) {
    cases.push_back({format, "caf\xE9 ok", invalidAt + "3" + invalidEnds});
    // C3 opens a two-byte sequence that the end of the file cuts off. The offset named is that of
    // the opening byte, 1000 + 1.
    cases.push_back({format, longText + "\n\xC3", invalidAt + "1001" + invalidEnds});
  }
  cases.push_back({0, "\xEF\xBB\xBF" + longText + "\xFF", invalidAt + "1003" + invalidEnds});
  cases.push_back({0, std::string("caf\xE9 \0ok"sv), zeroAt + "5" + zeroEnds});
  // In UTF-16 the offset is still in bytes, not characters: the mark, o and k take two bytes each,
  // so the zero unit starts at 6.
  cases.push_back({0, std::string("\xFF\xFEo\0k\0\0\0x\0"sv), zeroAt + "6" + zeroEnds});
  cases.push_back({0, std::string("\xFE\xFF\0o\0k\0\0\0x"sv), zeroAt + "6" + zeroEnds});
  cases.push_back({5, std::string("a\t1\nb\t2\0\nc\t3\n"sv), zeroAt + "7" + zeroEnds});
  cases.push_back({5, "a\t1\n", ""});
  // The checks in the loop are EXPECT, which carries on after a mismatch, so the size is set back
  // below even then.
  detail::SetChunkSize(64);
  for (const Case& c : cases) {
    const testing::TempDir dir;
    FileList files = {dir.Write("input.txt", c.bytes)};
    WordTable table;
    WarningRecorder recorder;
    zmer(table, files, c.format, kCaseSensitive, recorder);
    const std::vector<std::string> expected =
        c.warning.empty() ? std::vector<std::string>{}
                          : std::vector<std::string>{files.front() + ": " + c.warning};
    EXPECT_EQ(recorder.warnings, expected)
        << "format " << c.format << " " << ::testing::PrintToString(c.bytes);
  }
  detail::SetChunkSize(std::size_t{256} << 10);
}

// A list of more lines than a table of as many word types could take in memory is an error
// naming it, found before its first line is read.
TEST(ReadConcordanceTest, NamesTheListWhoseWordTypesCannotFitInMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more memory than the limit allows";
#else
  const testing::TempDir dir;
  // 64 MiB of line feeds are 67,108,864 lines. Even the whole 1 GiB allowed would leave just 16
  // bytes for each.
  const std::string name = dir.Write("lines.txt", std::string(std::size_t{64} << 20, '\n'));
  // The memory limit cannot be raised again by an ordinary process, so it must bind only the child
  // that EXPECT_EXIT starts.
  EXPECT_EXIT(testing::ReadWithLittleMemory(name,
                                            [&] {
                                              FileList files = {name};
                                              WordTable table;
                                              zmer(table, files, 5, kCaseSensitive);
                                            }),
              ::testing::ExitedWithCode(0), "");
#endif
}

TEST(ReadersTest, LowerCaseTheSameWayInATurkishLocale) {
  const std::string text = "I \xC4\xB0 i \xC4\xB1 D\xC4\xB0YARBAKIR Istanbul";
  const Counts plain = Read(0, kFoldCase, "\xEF\xBB\xBF" + text);
  EXPECT_EQ(plain, (Counts{{"i", 3}, {"\xC4\xB1", 1}, {"diyarbakir", 1}, {"istanbul", 1}}));
  // The name is copied because setlocale returns a pointer to storage that a later call may
  // overwrite.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // A failed setlocale leaves the locale as it was, so skipping here has nothing to restore.
  if (std::setlocale(LC_ALL, "tr_TR.UTF-8") == nullptr) {
    GTEST_SKIP() << "no Turkish locale on this system";
  }
  const Counts turkish = Read(0, kFoldCase, "\xEF\xBB\xBF" + text);
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(turkish, plain);
}

}  // namespace
}  // namespace termsift
