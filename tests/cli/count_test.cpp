// Runs `termsift-cli count` and batch summaries as a user would: a list written by count must
// stand in for the files it was counted from, byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/clirunner.h"
#include "tests/support/tempdir.h"

namespace {

// The UTF-8 byte-order mark. The lists and batch summaries expected below begin with it, and two
// reference texts in kFormats carry it as input.
const std::string kBom = "\xEF\xBB\xBF";

using termsift::testing::Outcome;

class CountTest : public ::testing::Test {
 protected:
  Outcome Run(const std::vector<std::string>& arguments) const {
    return termsift::testing::RunCliIn(dir_, arguments);
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_.Path(name)); }

  termsift::testing::TempDir dir_;
};

// The number goes to count as --format and to the run as --explore-format, so the reference and
// the explored texts of a case must both be written in that format.
struct FormatCase {
  int format;
  std::string reference1, reference2, explore1, explore2;
};

// The texts mix upper and lower case so that folding changes the counts, and hold awkward spots: a
// lone \xDF that is not valid UTF-8, a doubled space, a doubled TAB, an entry with a space in it.
// The literal "Stra\xDF" is closed before the "e" because a hex escape takes in the hex digits
// that follow it, and \xDFe would be one character, out of range.
const FormatCase kFormats[] = {
    {0,
     "The House and the house. Stra\xDF"
     "e of Tom and the end, the end\r\n",
     kBom + "the HOUSE of Tom and tom the \xC3\x89t\xC3\xA9 \xC3\xA9t\xC3\xA9\n",
     "house house the Tom tom the House of\n", "the end the end and the Tom\n"},
    {1,
     kBom + "\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8 \xD8\xA3\xD8\xAD\xD9\x85\xD8\xAF "
            "\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8 the The\n",
     "\xD8\xA5\xD8\xAD\xD9\x85\xD8\xAF \xD9\x83\xD9\x8F\xD8\xAA\xD8\xA8 the\n",
     "\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8 \xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8 The\n",
     "\xD8\xA7\xD8\xAD\xD9\x85\xD8\xAF the\n"},
    {2, "The\nthe\nHouse\nhouse\nthe\nan end\n", "the\nHOUSE\nof\nthe\n", "house\nhouse\nThe\n",
     "an end\nthe\n"},
    {3, "The house the House of the  end ", "the HOUSE of the end ", "house house The ",
     "end end the "},
    {4, "The\thouse\tthe\tHouse\tof\tthe\t\tend\t", "the\tHOUSE\tof\tthe\tend\t",
     "house\thouse\tThe\t", "end\tend\tthe\t"},
    {5, "The\t30\nthe\t20\nhouse\t40\nof\t9\n", "the\t5\nHouse\t7\nend\t3\n",
     "house\t12\nthe\t4\nThe\t2\n", "end\t5\nthe\t1\n"},
};

