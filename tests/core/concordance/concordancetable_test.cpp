/*
 * Checks how concordance rows are laid out as TAB- and comma-separated text, first from given
 * strings, then along the full path from a file through FindHits and a ContextReader to the lines
 * that WriteConcordance hands to its callback.
 */
#include "core/concordance/concordancetable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/tempdir.h"

namespace termsift {
namespace {

TEST(ConcordanceRowTest, WritesControlCharactersAsPictures) {
  EXPECT_EQ(ConcordanceHeader(RowFormat::kTsv), "file\tline\tleft\tnode\tright");
  EXPECT_EQ(ConcordanceHeader(RowFormat::kCsv), "file,line,left,node,right");
  EXPECT_EQ(ConcordanceRow("a.txt", 3, {u"x\r\n", u"a\tb", u"\ty"}, RowFormat::kTsv),
            "a.txt\t3\tx\u240D\u240A\ta\u2409b\t\u2409y");
  // A TAB in the file name becomes a backslash and a t, while one in the text becomes the picture
  // U+2409.
  EXPECT_EQ(ConcordanceRow("a\tb.txt", 1, {u"", u"sea", u""}, RowFormat::kTsv),
            "a\\tb.txt\t1\t\tsea\t");
  EXPECT_EQ(ConcordanceRow("a,b.txt", 2, {u"say \"", u"sea", u"\", x"}, RowFormat::kCsv),
            "\"a,b.txt\",2,\"say \"\"\",sea,\"\"\", x\"");
}

TEST(WriteConcordanceTest, WritesTheHeaderAndOneRowAHitInOrder) {
  const testing::TempDir dir;
  const std::string file = dir.Write("a.txt", "the sea\nsea");
  HitList hits;
  FindHits({file}, 0, true, u"sea", hits);
  ContextReader reader;
  std::vector<std::string> lines;
  const std::vector<std::uint32_t> order{1, 0};
  WriteConcordance(hits, order, reader, {3, false}, RowFormat::kTsv,
                   [&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(lines, (std::vector<std::string>{"file\tline\tleft\tnode\tright",
                                             file + "\t2\tea\u240A\tsea\t",
                                             file + "\t1\the \tsea\t\u240Ase"}));
}

}  // namespace
}  // namespace termsift
