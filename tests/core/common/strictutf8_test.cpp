/*
 * Compares the strict UTF-8 checks with two independent measures. A table of hand-picked byte
 * strings covers the edges: the shortest and longest values, the surrogate range and the upper
 * bound. The second test builds thousands of random texts, damages half of them, and holds both
 * IsStrictUtf8 and StrictUtf8Prefix to a slow reference decoder that follows the definition
 * directly. A failure prints the text with its bytes escaped, since raw invalid bytes would not be
 * readable.
 */
#include "core/common/strictutf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>

namespace termsift {
namespace {

using namespace std::string_view_literals;

struct Utf8Case {
  std::string_view bytes;
  bool valid;
};

TEST(IsStrictUtf8Test, AcceptsWellFormedTextOnly) {
  const Utf8Case cases[] = {
      {""sv, true},
      {"plain ascii text, longer than eight bytes"sv, true},
      {"caf\xC3\xA9"sv, true},
      {"\xE2\x82\xAC"sv, true},                       // U+20AC
      {"\xED\x9F\xBF \xEE\x80\x80"sv, true},          // U+D7FF and U+E000 around the surrogates
      {"\xEF\xBF\xBF"sv, true},                       // U+FFFF
      {"\xF0\x90\x80\x80 \xF4\x8F\xBF\xBF"sv, true},  // U+10000 and U+10FFFF
      {"\x80"sv, false},                              // stray continuation byte
      {"abcdefghijklmnop\xE9"sv, false},              // Windows-1252 byte after the fast path
      {"\xC0\xAF"sv, false},                          // overlong "/"
      {"\xC1\xBF"sv, false},
      {"\xE0\x80\xAF"sv, false},
      {"\xE0\x9F\xBF"sv, false},      // overlong U+07FF
      {"\xF0\x8F\xBF\xBF"sv, false},  // overlong U+FFFF
      {"\xED\xA0\x80"sv, false},      // U+D800
      {"\xED\xBF\xBF"sv, false},      // U+DFFF
      {"\xF4\x90\x80\x80"sv, false},  // U+110000
      {"\xF5\x80\x80\x80"sv, false},
      {"\xFE"sv, false},
      {"\xFF"sv, false},
      {"\xC3"sv, false},  // truncated at the end
      {"abc\xE2\x82"sv, false},
      {"\xF0\x9F\x98"sv, false},
      {"\xC3\x28"sv, false},  // bad continuation byte
      {"\xE2\x28\xA1"sv, false},
      {"\xE2\x82\x28"sv, false},
      {"\xF0\x9F\x28\x80"sv, false},
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(IsStrictUtf8(c.bytes), c.valid) << ::testing::PrintToString(std::string(c.bytes));
  }
}

// The longest prefix of whole valid sequences, by the definition: each sequence decoded and
// its value checked for the shortest form, surrogates and the upper bound.
std::size_t ValidPrefixByDefinition(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC0 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF8 ? 4
                                             : 0;
    // A length of 0 marks a byte that cannot start a sequence. The bound is tested before any
    // continuation byte is read, so a sequence cut short at the end stops here and text[at + k]
    // stays in range.
    if (length == 0 || at + length > text.size()) {
      return at;
    }
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for lengths 2 to 4. A single
    // byte is taken whole, because 0x7F >> 1 would drop bit 6. For E2 82 AC the value goes 0x2,
    // 0x82, 0x20AC.
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[at + k]);
      if ((next & 0xC0) != 0x80) {
        return at;
      }
      value = (value << 6) | (next & 0x3F);
    }
    // Indexed by the sequence length, so the first entry is a filler. C0 AF decodes to 0x2F, which
    // is below 0x80 and therefore overlong.
    const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < shortest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
      return at;
    }
    at += length;
  }
  return at;
}

TEST(IsStrictUtf8Test, AgreesWithTheDefinitionOnLongMixedText) {
  const std::string pieces[] = {"a",
                                " ",
                                "\xD0\x96",
                                "\xD9\x8E",
                                "\xC3\xA9",
                                "\xE2\x82\xAC",
                                "\xF0\x9F\x98\x80",
                                "\xDF\xBF",
                                "\xC2\x80",
                                "\xED\x9F\xBF",
                                "0123456789"};
  const std::string breaks[] = {"\x80",         "\xC0\xAF",         "\xE0\x80\x80",
                                "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3",
                                "\xFF",         "\xD0\xD0"};
  // The fixed seed and the plain modulo, instead of a library distribution, give the same samples
  // on each run and with each standard library.
  std::mt19937 random(42);
  for (int sample = 0; sample < 3000; ++sample) {
    std::string text;
    // Between 0 and 59 pieces, so the empty text occurs too and counts as valid.
    for (std::size_t n = random() % 60; n > 0; --n) {
      text += pieces[random() % std::size(pieces)];
    }
    if (sample % 2 == 0) {
      // The position may be the very end or the middle of a character. That does no harm, as the
      // expected length is worked out from the finished bytes.
      text.insert(random() % (text.size() + 1), breaks[random() % std::size(breaks)]);
    }
    const std::size_t valid = ValidPrefixByDefinition(text);
    const Utf8Prefix prefix = StrictUtf8Prefix(text);
    EXPECT_EQ(IsStrictUtf8(text), valid == text.size()) << ::testing::PrintToString(text);
    EXPECT_EQ(prefix.length, valid) << ::testing::PrintToString(text);
    // The ascii flag is compared just for texts that are valid throughout; this test asks nothing
    // of it for a damaged text.
    if (valid == text.size()) {
      EXPECT_EQ(prefix.ascii,
                std::all_of(text.begin(), text.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
          << ::testing::PrintToString(text);
    }
  }
}

}  // namespace
}  // namespace termsift