// Each case counts the two reference files into list.txt, then runs the comparison twice: on the
// files themselves, and on the list read as format 5. Apart from the output name, only the
// reference and its format differ between the two runs.
TEST_F(CountTest, AListStandsInForTheFilesItWasCountedFrom) {
  for (const FormatCase& c : kFormats) {
    // Folding has to be asked of count and of both runs alike. In format 2 the reference files
    // hold "The" once and "the" four times: folded that is one entry of 5, unfolded two entries.
    for (const bool fold : {false, true}) {
      const std::string what = "format " + std::to_string(c.format) + (fold ? " folded" : "");
      dir_.Write("r1.txt", c.reference1);
      dir_.Write("r2.txt", c.reference2);
      dir_.Write("e1.txt", c.explore1);
      dir_.Write("e2.txt", c.explore2);
      const std::string format = std::to_string(c.format);
      std::vector<std::string> count = {"count",  "--format", format,    "r1.txt",
                                        "r2.txt", "--output", "list.txt"};
      if (fold) count.push_back("--ignore-case");
      const Outcome counted = Run(count);
      ASSERT_EQ(counted.status, 0) << what << counted.err;

      // Joins exit status, standard error and the output file into one string, so a single
      // comparison covers all three, warnings included. It returns the text instead of asserting
      // because the ASSERT macros contain a plain return and do not compile in a function that
      // returns a value.
      const auto run = [&](const std::vector<std::string>& reference, const std::string& type,
                           const std::vector<std::string>& mode, const std::string& output) {
        std::vector<std::string> arguments = {"--reference"};
        arguments.insert(arguments.end(), reference.begin(), reference.end());
        arguments.insert(arguments.end(),
                         {"--reference-format", type, "--explore", "e1.txt", "e2.txt",
                          "--explore-format", format, "--output", output});
        arguments.insert(arguments.end(), mode.begin(), mode.end());
        if (fold) arguments.push_back("--ignore-case");
        const Outcome outcome = Run(arguments);
        return std::to_string(outcome.status) + outcome.err + dir_.Read(output);
      };
      for (const std::vector<std::string>& mode :
           {std::vector<std::string>{"--all"}, std::vector<std::string>{"--batch"},
            std::vector<std::string>{"--batch", "--all"}}) {
        const std::string direct = run({"r1.txt", "r2.txt"}, format, mode, "direct.txt");
        const std::string viaList = run({"list.txt"}, "5", mode, "vialist.txt");
        EXPECT_EQ(viaList, direct) << what << ' ' << mode.back();
        // The interactive run with --all shows every word type with its reference count.
        if (mode.front() == "--all") {
          // Two runs that failed in the same way would also compare equal; the length asks for a
          // real table behind the equality.
          EXPECT_GT(direct.size(), 200u) << what;
        }
      }
    }
  }
}

// The text tells three orders apart: first appearance gives b, a, c, the alphabet a, b, c, and
// falling count c, b, a. The default has to be the first and --sort count the last.
TEST_F(CountTest, WritesTheListInTableOrderOrByCount) {
  dir_.Write("a.txt", "b a b c\nc c\n");
  const Outcome inOrder = Run({"count", "a.txt"});
  EXPECT_EQ(inOrder.status, 0);
  EXPECT_EQ(inOrder.out, kBom + "b\t2\r\na\t1\r\nc\t3\r\n");
  const Outcome byCount = Run({"count", "--sort", "count", "a.txt", "--output", "list.txt"});
  EXPECT_EQ(byCount.status, 0);
  EXPECT_EQ(dir_.Read("list.txt"), kBom + "c\t3\r\nb\t2\r\na\t1\r\n");
}

// Merging depends on order as well as on sums. The shards are contiguous and given in corpus
// order, so first appearance across them matches that of the whole: shard1 starts with "two six
// one", of which only "six" is new and lands after "five". Given the other way round, the merged
// list would start with "two".
TEST_F(CountTest, ShardListsMergeIntoTheListOfTheWholeCorpus) {
  const std::vector<std::string> texts = {"one two three two\n", "four one five\n", "two six one\n",
                                          "seven four seven one\n"};
  for (std::size_t k = 0; k < texts.size(); ++k) {
    dir_.Write("part" + std::to_string(k) + ".txt", texts[k]);
  }
  ASSERT_EQ(
      Run({"count", "part0.txt", "part1.txt", "part2.txt", "part3.txt", "--output", "whole.txt"})
          .status,
      0);
  ASSERT_EQ(Run({"count", "part0.txt", "part1.txt", "--output", "shard0.txt"}).status, 0);
  ASSERT_EQ(Run({"count", "part2.txt", "part3.txt", "--output", "shard1.txt"}).status, 0);
  ASSERT_EQ(
      Run({"count", "--format", "5", "shard0.txt", "shard1.txt", "--output", "merged.txt"}).status,
      0);
  EXPECT_EQ(dir_.Read("merged.txt"), dir_.Read("whole.txt"));
  EXPECT_EQ(dir_.Read("whole.txt"), kBom +
                                        "one\t4\r\ntwo\t3\r\nthree\t1\r\nfour\t2\r\nfive\t1\r\n"
                                        "six\t1\r\nseven\t2\r\n");
}

