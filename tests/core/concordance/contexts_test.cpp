/*
 * Checks how the text to the left and right of a hit is cut, bounded and decoded. FindHits first
 * fills a HitList with the hits and the layout of the file; ContextReader::Read then takes the
 * file, that layout and one hit, and gives the three parts of a concordance line. A compressed
 * file is compared with the same text uncompressed, and DecodeBytes is tried alone on bytes that
 * begin or end inside a character.
 */
#include "core/concordance/contexts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/common/error.h"
#include "core/concordance/hitlist.h"
#include "core/corpus/input/filebytes.h"
#include "tests/support/tempdir.h"

namespace termsift {
namespace {

struct ContextCase {
  std::string bytes;
  int format;
  // Goes to FindHits as it stands, so it is given as a word type (lower-cased, Arabic without
  // marks), while node is the text as the file writes it.
  std::u16string_view word;
  ContextSettings settings;
  std::u16string left;
  std::u16string node;
  std::u16string right;
};

TEST(ContextReaderTest, ReadsTheTextAroundTheFirstHit) {
  const std::vector<ContextCase> cases = {
      {"one two Sea three four", 0, u"sea", {4, false}, u"two ", u"Sea", u" thr"},
      {"Sea", 0, u"sea", {50, false}, u"", u"Sea", u""},
      {"ab\ncd sea ef\r\ngh", 0, u"sea", {50, true}, u"cd ", u"sea", u" ef"},
      {"ab\ncd sea ef\r\ngh", 0, u"sea", {50, false}, u"ab\ncd ", u"sea", u" ef\r\ngh"},
      // The text ends at its first zero byte; multi-byte characters are never cut.
      {std::string("\xC3\xA9\xC3\xA9 sea x\0yz", 13),
       0,
       u"sea",
       {2, false},
       u"\u00E9 ",
       u"sea",
       u" x"},
      {"\xEF\xBB\xBFsea \xD0\x96", 0, u"sea", {50, false}, u"", u"sea", u" \u0416"},
      {"caf\xE9 sea", 0, u"sea", {50, false}, u"caf\u00E9 ", u"sea", u""},
      {std::string("\xFF\xFEs\0e\0a\0 \0x\0", 12), 0, u"sea", {50, false}, u"", u"sea", u" x"},
      {"x \xD8\xA3\xD9\x8E\xD8\xAD\xD9\x85\xD8\xAF y",
       1,
       u"\u0627\u062D\u0645\u062F",
       {50, false},
       u"x ",
       u"\u0623\u064E\u062D\u0645\u062F",
       u" y"},
      {"a\tb c\r\nd", 3, u"a\tb", {50, false}, u"", u"a\tb", u" c\r\nd"},
  };
  const testing::TempDir dir;
  for (const ContextCase& c : cases) {
    // Each case overwrites the same file, so the hits and the reader are made anew in the loop and
    // hold nothing of the bytes before.
    const std::string file = dir.Write("text.txt", c.bytes);
    HitList hits;
    FindHits({file}, c.format, false, c.word, hits);
    ASSERT_FALSE(hits.empty()) << c.bytes;
    ContextReader reader;
    const ConcordanceLine line = reader.Read(file, *hits.files()[0].layout, hits[0], c.settings);
    EXPECT_EQ(line.left, c.left) << c.bytes;
    EXPECT_EQ(line.node, c.node) << c.bytes;
    EXPECT_EQ(line.right, c.right) << c.bytes;
  }
}

// A compressed file is read back from its decoded text, also when a later hit comes first.
TEST(ContextReaderTest, ReadsCompressedFilesFromTheirDecodedText) {
  detail::SetChunkSize(1000);  // the text spans many chunks
  const testing::TempDir dir;
  std::string text;
  // Makes 24890 bytes, about 25 chunks, with one hit in each of the 2000 rounds.
  for (int i = 0; i < 2000; ++i) {
    text += "word" + std::to_string(i) + " sea ";
  }
  const std::string plain = dir.Write("text.txt", text);
  // The -k keeps text.txt, which the plain reader still needs as the reference.
  ASSERT_EQ(std::system(("gzip -k '" + plain + "'").c_str()), 0);
  HitList plainHits;
  HitList packedHits;
  FindHits({plain}, 0, true, u"sea", plainHits);
  FindHits({plain + ".gz"}, 0, true, u"sea", packedHits);
  ASSERT_EQ(packedHits.size(), 2000U);
  ContextReader plainReader;
  ContextReader packedReader;
  const ContextSettings settings{20, false};
  // After the last hit, at byte 24886, index 5 goes back to byte 56, so text already passed is
  // needed again.
  for (const std::size_t index :
       {std::size_t{0}, std::size_t{1999}, std::size_t{5}, std::size_t{1000}, std::size_t{1001}}) {
    const ConcordanceLine expected =
        plainReader.Read(plain, *plainHits.files()[0].layout, plainHits[index], settings);
    const ConcordanceLine line = packedReader.Read(plain + ".gz", *packedHits.files()[0].layout,
                                                   packedHits[index], settings);
    EXPECT_EQ(line.left, expected.left) << index;
    EXPECT_EQ(line.node, u"sea") << index;
    EXPECT_EQ(line.right, expected.right) << index;
  }
  detail::SetChunkSize(std::size_t{256} << 10);
}

TEST(DecodeBytesTest, NeverFails) {
  // A continuation byte at the start is the rest of a cut character and is dropped; a bad byte in
  // the middle becomes U+FFFD.
  EXPECT_EQ(DecodeBytes("\xA9z", TextEncoding::kUtf8), u"z");
  EXPECT_EQ(DecodeBytes("a\xFF"
                        "b",
                        TextEncoding::kUtf8),
            u"a\uFFFDb");
  EXPECT_EQ(DecodeBytes("a\xE2\x82", TextEncoding::kUtf8), u"a");
  EXPECT_EQ(DecodeBytes("\x80", TextEncoding::kWindows1252), u"\u20AC");
  // The odd last byte is half a code unit and is dropped.
  EXPECT_EQ(DecodeBytes("\x04\x16z", TextEncoding::kUtf16BigEndian), u"\u0416");
}

TEST(ContextReaderTest, MissingFileIsAnError) {
  ContextReader reader;
  EXPECT_THROW(reader.ReadBytes("/nonexistent/termsift.txt", 0, 4), Error);
}

}  // namespace
}  // namespace termsift
