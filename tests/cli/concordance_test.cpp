// Runs `termsift-cli concordance` as a user would: its lines are the hits that `count` counts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/clirunner.h"
#include "tests/support/tempdir.h"

namespace {

// Checks the concordance command against the count command and against lines worked out by hand.
// The first test takes the word types that count lists, asks for a concordance of each and
// compares the number of hits, for several formats with and without case folding. The others fix
// the layout, sorting, encoding and refusals. Both commands must split and fold text alike, or the
// numbers drift apart.
const std::string kBom = "\xEF\xBB\xBF";

using termsift::testing::Outcome;

// Gives each test an empty directory of its own; a test writes the files it needs before it calls
// Run.
class ConcordanceTest : public ::testing::Test {
 protected:
  Outcome Run(const std::vector<std::string>& arguments) const {
    // Arguments end up between single quotes in a shell command, so the words taken from a count
    // may not contain one.
    return termsift::testing::RunCliIn(dir_, arguments);
  }

  termsift::testing::TempDir dir_;
};

// The lines of an output that begins with the byte-order mark and ends every line with CR LF.
std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  std::string text = out.starts_with(kBom) ? out.substr(kBom.size()) : out;
  // For "a\r\nb\r\n" the lines start at 0 and 3, and the loop ends at 6, so the last line end adds
  // no empty line.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// One input format with the contents of two files, so that hits have to be added up across files.
struct FormatCase {
  int format;
  std::string text1, text2;
};

// The initializers use kBom, which therefore has to be defined above. In format 0 the first text
// has a single-byte sharp s and the second is UTF-8 with a byte-order mark, so each file needs its
// own encoding. Doubled spaces and tabs in formats 3 and 4 test empty entries. Format 5, the
// frequency list, is absent because concordance refuses it.
const FormatCase kFormats[] = {
    {0,
     "The House and the house. Stra\xDF"
     "e of Tom and the end, the end\r\n",
     kBom + "the HOUSE of Tom and tom the \xC3\x89t\xC3\xA9 \xC3\xA9t\xC3\xA9\n"},
    {1,
     kBom + "\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8 \xD8\xA3\xD9\x8E\xD8\xAD\xD9\x85\xD8\xAF "
            "\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8 the The\n",
     "\xD8\xA5\xD8\xAD\xD9\x85\xD8\xAF \xD9\x83\xD9\x8F\xD8\xAA\xD8\xA8 the\n"},
    {2, "The\nthe\nHouse\nhouse\nthe\nan end\n", "the\nHOUSE\nof\nthe\n"},
    {3, "The house the House of the  end ", "the HOUSE of the end "},
    {4, "The\thouse\tthe\tHouse\tof\tthe\t\tend\t", "the\tHOUSE\tof\tthe\tend\t"},
};

TEST_F(ConcordanceTest, HasOneLineForEveryOccurrenceCounted) {
  for (const FormatCase& c : kFormats) {
    for (const bool fold : {false, true}) {
      const std::string what = "format " + std::to_string(c.format) + (fold ? " folded" : "");
      dir_.Write("a.txt", c.text1);
      dir_.Write("b.txt", c.text2);
      // Both commands get the same options, since a difference in format or folding would change
      // the hits.
      std::vector<std::string> options{"--format", std::to_string(c.format)};
      if (fold) {
        options.push_back("--ignore-case");
      }
      std::vector<std::string> count{"count"};
      count.insert(count.end(), options.begin(), options.end());
      count.insert(count.end(), {"a.txt", "b.txt"});
      const Outcome counted = Run(count);
      ASSERT_EQ(counted.status, 0) << what << counted.err;
      for (const std::string& entry : Lines(counted.out)) {
        // The count stands after the last tab, so the line is split there and not at the first
        // one.
        const std::string word = entry.substr(0, entry.rfind('\t'));
        const std::string number = entry.substr(entry.rfind('\t') + 1);
        std::vector<std::string> concordance{"concordance"};
        concordance.insert(concordance.end(), options.begin(), options.end());
        concordance.insert(concordance.end(), {word, "a.txt", "b.txt"});
        const Outcome shown = Run(concordance);
        EXPECT_EQ(shown.status, 0) << what << " " << word << shown.err;
        // One line more than the count, for the header: a word counted 3 times gives 4 lines.
        EXPECT_EQ(Lines(shown.out).size(), std::stoul(number) + 1) << what << " " << word;
      }
    }
  }
}

TEST_F(ConcordanceTest, WritesTabSeparatedLinesWithControlPictures) {
  dir_.Write("a.txt", "one sea\ttwo, Sea three\r\nsea");
  // The query is folded, but the node keeps the spelling of the text. Six characters are shown on
  // each side, fewer at the edge of the file. For the last hit these are "hree" and the two
  // line-end characters, which appear as pictures so that they cannot break the table.
  const Outcome outcome = Run({"concordance", "--ignore-case", "--context", "6", "SEA", "a.txt"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, kBom +
                             "file\tline\tleft\tnode\tright\r\n"
                             "a.txt\t1\tone \tsea\t\u2409two, \r\n"
                             "a.txt\t1\t\u2409two, \tSea\t three\r\n"
                             "a.txt\t2\three\u240D\u240A\tsea\t\r\n");
}

TEST_F(ConcordanceTest, SortsByTheWordRightOfTheNode) {
  dir_.Write("a.txt", "sea cat. sea bird. sea Apple");
  const Outcome outcome = Run({"concordance", "--sort", "1R", "--context", "3", "sea", "a.txt"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // The right-hand words are cat, bird and Apple in the text and come out in reverse. The context
  // is cut to 3 characters, as in " Ap"; the first hit of the text has nothing on its left.
  EXPECT_EQ(Lines(outcome.out),
            (std::vector<std::string>{"file\tline\tleft\tnode\tright", "a.txt\t1\td. \tsea\t Ap",
                                      "a.txt\t1\tt. \tsea\t bi", "a.txt\t1\t\tsea\t ca"}));
}

// "Sea, sea! SEA / sea blue" in Russian as KOI8-R bytes.
const std::string kKoi8RText =
    "\xED\xCF\xD2\xC5, \xCD\xCF\xD2\xC5! \xED\xEF\xF2\xE5\r\n\xCD\xCF\xD2\xC5 "
    "\xD3\xC9\xCE\xC5\xC5";

TEST_F(ConcordanceTest, ReadsTheFilesInTheEncodingGiven) {
  dir_.Write("a.txt", kKoi8RText);
  const Outcome counted =
      Run({"count", "--encoding", "KOI8-R", "--ignore-case", "--sort", "count", "a.txt"});
  ASSERT_EQ(counted.status, 0) << counted.err;
  // sea 4, blue 1
  const std::string sea = "\xD0\xBC\xD0\xBE\xD1\x80\xD0\xB5";
  ASSERT_EQ(Lines(counted.out)[0], sea + "\t4");
  const Outcome outcome =
      Run({"concordance", "--encoding", "KOI8-R", "--ignore-case", "--context", "6", sea, "a.txt"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  const std::vector<std::string> lines = Lines(outcome.out);
  // The header and four hits; a shorter list would make the index below invalid, hence ASSERT.
  ASSERT_EQ(lines.size(), 5U);
  // The fourth hit: "sea" after "SEA" and the line end, before " blue".
  EXPECT_EQ(lines[4], "a.txt\t2\t\xD0\x9C\xD0\x9E\xD0\xA0\xD0\x95\xE2\x90\x8D\xE2\x90\x8A\t" + sea +
                          "\t \xD1\x81\xD0\xB8\xD0\xBD\xD0\xB5\xD0\xB5");
}

TEST_F(ConcordanceTest, NoHitIsExitStatusOne) {
  dir_.Write("a.txt", "the sea");
  // Without --ignore-case "Sea" does not match "sea". Not even the header is written then.
  const Outcome outcome = Run({"concordance", "Sea", "a.txt"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "The word type \"Sea\" occurs in none of the files.\n");
}

TEST_F(ConcordanceTest, AFrequencyListHoldsNoText) {
  dir_.Write("a.txt", "sea\t4\n");
  const Outcome outcome = Run({"concordance", "--format", "5", "sea", "a.txt"});
  // The format itself is valid, so this is a failed run with status 1 and not a usage error.
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "A frequency list holds no text to show.\n");
}

TEST_F(ConcordanceTest, RefusesStandardInput) {
  const Outcome outcome = Run({"concordance", "sea", "-"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            "A concordance reads its files again for the text around each hit and cannot take "
            "standard input.\n");
}

TEST_F(ConcordanceTest, RefusesWhatItCannotUnderstand) {
  // Each list has one flaw: no file, or a value that its option does not accept. All count as
  // usage errors, hence status 2.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"concordance", "sea"},
           {"concordance", "--sort", "4L", "sea", "a.txt"},
           {"concordance", "--context", "-1", "sea", "a.txt"},
           {"concordance", "--format", "6", "sea", "a.txt"},
           {"concordance", "--encoding", "no-such", "sea", "a.txt"}}) {
    // The second argument labels a failure; every list here has at least two.
    EXPECT_EQ(Run(arguments).status, 2) << arguments[1];
  }
}

}  // namespace
