/*
 * Checks two reversible ways to put awkward text on one line. File names, which may hold any
 * bytes, get backslash escapes; words get a single substitute character for a tab or line end.
 * Each table row is run both ways.
 */
#include "core/common/visiblename.h"

#include <gtest/gtest.h>

#include <string>

#include "core/common/wordfield.h"

namespace termsift {
namespace {

TEST(VisibleNameTest, WritesEveryNameAsOneLineOfUtf8AndReadsItBack) {
  // A backslash is doubled only where it would otherwise read as an escape: before "t" in
  // C:\texts, but not before "c" in C:\corpus or at the end of a name.
  const struct {
    std::string name;
    std::string visible;
  } cases[] = {
      {"texts/a.txt", "texts/a.txt"},
      {"caf\xC3\xA9 \xD0\xB4\xD0\xBE\xD0\xBC.txt", "caf\xC3\xA9 \xD0\xB4\xD0\xBE\xD0\xBC.txt"},
      {"C:\\corpus\\a.txt", "C:\\corpus\\a.txt"},
      {"C:\\texts\\a.txt", "C:\\\\texts\\a.txt"},
      {"caf\xE9.txt", "caf\\xE9.txt"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {std::string("nul\0bell\x07\x7F", 10), "nul\\x00bell\\x07\\x7F"},
      {"next\xC2\x85line\xE2\x80\xA8", "next\\xC2\\x85line\\xE2\\x80\\xA8"},
      {"\xED\xA0\x80\xC0\xAF\xF4\x90\x80\x80", "\\xED\\xA0\\x80\\xC0\\xAF\\xF4\\x90\\x80\\x80"},
      {"\xE2\x82", "\\xE2\\x82"},
      {"dir\\new\\x41\\\\", "dir\\\\new\\\\x41\\\\\\"},
      {"end\\", "end\\"},
      {"a\\\n", "a\\\\\\n"},
      {"a\\\xFF", "a\\\\\\xFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VisibleName(c.name), c.visible);
    EXPECT_EQ(NameFromVisible(c.visible), c.name) << c.visible;
  }
}

TEST(WordFieldTest, OnlyTabAndLineEndsBecomeControlPictures) {
  // Backslashes are ordinary characters here, so C:\temp\t stays as it is.
  const struct {
    std::u16string word;
    std::u16string field;
  } cases[] = {
      {u"plain", u"plain"},
      {u"C:\\temp\\t", u"C:\\temp\\t"},
      {u"a\tb", u"a\u2409b"},
      {u"cat\r\nsat", u"cat\u240D\u240Asat"},
      {u"\x01\x0B\x0C\u2028", u"\x01\x0B\x0C\u2028"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WordTypeAsField(c.word), c.field);
    EXPECT_EQ(WordTypeFromField(c.field), c.word);
  }
}

}  // namespace
}  // namespace termsift
