/*
 * Feeds literal byte strings to the decoder and compares the UTF-16 lines that come out.
 * Utf8FileText and StandardFileText first turn bytes into an EncodedText, whose encoding is
 * settled there; Lines then drains a LineReader over it. The tables cover line ends, byte order
 * marks, zero bytes and bytes that do not fit the encoding, and the last test checks Windows-1252
 * one byte at a time.
 */
#include "core/corpus/input/decoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace termsift {
namespace {

using namespace std::string_view_literals;

std::vector<std::u16string> Lines(EncodedText text) {
  std::vector<std::u16string> lines;
  LineReader reader(text);
  // Next has to replace what the line holds: were it to append, this text would turn up in the
  // first line and no case with lines would match.
  std::u16string line = u"left over from before";
  while (reader.Next(line)) {
    lines.push_back(line);
  }
  return lines;
}

struct LinesCase {
  // Built from sv literals, as a view made from a plain char pointer would stop at the first zero
  // byte and cut cases such as ab\0cd short.
  std::string_view bytes;
  std::vector<std::u16string> lines;
};

TEST(Utf8FileTextTest, SplitsValidTextIntoLines) {
  // Some literals are split after a byte order mark because a hex escape swallows the hex digits
  // behind it: \xBF followed by caf would read on into the c, a and f.
  const LinesCase cases[] = {
      {""sv, {}},
      {"\xEF\xBB\xBF"sv, {}},
      {"one"sv, {u"one"}},
      {"a\r\nb\rc\nd"sv, {u"a", u"b", u"c", u"d"}},
      {"a\n\rb"sv, {u"a", u"", u"b"}},
      {"a\n"sv, {u"a"}},
      {"a\r\n"sv, {u"a"}},
      {"\n"sv, {u""}},
      {"\r\n\r\n"sv, {u"", u""}},
      {"\r\r"sv, {u"", u""}},
      {"a\n\n"sv, {u"a", u""}},
      {"0123456789abcdef\rX\r\n"sv, {u"0123456789abcdef", u"X"}},
      {"ab\0cd\nef"sv, {u"ab"}},
      {"ab\n\0cd"sv, {u"ab"}},
      {"\0abc"sv, {}},
      {"\xEF\xBB\xBF"
       "caf\xC3\xA9"sv,
       {u"caf\u00E9"}},
      {"\xEF\xBB\xBF\xEF\xBB\xBFx"sv, {u"\uFEFFx"}},
      {"long ascii run \xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80!"sv,
       {u"long ascii run \u00E9t\u00E9 \u20AC \U0001F600!"}},
      {"ok\nbad \xFF"sv, {}},
      {"ok\0\xFF"sv, {}},
      {"\xEF\xBB\xBF\xC0\xAF"sv, {}},
      {"\xFF\xFE"
       "a\0"sv,
       {}},
  };
  for (const LinesCase& c : cases) {
    EXPECT_EQ(Lines(Utf8FileText(c.bytes)), c.lines)
        << ::testing::PrintToString(std::string(c.bytes));
  }
}

TEST(StandardFileTextTest, ChoosesTheEncodingByByteOrderMark) {
  EXPECT_EQ(StandardFileText("\xEF\xBB\xBFx"sv).encoding, TextEncoding::kUtf8);
  EXPECT_EQ(StandardFileText("\xFF\xFEx\0"sv).encoding, TextEncoding::kUtf16LittleEndian);
  EXPECT_EQ(StandardFileText("\xFE\xFF\0x"sv).encoding, TextEncoding::kUtf16BigEndian);
  EXPECT_EQ(StandardFileText("caf\xC3\xA9"sv).encoding, TextEncoding::kUtf8);
  EXPECT_EQ(StandardFileText("caf\xE9"sv).encoding, TextEncoding::kWindows1252);
  // The text ends at the zero byte, yet the 0xE9 behind it still counts in the choice: it is not
  // valid UTF-8, so the whole is taken as Windows-1252.
  EXPECT_EQ(StandardFileText("caf\xC3\xA9\0\xE9"sv).encoding, TextEncoding::kWindows1252);
}

TEST(StandardFileTextTest, DecodesEachEncodingIntoLines) {
  const LinesCase cases[] = {
      {"\xEF\xBB\xBF"
       "caf\xC3\xA9\nx"sv,
       {u"caf\u00E9", u"x"}},
      {"\xEF\xBB\xBF"
       "caf\xE9"sv,
       {}},
      {"caf\xC3\xA9"sv, {u"caf\u00E9"}},
      {"caf\xE9 \xC3\xA9"sv, {u"caf\u00E9 \u00C3\u00A9"}},
      {"\x80\x81\x8A\x8D\x8F\x90\x9D\x9F\xA0\xE9\xFF"sv,
       {u"\u20AC\u0081\u0160\u008D\u008F\u0090\u009D\u0178\u00A0\u00E9\u00FF"}},
      {"a\r\n\rb\0c"sv, {u"a", u"", u"b"}},
      {"\xFF\xFE"
       "a\0\r\0\n\0b\0\n\0\r\0c\0X"sv,
       {u"a", u"b", u"", u"c"}},
      {"\xFE\xFF\0a\0\r\0b\0\n"sv, {u"a", u"b"}},
      {"\xFF\xFE"
       "a\0\0\0b\0"sv,
       {u"a"}},
      {"\xFF\xFE"
       "\x3D\xD8x\0\0\xDC"sv,
       {u"\xD83Dx\xDC00"}},
      {"\xFE\xFF\x04\x2F\xD8\x3D"sv, {u"\u042F\xD83D"}},
      {"\xFF\xFE"sv, {}},
      {"\xFF\xFEZ"sv, {}},
      {"\xFF"sv, {u"\u00FF"}},
  };
  for (const LinesCase& c : cases) {
    EXPECT_EQ(Lines(StandardFileText(c.bytes)), c.lines)
        << ::testing::PrintToString(std::string(c.bytes));
  }
}

TEST(Windows1252UnitTest, MapsTheWholeCodePage) {
  const std::u16string high =
      u"\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D"
      u"\u017D\u008F\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A"
      u"\u0153\u009D\u017E\u0178";
  for (int byte = 0; byte < 256; ++byte) {
    // Only 0x80 to 0x9F are looked up: 0x80 takes high[0], U+20AC, and 0x9F takes high[31],
    // U+0178. Other bytes equal their code point.
    const char16_t expected = byte >= 0x80 && byte < 0xA0
                                  ? high[static_cast<std::size_t>(byte - 0x80)]
                                  : static_cast<char16_t>(byte);
    EXPECT_EQ(Windows1252Unit(static_cast<unsigned char>(byte)), expected) << byte;
  }
}

}  // namespace
}  // namespace termsift
