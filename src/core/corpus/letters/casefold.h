#pragma once

#include <span>

namespace termsift {

// Simple one-to-one lower-case mapping of a UTF-16 code unit (every cased script of the BMP).
// The same on every system and in every locale; surrogate halves and uncased units map to
// themselves, so folding never changes the length of a text.
//   LowerCase(u'I') == u'i'; LowerCase(u'\u0130') == u'i'; LowerCase(u'\u042F') == u'\u044F'
char16_t LowerCase(char16_t unit);

// The whole mapping: LowerCaseUnits()[unit] == LowerCase(unit).
const char16_t* LowerCaseUnits();

// Lower-cases `text` in place, code unit by code unit.
void LowerCaseInPlace(std::span<char16_t> text);

}  // namespace termsift
