/*
 * Writes the same text to temporary files in several encodings, counts them with zmer and compares
 * the word tables. The small encoders turn UTF-16 text into bytes, CountOf reads a file back into
 * a fresh table, and the UTF-8 copy read under the automatic rule serves as the yardstick. Further
 * tests cover compressed input, long input that spans buffers, and unknown names. The guess test
 * hands zmer an observer that records warnings, so it checks what is said about a file rather than
 * its counts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/error.h"
#include "core/common/utf.h"
#include "core/corpus/input/encodingguess.h"
#include "core/corpus/input/encodingname.h"
#include "core/corpus/input/filebytes.h"
#include "core/corpus/zmer.h"
#include "tests/core/corpus/temp_files.h"

// Files in a chosen encoding are counted exactly as the same text in UTF-8 is; with the
// automatic rule, running text read as Windows-1252 that looks like another single-byte encoding
// is named.
namespace termsift {
namespace {

using testing::Contents;
using Counts = std::vector<std::pair<std::string, Count>>;

// Cyrillic (U+0410..U+044F) and ASCII as Windows-1251 bytes.
std::string Windows1251(std::u16string_view text) {
  std::string bytes;
  for (const char16_t unit : text) {
    // U+043C gives 0x43C - 0x410 + 0xC0 = 0xEC. Letters outside the range must be replaced before
    // the call: U+0451 would come to 0x101 and be cut to 0x01.
    bytes += static_cast<char>(unit < 0x80 ? unit : unit - 0x410 + 0xC0);
  }
  return bytes;
}

// Cyrillic (U+0410..U+044F) and ASCII as KOI8-R bytes: the small letters from 0xC0 in the code
// page's own order, the capitals 0x20 above them.
std::string Koi8R(std::u16string_view text) {
  constexpr std::u16string_view kOrder =
      u"\u044E\u0430\u0431\u0446\u0434\u0435\u0444\u0433\u0445\u0438\u0439\u043A\u043B\u043C"
      u"\u043D\u043E\u043F\u044F\u0440\u0441\u0442\u0443\u0436\u0432\u044C\u044B\u0437\u0448"
      u"\u044D\u0449\u0447\u044A";
  std::string bytes;
  for (const char16_t unit : text) {
    if (unit < 0x80) {
      bytes += static_cast<char>(unit);
    } else {
      const bool capital = unit < 0x430;
      // Capitals are looked up by their small letter, 0x20 further on in Unicode. U+041F becomes
      // U+043F, found at 16, and is written as 0xE0 + 16 = 0xF0. A letter that is not in kOrder
      // has no position, so the text must keep to these 32 letters, their capitals and ASCII.
      const std::size_t at = kOrder.find(static_cast<char16_t>(capital ? unit + 0x20 : unit));
      bytes += static_cast<char>((capital ? 0xE0 : 0xC0) + at);
    }
  }
  return bytes;
}

// Czech text as ISO-8859-2 bytes.
std::string Iso88592(std::u16string_view text) {
  const std::vector<std::pair<char16_t, unsigned char>> table = {
      {u'\u00E1', 0xE1}, {u'\u00E9', 0xE9}, {u'\u00ED', 0xED}, {u'\u00FA', 0xFA},
      {u'\u00FD', 0xFD}, {u'\u010D', 0xE8}, {u'\u011B', 0xEC}, {u'\u0148', 0xF2},
      {u'\u0159', 0xF8}, {u'\u0161', 0xB9}, {u'\u0165', 0xBB}, {u'\u016F', 0xF9},
      {u'\u017E', 0xBE}, {u'\u017D', 0xAE}, {u'\u010C', 0xC8}, {u'\u0160', 0xA9}};
  std::string bytes;
  for (const char16_t unit : text) {
    // ASCII passes through unchanged. A letter missing from the table would keep just its low
    // eight bits, U+010F turning into 0x0F, so the text has to keep to the table.
    unsigned char byte = static_cast<unsigned char>(unit);
    for (const auto& [letter, code] : table) {
      if (letter == unit) byte = code;
    }
    bytes += static_cast<char>(byte);
  }
  return bytes;
}

std::string Utf16Le(std::u16string_view text) {
  std::string bytes;
  for (const char16_t unit : text) {
    // Low byte first, without a byte order mark: U+4E2D becomes 2D 4E. The two halves of a
    // surrogate pair are written one after the other like any other units.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// "Hello, world! Hello again" in Russian, and its frequency list, and a list of words.
const std::u16string kRussian =
    u"\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440! \u041F\u0440\u0438\u0432\u0435"
    u"\u0442 \u0441\u043D\u043E\u0432\u0430\r\n\u044E\u0433 \u0451\u0436\u0438\u043A\t3\n";
// "Yellow horse groaned" and more, in Czech.
const std::u16string kCzech =
    u"\u017Dlu\u0165ou\u010Dk\u00FD k\u016F\u0148 \u00FAp\u011Bl \u010F\u00E1belsk\u00E9 \u00F3dy"
    u" \u0160\u0165astn\u00FD \u017Elu\u0165ou\u010Dk\u00FD\t2\nP\u0159\u00EDli\u0161 "
    u"\u010Derven\u00ED\t5\n";

struct EncodedFile {
  const char* encoding;
  // What the bytes stand for after the letters the encoder cannot write were replaced; the UTF-8
  // twin must be made from this and not from the constants above.
  std::u16string text;
  std::string bytes;
};

std::vector<EncodedFile> EncodedFiles() {
  // ISO-8859-2 has no U+010F (d with caron) or U+00F3 as this table writes them: keep the
  // Czech text to the letters of the table.
  std::u16string czech = kCzech;
  for (char16_t& unit : czech) {
    if (unit == u'\u010F') unit = u'd';
    if (unit == u'\u00F3') unit = u'o';
  }
  std::u16string russian = kRussian;
  for (char16_t& unit : russian) {
    if (unit == u'\u0451') unit = u'\u0435';  // yo is outside U+0410..U+044F
  }
  return {
      {"windows-1251", russian, Windows1251(russian)},
      {"KOI8-R", russian, Koi8R(russian)},
      {"iso-8859-2", czech, Iso88592(czech)},
      {"utf-16le", russian + czech, Utf16Le(russian + czech)},
      {"UTF-8", czech, ToUtf8(czech)},
  };
}

Counts CountOf(const std::string& file, int format, const std::string& encoding) {
  WordTable table;
  FileList files = {file};
  zmer(table, files, format, true, SilentReadObserver(), encoding);
  return Contents(table);
}

// Sets the chunk size for the enclosing scope. The setting outlives a test, so the destructor puts
// 256 KiB back even when an ASSERT leaves the test early. It restores that fixed size and not the
// former one, so these objects are not to be nested.
class ChunkSize {
 public:
  explicit ChunkSize(std::size_t size) { detail::SetChunkSize(size); }
  ~ChunkSize() { detail::SetChunkSize(std::size_t{256} << 10); }
};

TEST(ListEncodingTest, CountsAFileInItsEncodingAsTheSameTextInUtf8) {
  const testing::TempDir dir;
  for (const EncodedFile& encoded : EncodedFiles()) {
    const std::string file = dir.Write("encoded", encoded.bytes);
    const std::string utf8 = dir.Write("utf8.txt", ToUtf8(encoded.text));
    for (const int format : {0, 1, 2, 3, 4, 5}) {
      // With 7-byte chunks words must be joined across chunk ends: the six-letter Cyrillic word
      // that opens the Russian text takes 12 bytes in UTF-8.
      for (const std::size_t chunk : {std::size_t{256} << 10, std::size_t{7}}) {
        const ChunkSize size(chunk);
        const Counts expected = CountOf(utf8, format, "auto");
        // Two empty results would compare equal and prove nothing.
        ASSERT_FALSE(expected.empty()) << format;
        EXPECT_EQ(CountOf(file, format, encoded.encoding), expected)
            << encoded.encoding << ", format " << format << ", chunks of " << chunk;
      }
    }
  }
}

TEST(ListEncodingTest, ReadsTheFileAsTheAutomaticRuleWouldNot) {
  const testing::TempDir dir;
  const std::string file =
      dir.Write("ru.txt", Windows1251(u"\u043C\u0438\u0440 \u043C\u0438\u0440"));
  // The bytes are EC E8 F0. As Windows-1251 they are the three Cyrillic letters; under the
  // automatic rule they are not valid UTF-8, so they are read as Windows-1252 and give U+00EC
  // U+00E8 U+00F0.
  EXPECT_EQ(CountOf(file, 0, "windows-1251"), (Counts{{"\xD0\xBC\xD0\xB8\xD1\x80", 2}}));
  EXPECT_EQ(CountOf(file, 0, "auto"), (Counts{{"\xC3\xAC\xC3\xA8\xC3\xB0", 2}}));
  EXPECT_EQ(CountOf(file, 0, "AUTO"), CountOf(file, 0, "auto"));
  EXPECT_TRUE(CountOf(file, 1, "auto").empty());  // not UTF-8
}

TEST(ListEncodingTest, DecodesACompressedFileAfterDecompressingIt) {
  const testing::TempDir dir;
  // The first 30 units end just before U+0451, which Koi8R cannot write.
  const std::string text = Koi8R(kRussian.substr(0, 30));
  const std::string plain = dir.Write("koi8.txt", text);
  for (const char* tool : {"gzip -c", "xz -c", "zstd -q -c", "bzip2 -c"}) {
    // The ending gives no hint of the compression, so it has to be told from the content.
    const std::string packed = plain + ".packed";
    const std::string command = std::string(tool) + " < '" + plain + "' > '" + packed + "'";
    // The four tools must be installed: a command that fails ends the test here.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(CountOf(packed, 0, "koi8-r"), CountOf(plain, 0, "koi8-r")) << tool;
  }
}

// Past the converter's input buffer: sequences of two, three and four bytes (a surrogate pair)
// cut by every boundary a buffer may have.
TEST(ListEncodingTest, CarriesTheConverterStateAcrossItsBuffers) {
  const testing::TempDir dir;
  std::u16string text;
  for (int i = 0; text.size() < 300000; ++i) {
    text += u"\u043C\u0438\u0440\u4E2D x\U0001F600y ";
    // Pieces are 12, 13 and 13 units long in turn, so the longer characters keep shifting against
    // buffer boundaries instead of meeting them at one fixed offset.
    text += i % 3 == 0 ? u"\r\n" : u"ab ";
  }
  const std::string utf8 = dir.Write("utf8.txt", ToUtf8(text));
  const std::string utf16 = dir.Write("utf16.txt", Utf16Le(text));
  const std::string marked = dir.Write("marked.txt", "\xFF\xFE" + Utf16Le(text));
  for (const int format : {0, 3}) {
    const Counts expected = CountOf(utf8, format, "auto");
    EXPECT_EQ(CountOf(utf8, format, "utf-8"), expected) << format;
    EXPECT_EQ(CountOf(utf16, format, "utf-16le"), expected) << format;
    // The byte order mark must be dropped even though the encoding was named, or it would stick to
    // the first word and change the counts.
    EXPECT_EQ(CountOf(marked, format, "utf-16le"), expected) << format;
  }
}

TEST(ListEncodingTest, AnUnknownEncodingIsAnErrorBeforeAnythingIsRead) {
  const testing::TempDir dir;
  WordTable table;
  FileList files = {dir.Write("a.txt", "word")};
  try {
    zmer(table, files, 0, true, SilentReadObserver(), "x-no-such-encoding");
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Unknown encoding \"x-no-such-encoding\".");
  }
  // The file does hold a word, so an empty table shows that the name was refused before counting.
  EXPECT_EQ(table.size(), 0U);
  EXPECT_NO_THROW(CheckEncodingName("auto"));
  EXPECT_NO_THROW(CheckEncodingName("windows-1250"));
  EXPECT_THROW(CheckEncodingName(""), Error);
}

class WarningRecorder : public ReadObserver {
 public:
  void FileWarning(const std::string& file, const std::string& text) override {
    warnings.push_back(file + ": " + text);
  }
  std::vector<std::string> warnings;
};

// A paragraph of ordinary Russian prose, long enough for the detector to be sure.
std::u16string RussianProse() {
  const std::u16string sentence = FromUtf8(
      "\xD0\x92 \xD1\x8D\xD1\x82\xD0\xBE\xD0\xBC \xD0\xB3\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB4\xD0\xB5 "
      "\xD0\xB6\xD0\xB8\xD0\xB2\xD1\x83\xD1\x82 \xD0\xBB\xD1\x8E\xD0\xB4\xD0\xB8, "
      "\xD0\xBA\xD0\xBE\xD1\x82\xD0\xBE\xD1\x80\xD1\x8B\xD0\xB5 \xD0\xBB\xD1\x8E\xD0\xB1\xD1\x8F"
      "\xD1\x82 \xD1\x81\xD0\xB2\xD0\xBE\xD0\xB9 \xD0\xBA\xD1\x80\xD0\xB0\xD0\xB9 \xD0\xB8 "
      "\xD1\x87\xD0\xB8\xD1\x82\xD0\xB0\xD1\x8E\xD1\x82 \xD0\xBA\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB8 "
      "\xD0\xBF\xD0\xBE \xD0\xB2\xD0\xB5\xD1\x87\xD0\xB5\xD1\x80\xD0\xB0\xD0\xBC. "
      "\xD0\x9E\xD0\xBD\xD0\xB8 \xD0\xB3\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x80\xD1\x8F\xD1\x82 \xD0\xBE "
      "\xD0\xBF\xD0\xBE\xD0\xB3\xD0\xBE\xD0\xB4\xD0\xB5, \xD0\xBE \xD1\x80\xD0\xB0\xD0\xB1\xD0\xBE"
      "\xD1\x82\xD0\xB5 \xD0\xB8 \xD0\xBE \xD1\x82\xD0\xBE\xD0\xBC, \xD1\x87\xD1\x82\xD0\xBE "
      "\xD0\xB1\xD1\x83\xD0\xB4\xD0\xB5\xD1\x82 \xD0\xB7\xD0\xB0\xD0\xB2\xD1\x82\xD1\x80\xD0\xB0."
      "\n");
  std::u16string prose;
  for (int i = 0; i < 20; ++i) prose += sentence;
  return prose;
}

// Czech prose, in the letters that Iso88592 knows.
std::u16string CzechProse() {
  // Cut around dom because the d would otherwise be taken as a further digit of the escape \x9B.
  const std::u16string sentence = FromUtf8(
      "V\xC5\xA1ichni lid\xC3\xA9 se rod\xC3\xAD svobodn\xC3\xAD a sob\xC4\x9B rovn\xC3\xAD "
      "co do d\xC5\xAFstojnosti a pr\xC3\xA1v. Jsou nad\xC3\xA1ni rozumem a sv\xC4\x9B"
      "dom"
      "\xC3\xADm a maj\xC3\xAD spolu jednat v duchu bratrstv\xC3\xAD. P\xC5\x99\xC3\xADli"
      "\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88 \xC3\xBAp"
      "\xC4\x9Bl.\n");
  std::u16string prose;
  for (int i = 0; i < 30; ++i) prose += sentence;
  return prose;
}

TEST(EncodingGuessTest, NamesTheLikelyEncodingOfRunningTextReadAsWindows1252) {
  const testing::TempDir dir;
  const std::u16string prose = RussianProse();
  const struct {
    std::string bytes;
    std::string named;  // empty: no warning
  } cases[] = {
      {Windows1251(prose), "windows-1251"},
      {Koi8R(prose), "KOI8-R"},
      {Iso88592(CzechProse()), "ISO-8859-2"},
      {"Caf\xE9 cr\xE8me \xE0 la fran\xE7"
       "aise, na\xEFve fa\xE7"
       "ade, d\xE9j\xE0 vu. "
       "Le gar\xE7on a mang\xE9 une cr\xEApe tr\xE8s d\xE9licieuse pr\xE8s de la for\xEAt.\n",
       ""},
      {ToUtf8(prose), ""},
  };
  for (const auto& c : cases) {
    const std::string file = dir.Write("text.txt", c.bytes);
    WarningRecorder recorder;
    WordTable table;
    FileList files = {file};
    zmer(table, files, 0, true, recorder);
    const std::vector<std::string> expected =
        c.named.empty() ? std::vector<std::string>{}
                        : std::vector<std::string>{file + ": " + LikelyEncodingWarning(c.named)};
    // The whole list is compared, so a second warning for the same file would fail too. The French
    // text really is Windows-1252 and the UTF-8 text is not read as such, so both expect none.
    EXPECT_EQ(recorder.warnings, expected) << c.named;
    // A chosen encoding is not second-guessed.
    WarningRecorder chosen;
    WordTable again;
    zmer(again, files, 0, true, chosen, "windows-1252");
    EXPECT_TRUE(chosen.warnings.empty());
  }
  // The cases above build their expected text with this same function, so its wording has to be
  // pinned once here.
  EXPECT_EQ(LikelyEncodingWarning("KOI8-R"),
            "read as Windows-1252, but it looks like KOI8-R text; choose that encoding for its "
            "list to read it so");
}

}  // namespace
}  // namespace termsift