// Lists whose counts each fit but whose merged total passes 2^53 - 1 give no list that a run
// could read; count refuses them as the run would.
TEST_F(CountTest, RefusesAMergedListTooLargeForARun) {
  // The limit is 9007199254740991: a.txt and b.txt together reach it exactly, and c.txt adds 2
  // more, for 9007199254740993.
  dir_.Write("a.txt", "big\t9007199254740990\n");
  dir_.Write("b.txt", "small\t1\n");
  dir_.Write("c.txt", "other\t1\nmore\t1\n");
  // A total equal to the limit is still accepted, and the run below needs this list as reference.
  ASSERT_EQ(Run({"count", "--format", "5", "a.txt", "b.txt", "--output", "fits.txt"}).status, 0);
  const Outcome outcome =
      Run({"count", "--format", "5", "a.txt", "b.txt", "c.txt", "--output", "list.txt"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "The reference corpus holds more than 9007199254740991 tokens.\n");
  EXPECT_FALSE(Exists("list.txt"));
  // The run meets the same total in fits.txt and c.txt. Comparing with outcome.err ties its
  // message to the one count gives.
  const Outcome run = Run({"--reference", "fits.txt", "c.txt", "--reference-format", "5",
                           "--explore", "c.txt", "--explore-format", "5", "--contains"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, outcome.err);
}

// Format 3 splits at spaces, so "a\tb" arrives as one word type with a TAB inside. A list line is
// the word, a TAB and the count, so such a word could not be read back as it was.
TEST_F(CountTest, RefusesAWordTypeThatALineCannotHold) {
  dir_.Write("words.txt", "plain a\tb other\n");
  const Outcome outcome = Run({"count", "--format", "3", "words.txt", "--output", "list.txt"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            "The word type \"a<TAB>b\" holds a TAB, CR or LF and cannot be written to a "
            "frequency list.\n");
  EXPECT_FALSE(Exists("list.txt"));
}

// Status 2 stands for arguments that make no valid command, 1 for a command that could not be
// carried out. No file named a or b is written here, so a 2 also shows that the arguments are
// judged before the files are looked for.
TEST_F(CountTest, UsageErrorsExitWith2AndMissingFilesWith1) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"count"}, std::vector<std::string>{"count", "--sort", "word", "a"},
        std::vector<std::string>{"count", "--format", "6", "a"},
        std::vector<std::string>{"--reference", "a", "--explore", "b", "--summary", "s.txt"}}) {
    EXPECT_EQ(Run(arguments).status, 2) << arguments.back();
  }
  const Outcome missing = Run({"count", "gone.txt", "--output", "list.txt"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("None of the files to count exists.\n"), std::string::npos);
  EXPECT_FALSE(Exists("list.txt"));
  const Outcome help = Run({"count", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--sort count"), std::string::npos);
}

// The same words in each encoding a list may be given in: Russian in Windows-1251 and KOI8-R,
// Czech in ISO-8859-2, and UTF-16LE without a byte-order mark.
TEST_F(CountTest, ReadsTheFilesInTheEncodingNamed) {
  const std::string russian = "\xD0\xBC\xD0\xB8\xD1\x80 \xD0\x9C\xD0\xB8\xD1\x80 tea\n";
  const std::string czech = "\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88\n";
  // bytes is a std::string, which knows its length, because the UTF-16 text contains zero bytes,
  // where a C string would end.
  struct EncodingCase {
    const char* encoding;
    std::string bytes;
    std::string utf8;
  };
  // The UTF-16LE entry passes its length, 16: three Cyrillic letters, a space, "tea" and the line
  // feed are eight units of two bytes. Built from the literal alone, the string would stop after 7
  // bytes, at the zero byte of the space.
  const EncodingCase cases[] = {
      {"windows-1251", "\xEC\xE8\xF0 \xCC\xE8\xF0 tea\n", russian},
      {"koi8-r", "\xCD\xC9\xD2 \xED\xC9\xD2 tea\n", russian},
      {"iso-8859-2", "\xAElu\xBBou\xE8k\xFD k\xF9\xF2\n", czech},
      {"utf-16le", std::string("\x3C\x04\x38\x04\x40\x04 \0t\0e\0a\0\n\0", 16),
       "\xD0\xBC\xD0\xB8\xD1\x80 tea\n"},
  };
  for (const EncodingCase& c : cases) {
    dir_.Write("encoded.txt", c.bytes);
    dir_.Write("utf8.txt", c.utf8);
    const Outcome expected = Run({"count", "--ignore-case", "utf8.txt"});
    ASSERT_EQ(expected.status, 0);
    const Outcome outcome =
        Run({"count", "--ignore-case", "--encoding", c.encoding, "encoded.txt"});
    EXPECT_EQ(outcome.status, 0) << c.encoding << outcome.err;
    EXPECT_EQ(outcome.out, expected.out) << c.encoding;
    EXPECT_EQ(outcome.err, "") << c.encoding;
    // A run reads either list in the encoding given for it.
    dir_.Write("other.txt", "tea tea coffee\n");
    // With --all, words that the other file lacks are listed too, so the Czech case, which shares
    // no word with other.txt, still compares real rows.
    const Outcome run = Run({"--reference", "encoded.txt", "--reference-encoding", c.encoding,
                             "--explore", "other.txt", "--all"});
    const Outcome runExpected = Run({"--reference", "utf8.txt", "--explore", "other.txt", "--all"});
    EXPECT_EQ(run.status, 0) << c.encoding << run.err;
    EXPECT_EQ(run.out, runExpected.out) << c.encoding;
    const Outcome swapped = Run({"--reference", "other.txt", "--explore", "encoded.txt",
                                 "--explore-encoding", c.encoding, "--all"});
    EXPECT_EQ(swapped.out, Run({"--reference", "other.txt", "--explore", "utf8.txt", "--all"}).out)
        << c.encoding;
  }
  // "auto" is the rule without the option, byte for byte.
  dir_.Write("mixed.txt", "caf\xE9 \xEC\xE8\xF0\n");
  EXPECT_EQ(Run({"count", "--encoding", "auto", "mixed.txt"}).out, Run({"count", "mixed.txt"}).out);
  // An unknown name is a usage error naming it.
  const Outcome unknown = Run({"count", "--encoding", "klingon-1", "mixed.txt"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("--encoding names an encoding that is not known: 'klingon-1'"),
            std::string::npos)
      << unknown.err;
  EXPECT_NE(Run({"count", "--help"}).out.find("--encoding NAME"), std::string::npos);
  EXPECT_NE(Run({"--help"}).out.find("--reference-encoding NAME"), std::string::npos);
}

// Russian prose in Windows-1251, read with the automatic rule, is counted as Windows-1252 and
// named with its likely encoding on standard error.
TEST_F(CountTest, NamesTheLikelyEncodingOfAFileReadAsWindows1252) {
  std::string prose;
  for (int i = 0; i < 20; ++i) {
    prose +=
        "\xC2 \xFD\xF2\xEE\xEC \xE3\xEE\xF0\xEE\xE4\xE5 \xE6\xE8\xE2\xF3\xF2 "
        "\xEB\xFE\xE4\xE8, \xEA\xEE\xF2\xEE\xF0\xFB\xE5 \xEB\xFE\xE1\xFF\xF2 "
        "\xF1\xE2\xEE\xE9 \xEA\xF0\xE0\xE9 \xE8 \xF7\xE8\xF2\xE0\xFE\xF2 "
        "\xEA\xED\xE8\xE3\xE8 \xEF\xEE \xE2\xE5\xF7\xE5\xF0\xE0\xEC.\n";
  }
  dir_.Write("roman.txt", prose);
  const Outcome outcome = Run({"count", "roman.txt", "--output", "list.txt"});
  // The likely encoding is only a hint: the file is counted all the same and the status stays 0.
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err,
            "\"roman.txt\": read as Windows-1252, but it looks like windows-1251 text; choose "
            "that encoding for its list to read it so\n");
  const Outcome chosen =
      Run({"count", "--encoding", "windows-1251", "roman.txt", "--output", "list.txt"});
  EXPECT_EQ(chosen.status, 0);
  EXPECT_EQ(chosen.err, "");
}

// Names of things that are not regular files are each passed over with what they are, and the
// closing message does not call them missing; files without a word give an empty list, and say so.
TEST_F(CountTest, SaysWhyEachNameWasPassedOverAndWhenNoWordWasFound) {
  // The FIFO has no writer. Opening one for reading normally blocks until a writer comes, so count
  // has to find out what the name is before opening it; otherwise this test would hang.
  ASSERT_EQ(::mkfifo(dir_.Path("pipe.txt").c_str(), 0600), 0);
  const Outcome devices = Run({"count", "/dev/null", "pipe.txt", "--output", "list.txt"});
  EXPECT_EQ(devices.status, 1);
  EXPECT_EQ(devices.err,
            "Passed over \"/dev/null\": a device, not a regular file\n"
            "Passed over \"pipe.txt\": a FIFO (named pipe), not a regular file\n"
            "None of the files to count is a regular file.\n");
  EXPECT_FALSE(Exists("list.txt"));
  dir_.Write("blank.txt", " 123 -- \n");
  const Outcome empty = Run({"count", "blank.txt", "--output", "list.txt"});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.err, "Warning: the files hold no word; the list is empty.\n");
  // An empty list is still written and holds the mark alone, while the refusals above leave no
  // file.
  EXPECT_EQ(dir_.Read("list.txt"), kBom);
}

// Reference: 1000 tokens, "house" 100 and "wall" 100 of them. Every explored file has 100
// tokens; at level 95 the limits of K = 100 are 4 and 17, and without a merge (--contains) a
// count of 20 scores 20/17, 34 scores 2, 0 scores 0 (with --all). "filler" (K = 800) has the
// lower limit 71: 46 and 66 score 46/71 and 66/71, 80 scores 1. d.txt holds one word type only
// and empty.txt none, so neither is processed; ties keep the reference order.
TEST_F(CountTest, SummarisesTheKeywordsOfABatch) {
  dir_.WriteWords("reference.txt", {{"house", 100}, {"wall", 100}, {"filler", 800}});
  dir_.WriteWords("a.txt", {{"house", 20}, {"wall", 34}, {"filler", 46}});
  dir_.WriteWords("b.txt", {{"house", 34}, {"filler", 66}});
  dir_.WriteWords("c.txt", {{"wall", 20}, {"filler", 80}});
  dir_.WriteWords("d.txt", {{"filler", 100}});
  dir_.Write("empty.txt", "");
  const std::vector<std::string> run = {"--reference", "reference.txt", "--explore", "a.txt",
                                        "b.txt",       "c.txt",         "d.txt",     "empty.txt",
                                        "--contains",  "--batch",       "--output",  "batch.txt",
                                        "--summary",   "summary.txt"};
  ASSERT_EQ(Run(run).status, 0);
  // "house" is above 1 in a.txt (20/17) and b.txt (34/17 = 2), "wall" in a.txt (2) and c.txt
  // (20/17), so both get 2 files and a highest MR of 2. "filler" is above 1 in no file and has no
  // row.
  EXPECT_EQ(dir_.Read("summary.txt"),
            kBom +
                "Type (3 files processed)\tFiles with MR above 1\tHighest MR\r\n"
                "house\t2\t2\r\n"
                "wall\t2\t2\r\n");
  std::vector<std::string> all = run;
  all.push_back("--all");
  ASSERT_EQ(Run(all).status, 0);
  // The added column counts c.txt for "house" and b.txt for "wall", where their count is 0.
  // "filler" is below 1 in a.txt and b.txt; the 1 it scores in c.txt enters no column, not even
  // the highest, which is 66/71.
  EXPECT_EQ(dir_.Read("summary.txt"),
            kBom +
                "Type (3 files processed)\tFiles with MR above 1\tFiles with MR below 1\t"
                "Highest MR\r\n"
                "house\t2\t1\t2\r\n"
                "wall\t2\t1\t2\r\n"
                "filler\t0\t2\t0.929577464788732\r\n");
}

}  // namespace
