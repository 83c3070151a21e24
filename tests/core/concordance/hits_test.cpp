/*
 * Checks that searching a file for a word type finds the occurrences that counting gives, and
 * where each one stands. In the main check zmer counts a file into a WordTable, FindWordHits
 * searches for each entry, and SearchedWordType turns the bytes of each hit back into a word type,
 * so counting, searching and reading back have to agree. Other tests compare offsets and lines
 * with fixed values, name the encoding of the file, or give input that is refused or has no text.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/common/error.h"
#include "core/common/utf.h"
#include "core/concordance/contexts.h"
#include "core/concordance/hitlist.h"
#include "core/corpus/counts/wordtable.h"
#include "core/corpus/hits/findhits.h"
#include "core/corpus/input/filebytes.h"
#include "core/corpus/zmer.h"
#include "tests/support/tempdir.h"

namespace termsift {

// Stands in the namespace of WordHit, outside the unnamed one, because GoogleTest finds it by
// argument-dependent lookup. The order is that of the initialisers in the cases below, so a
// failure can be compared with them directly.
void PrintTo(const WordHit& hit, std::ostream* out) {
  *out << "{" << hit.offset << ", " << hit.line << ", " << hit.length << "}";
}

namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// Running text with case variants, words split by a chunk boundary or a line end of each kind,
// long words, letters of several scripts and Arabic with vowel marks, tatweel and alef forms.
constexpr std::string_view kRunningText =
    "The sea, the SEA; theSea the\r\nsea\rThe\nsea.\n"
    "internationalization Internationalization INTERNATIONALIZATION\n"
    "\xC3\x8Ele \xC3\xAEle \xC3\x8ELE \xD0\x9C\xD0\xBE\xD1\x80\xD0\xB5 "
    "\xD0\xBC\xD0\xBE\xD1\x80\xD0\xB5\n"
    "\xD8\xA3\xD9\x8E\xD8\xAD\xD9\x92\xD9\x85\xD9\x8E\xD8\xAF \xD8\xA7\xD8\xAD\xD9\x85\xD8\xAF "
    "\xD8\xA3\xD8\xAD\xD9\x85\xD8\xAF \xD9\x83\xD8\xAA\xD9\x80\xD9\x80\xD8\xA7\xD8\xA8 "
    "\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8\n";

// A word list with a TAB inside words (format 3), spaces inside them (format 4), an empty line
// and case variants.
constexpr std::string_view kWordList =
    "a\tb c A\tB\r\nsea Sea\tthe sea\n\nlast line a\tb\n"
    "\xC3\x8Ele \xC3\xAEle\n";

struct Fixture {
  std::string_view name;
  std::string bytes;
  // The Windows-1252 file is listed for format 0 alone: ExpectHitsEqualCounts requires a layout,
  // and a file that is not UTF-8 has none in format 1, as a test below checks.
  std::vector<int> formats;
};

// Begins with the byte-order mark, then splits each code unit in two: U+041C gives 1C 04 in
// little-endian order and 04 1C in big-endian order.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

std::vector<Fixture> Fixtures() {
  const std::u16string text = FromUtf8(kRunningText);
  return {
      {"utf8.txt", std::string(kRunningText), {0, 1, 2, 3, 4}},
      {"marked.txt", "\xEF\xBB\xBF" + std::string(kRunningText), {0, 1, 2, 3, 4}},
      {"cp1252.txt", "Caf\xE9 caf\xE9 CAF\xC9\r\n\x8A\x9A\n caf\xE9s", {0}},
      {"utf16le.txt", Utf16(text, false), {0}},
      {"utf16be.txt", Utf16(text, true), {0}},
      {"list.txt", std::string(kWordList), {2, 3, 4}},
      {"nul.txt", "sea sea\nsea\0sea sea"s, {0, 1, 2, 3, 4}},
  };
}

// The text of the hit's bytes, as the line of a concordance shows it.
std::u16string NodeText(const std::string& file, const TextLayout& layout, const WordHit& hit) {
  // Offset and length count bytes, not characters, so the raw bytes are read first and decoded
  // afterwards in the encoding the search found.
  ContextReader reader;
  return DecodeBytes(reader.ReadBytes(file, hit.offset, hit.length), layout.encoding);
}

// The hits of every word type of the table that counting gives, against its count; each hit's
// bytes, taken as a search, mean that word type.
void ExpectHitsEqualCounts(const testing::TempDir& dir, const Fixture& fixture, int format,
                           bool caseSensitive) {
  SCOPED_TRACE(std::string(fixture.name) + " format " + std::to_string(format) +
               (caseSensitive ? " case-sensitive" : " folded"));
  const std::string file = dir.Write(fixture.name, fixture.bytes);
  FileList files{file};
  WordTable table;
  zmer(table, files, format, caseSensitive);
  // With an empty table the loop below would run no round and the test would pass without checking
  // a hit.
  ASSERT_FALSE(table.empty());
  for (const WordTable::Entry& entry : table) {
    std::vector<WordHit> hits;
    const std::optional<TextLayout> layout = FindWordHits(
        file, format, caseSensitive, entry.word, [&](const WordHit& hit) { hits.push_back(hit); });
    ASSERT_TRUE(layout);
    EXPECT_EQ(hits.size(), entry.cell.H) << ToUtf8(entry.word);
    for (const WordHit& hit : hits) {
      // In a folded search for "sea" the hit may read "SEA"; folding what was read has to lead
      // back to "sea". In format 1 the same holds for Arabic written with vowel marks.
      EXPECT_EQ(SearchedWordType(NodeText(file, *layout, hit), format, caseSensitive), entry.word)
          << ToUtf8(entry.word) << " at " << hit.offset;
    }
  }
}

// Holds a chunk size for the life of the object. The destructor sets 256 KiB rather than the size
// found before, so one object inside another would not bring back the outer size.
class ChunkSize {
 public:
  explicit ChunkSize(std::size_t size) { detail::SetChunkSize(size); }
  ~ChunkSize() { detail::SetChunkSize(std::size_t{256} << 10); }
};

TEST(FindWordHitsTest, HitsAreTheOccurrencesCounted) {
  const testing::TempDir dir;
  for (const Fixture& fixture : Fixtures()) {
    for (const int format : fixture.formats) {
      for (const bool caseSensitive : {true, false}) {
        ExpectHitsEqualCounts(dir, fixture, format, caseSensitive);
      }
    }
  }
}

TEST(FindWordHitsTest, HitsAreTheOccurrencesCountedAcrossSmallChunks) {
  // With chunks of 5 bytes the 20 letters of "internationalization" reach over at least four of
  // them, and two-byte letters and CR LF pairs can be split. The object needs a name: a temporary
  // would be destroyed before the first file is read.
  const ChunkSize small(5);
  const testing::TempDir dir;
  for (const Fixture& fixture : Fixtures()) {
    for (const int format : fixture.formats) {
      ExpectHitsEqualCounts(dir, fixture, format, false);
    }
  }
}

struct PlaceCase {
  int format;
  bool caseSensitive;
  std::string_view bytes;
  std::u16string_view query;
  std::vector<WordHit> hits;
};

TEST(FindWordHitsTest, HitsStandWhereTheWordIsWritten) {
  const std::vector<PlaceCase> cases = {
      {0,
       false,
       "The sea\r\nsea\rSEA\n\nsea",
       u"Sea",
       {{4, 1, 3}, {9, 2, 3}, {13, 3, 3}, {18, 5, 3}}},
      {0, true, "The sea\r\nsea\rSEA\n\nsea", u"SEA", {{13, 3, 3}}},
      // Vowel marks and alef forms are part of the hit as written.
      {1,
       true,
       "x "
       "\xD8\xA3\xD9\x8E\xD8\xAD\xD9\x92\xD9\x85\xD9\x8E\xD8\xAF\n\xD8\xA7\xD8\xAD\xD9\x85\xD8\xAF",
       u"\u0623\u064E\u062D\u0645\u062F",
       {{2, 1, 14}, {17, 2, 8}}},
      // Superscript alef and the Uthmani sukun stay inside the word: left out of the Arabic
      // word type, kept in the running-text one.
      {1,
       true,
       "\xD9\x87\xD9\xB0\xD8\xB0\xD8\xA7 \xD9\x87\xD8\xB0\xD8\xA7 \xD9\x87\xDB\xA1\xD8\xB0\xD8\xA7",
       u"\u0647\u0630\u0627",
       {{0, 1, 8}, {9, 1, 6}, {16, 1, 8}}},
      {0,
       true,
       "\xEF\xBB\xBF\xD9\x87\xD9\xB0\xD8\xB0\xD8\xA7 \xD9\x87\xD8\xB0\xD8\xA7",
       u"\u0647\u0670\u0630\u0627",
       {{3, 1, 8}}},
      {2, false, "sea\r\nSea\n\nsea x\nSEA", u"sea", {{0, 1, 3}, {5, 2, 3}, {16, 5, 3}}},
      {3, true, "a\tb c\r\na\tb", u"a\tb", {{0, 1, 3}, {7, 2, 3}}},
      {4, true, "a b\tc\na b", u"a b", {{0, 1, 3}, {6, 2, 3}}},
  };
  const testing::TempDir dir;
  for (const PlaceCase& c : cases) {
    const std::string file = dir.Write("place.txt", c.bytes);
    std::vector<WordHit> hits;
    // The search compares word types, so the query is first brought into that form: "Sea" becomes
    // "sea" when case is ignored.
    FindWordHits(file, c.format, c.caseSensitive,
                 SearchedWordType(c.query, c.format, c.caseSensitive),
                 [&](const WordHit& hit) { hits.push_back(hit); });
    // PrintToString shows TABs and line ends as escapes, which keeps the message on one line.
    EXPECT_EQ(hits, c.hits) << "format " << c.format << " "
                            << ::testing::PrintToString(std::string(c.bytes));
  }
}

// "Sea, sea! SEA / sea blue. Blue sea" in Russian, in two single-byte encodings.
struct EncodedText {
  std::string encoding;
  std::string bytes;
};

const EncodedText kRussianTexts[] = {
    {"windows-1251",
     "\xCC\xEE\xF0\xE5, \xEC\xEE\xF0\xE5! \xCC\xCE\xD0\xC5\r\n\xEC\xEE\xF0\xE5 "
     "\xF1\xE8\xED\xE5\xE5. \xD1\xE8\xED\xE5\xE5 \xEC\xEE\xF0\xE5"},
    {"KOI8-R",
     "\xED\xCF\xD2\xC5, \xCD\xCF\xD2\xC5! \xED\xEF\xF2\xE5\r\n\xCD\xCF\xD2\xC5 "
     "\xD3\xC9\xCE\xC5\xC5. \xF3\xC9\xCE\xC5\xC5 \xCD\xCF\xD2\xC5"},
};

TEST(FindHitsTest, FilesInAChosenEncodingHaveTheHitsCountedInIt) {
  const testing::TempDir dir;
  for (const EncodedText& text : kRussianTexts) {
    for (const bool caseSensitive : {true, false}) {
      SCOPED_TRACE(text.encoding + (caseSensitive ? " case-sensitive" : " folded"));
      FileList files{dir.Write("russian.txt", text.bytes)};
      WordTable table;
      zmer(table, files, 0, caseSensitive, SilentReadObserver(), text.encoding);
      // Case-sensitive, the text has three spellings of the first word and two of the second, so
      // five types; folded, these become two types with five and two occurrences.
      ASSERT_EQ(table.size(), caseSensitive ? 5U : 2U);
      for (const WordTable::Entry& entry : table) {
        HitList hits;
        FindHits(files, 0, caseSensitive, entry.word, hits, SilentReadObserver(), text.encoding);
        EXPECT_EQ(hits.size(), entry.cell.H) << ToUtf8(entry.word);
        // The bytes carry no mark of their encoding, so the reader has to be given the same name
        // as the search.
        ContextReader reader(text.encoding);
        for (std::size_t i = 0; i < hits.size(); ++i) {
          const TextLayout& layout = *hits.files()[0].layout;
          const ConcordanceLine line = reader.Read(files[0], layout, hits[i], {50, false});
          EXPECT_EQ(SearchedWordType(line.node, 0, caseSensitive), entry.word);
        }
      }
    }
  }
}

TEST(ContextReaderTest, ShowsTextInAChosenEncodingDecoded) {
  const testing::TempDir dir;
  for (const EncodedText& text : kRussianTexts) {
    const std::string file = dir.Write("russian.txt", text.bytes);
    HitList hits;
    FindHits({file}, 0, true, u"\u0441\u0438\u043D\u0435\u0435", hits, SilentReadObserver(),
             text.encoding);
    // The capitalised form of the word also occurs, but the search is case-sensitive and leaves it
    // out.
    ASSERT_EQ(hits.size(), 1U) << text.encoding;
    // The text ends where its UTF-8 form does: a Cyrillic letter takes two bytes.
    std::size_t decodedSize = 0;
    for (const char byte : text.bytes) {
      decodedSize += static_cast<unsigned char>(byte) < 0x80 ? 1 : 2;
    }
    // The file has 40 bytes, 30 of them letters, so the end is at 30 * 2 + 10 = 70. Positions
    // therefore belong to the decoded text and cannot be used on the bytes of the file.
    EXPECT_EQ(hits.files()[0].layout->end, decodedSize) << text.encoding;
    ContextReader reader(text.encoding);
    // The width counts characters: CR, LF, four letters and a space make the 7 on the left.
    const ConcordanceLine line = reader.Read(file, *hits.files()[0].layout, hits[0], {7, false});
    EXPECT_EQ(line.left, u"\r\n\u043C\u043E\u0440\u0435 ") << text.encoding;
    EXPECT_EQ(line.node, u"\u0441\u0438\u043D\u0435\u0435") << text.encoding;
    EXPECT_EQ(line.right, u". \u0421\u0438\u043D\u0435\u0435") << text.encoding;
  }
}

TEST(FindHitsTest, UnknownEncodingIsRefused) {
  const testing::TempDir dir;
  HitList hits;
  try {
    FindHits({dir.Write("a.txt", "sea")}, 0, true, u"sea", hits, SilentReadObserver(), "no-such");
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Unknown encoding \"no-such\".");
  }
  // The encoding is refused before any file is entered in the list.
  EXPECT_TRUE(hits.files().empty());
}

TEST(FindWordHitsTest, FrequencyListsHoldNoText) {
  const testing::TempDir dir;
  const std::string file = dir.Write("list.txt", "sea\t3\n");
  EXPECT_FALSE(FormatHoldsText(5));
  EXPECT_TRUE(FormatHoldsText(4));
  try {
    FindWordHits(file, 5, true, u"sea", [](const WordHit&) {});
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "A frequency list holds no text to show.");
  }
}

TEST(FindWordHitsTest, FileThatDoesNotDecodeHasNoText) {
  const testing::TempDir dir;
  const std::string file = dir.Write("bad.txt", "sea \xFF sea");
  // The first "sea" comes before the bad byte, yet the callback must not run for it: the result is
  // no layout and no hits, not the hits up to the error.
  EXPECT_FALSE(FindWordHits(file, 1, true, u"sea", [](const WordHit&) { FAIL(); }));
}

TEST(FindHitsTest, KeepsTheHitsOfEveryFileOfTheList) {
  const testing::TempDir dir;
  FileList files{dir.Write("a.txt", "sea sky sea"), dir.Write("b.txt", "sky"),
                 dir.Write("c.txt", "Sea")};
  HitList hits;
  FindHits(files, 0, false, u"sea", hits);
  ASSERT_EQ(hits.size(), 3U);
  // A file without hits keeps its entry, so indexes into files() match the list searched. Hits are
  // numbered across all files: 0 and 1 lie in the first and 2 in the third, while offsets start
  // again in each file.
  ASSERT_EQ(hits.files().size(), 3U);
  EXPECT_EQ(hits.files()[0].layout->end, 11U);
  EXPECT_EQ(hits.FileOf(0), 0U);
  EXPECT_EQ(hits.FileOf(1), 0U);
  EXPECT_EQ(hits.FileOf(2), 2U);
  EXPECT_EQ(hits.HitsIn(0), 2U);
  EXPECT_EQ(hits.HitsIn(1), 0U);
  EXPECT_EQ(hits.HitsIn(2), 1U);
  EXPECT_EQ(hits.files()[0].size, 11U);
  EXPECT_EQ(hits[1].offset, 8U);
}

TEST(SearchedWordTypeTest, FoldsAndNormalisesAsTheReaderDoes) {
  EXPECT_EQ(SearchedWordType(u"The", 0, false), u"the");
  EXPECT_EQ(SearchedWordType(u"The", 0, true), u"The");
  // Format 5 keeps the case even when folding is asked for. Format 1 drops the vowel mark and the
  // tatweel and makes the alef plain, also when case-sensitive, so six units become four.
  EXPECT_EQ(SearchedWordType(u"The", 5, false), u"The");
  EXPECT_EQ(SearchedWordType(u"\u0623\u064E\u062D\u0640\u0645\u062F", 1, true),
            u"\u0627\u062D\u0645\u062F");
}

}  // namespace
}  // namespace termsift
