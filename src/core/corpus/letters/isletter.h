#pragma once

#include <array>
#include <cstdint>

namespace termsift {

namespace detail {

struct LetterRow {
  char16_t first;
  char16_t last;
};

// The scripts a word may be made of, all below U+0800; everything else separates words.
inline constexpr LetterRow kLetterRows[] = {
    {0x0041, 0x005A},
    {0x0061, 0x007A},
    // C1 positions where the Windows-1252 code page has Š Œ Ž š œ ž Ÿ.
    {0x008A, 0x008A},
    {0x008C, 0x008C},
    {0x008E, 0x008E},
    {0x009A, 0x009A},
    {0x009C, 0x009C},
    {0x009E, 0x009F},
    // Latin-1 letters to the modifier letters, without × ÷ and the click letters.
    {0x00C0, 0x00D6},
    {0x00D8, 0x00F6},
    {0x00F8, 0x01BF},
    {0x01C4, 0x02B8},
    {0x037B, 0x037D},
    {0x0384, 0x0481},
    // Cyrillic from U+048A, the Cyrillic Supplement and the Armenian capitals.
    {0x048A, 0x0556},
    {0x0561, 0x0587},
    {0x05D0, 0x05EA},
    {0x05F0, 0x05F1},
    // Arabic. Tatweel, the vowel marks U+064B..U+065F, superscript alef U+0670 and the
    // Quranic marks (U+0610..U+061A, U+06D6..U+06ED but the two signs U+06DD, U+06DE and
    // the sajdah place U+06E9) join the letters around them.
    {0x0610, 0x061A},
    {0x0621, 0x065F},
    {0x066E, 0x0673},
    {0x0675, 0x06D3},
    {0x06D6, 0x06DC},
    {0x06DF, 0x06E8},
    {0x06EA, 0x06EF},
    {0x06FA, 0x06FF},
    {0x070F, 0x072E},
    {0x0750, 0x076D},
    {0x0780, 0x07B1},
    {0x07CA, 0x07E4},
};

inline constexpr std::uint32_t kLetterTableEnd = 0x800;

constexpr std::array<std::uint64_t, kLetterTableEnd / 64> BuildLetterBits() {
  std::array<std::uint64_t, kLetterTableEnd / 64> bits{};
  for (const LetterRow& row : kLetterRows) {
    for (std::uint32_t unit = row.first; unit <= row.last; ++unit) {
      bits[unit / 64] |= std::uint64_t{1} << (unit % 64);
    }
  }
  return bits;
}

inline constexpr std::array<std::uint64_t, kLetterTableEnd / 64> kLetterBits = BuildLetterBits();

}  // namespace detail

// Whether one UTF-16 code unit, taken by itself, is a letter of a word in running text.
inline bool IsLetter(char16_t unit) {
  return unit < detail::kLetterTableEnd && ((detail::kLetterBits[unit / 64] >> (unit % 64)) & 1U);
}

}  // namespace termsift
