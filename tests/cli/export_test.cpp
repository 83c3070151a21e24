// Runs the built termsift-cli with measures, filters and the CSV and XLSX outputs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/stats/measures.h"
#include "tests/cli/clirunner.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using termsift::Count;
using termsift::KeynessCounts;
using termsift::testing::Outcome;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

using Row = std::vector<std::string>;

// A small RFC 4180 reader: rows end at LF outside quotes; "" inside quotes is one quote.
std::vector<Row> ReadCsv(const std::string& text) {
  // A row is stored only when its LF is met, so text after the last LF is not returned. A CR
  // outside quotes would stay in its field.
  std::vector<Row> rows;
  Row row;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Looks one character ahead to tell a doubled quote from the closing one. The field "say
      // ""hi""" ends in three quotes: the first two give one quote, the third closes. The bounds
      // check covers a quote that is the last character of the text.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
    } else if (c == '\n') {
      row.push_back(field);
      field.clear();
      rows.push_back(row);
      row.clear();
    } else {
      field += c;
    }
  }
  return rows;
}

// The whole text must be a number: an empty field or trailing characters fail the test. It uses
// EXPECT because ASSERT does not compile in a function that returns a value. from_chars takes "."
// as the decimal point whatever the locale, so a decimal comma is caught too.
double Real(const std::string& text) {
  if (text == "inf") return std::numeric_limits<double>::infinity();
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
  return value;
}

// Nothing is checked here: text that is no number gives 0, because from_chars then leaves value as
// it was.
Count Whole(const std::string& text) {
  Count value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

const char* const kAllMeasures = "pmw,ll,p,log_ratio,pct_diff,bic,simple_maths";
// The tests address columns by position. Eight fixed columns come first, 0 to 7, then one for each
// measure in the order of kAllMeasures, except pmw, which gives two; the seven measures thus fill
// 8 to 15.
const std::string kCsvHeader =
    "type,mr,freq_reference,freq_text,lcl,ucl,total_reference,total_text,pmw_reference,pmw_text,"
    "ll,p_ll,log_ratio,pct_diff,bic,simple_maths";

class ExportTest : public ::testing::Test {
 protected:
  // reference.txt adds up to 1000 tokens and a.txt to 100, and expected numbers below rest on both
  // totals. As Run passes --contains, the explored file counts as part of the reference and is
  // taken off it: "house" keeps 100 - 20 = 80 there, "NA" 10 - 10 = 0.
  void SetUp() override {
    // Frequency lists: word types that a spreadsheet or pandas might take for something else.
    dir_.Write("reference.txt",
               "house\t100\nfiller\t876\nNA\t10\na,b\t5\nsay \"hi\"\t5\nnull\t4\n");
    dir_.Write("a.txt", "house\t20\nfiller\t56\nNA\t10\na,b\t5\nsay \"hi\"\t5\nnull\t4\n");
    dir_.Write("b.txt", "house\t2\nfiller\t40\n");
  }
  // Takes the arguments by value to append the options for frequency lists on both sides. A test
  // with running text has to call RunCliIn itself, or its files would be read as lists.
  Outcome Run(std::vector<std::string> arguments) const {
    for (const char* option : {"--reference-format", "5", "--explore-format", "5", "--contains"}) {
      arguments.emplace_back(option);
    }
    return termsift::testing::RunCliIn(dir_, arguments);
  }
  std::string Read(const std::string& name) const { return dir_.Read(name); }

  termsift::testing::TempDir dir_;
};

TEST_F(ExportTest, CsvGivesEveryWordTypeAndValueBackExactly) {
  const Outcome o =
      Run({"--reference", "reference.txt", "--explore", "a.txt", "--all", "--output-format", "csv",
           "--measures", kAllMeasures, "--smoothing", "0.5", "--decimal-separator", ","});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_THAT(o.out, StartsWith(kCsvHeader + "\n"));
  EXPECT_EQ(o.out.find('\r'), std::string::npos);
  EXPECT_THAT(o.out, HasSubstr("\n\"a,b\","));
  EXPECT_THAT(o.out, HasSubstr("\n\"say \"\"hi\"\"\","));
  const std::vector<Row> rows = ReadCsv(o.out);
  ASSERT_EQ(rows.size(), 7u);
  std::map<std::string, Row> byWord;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 16u);
    byWord[rows[i][0]] = rows[i];
  }
  EXPECT_THAT(byWord, ::testing::SizeIs(6));
  for (const char* word : {"house", "filler", "NA", "a,b", "say \"hi\"", "null"}) {
    ASSERT_TRUE(byWord.contains(word)) << word;
    const Row& row = byWord[word];
    EXPECT_EQ(row[6], "1000");
    EXPECT_EQ(row[7], "100");
    // The measures compare the text with the rest of the reference, so the last total is 1000 -
    // 100 = 900, though the total_reference column says 1000. For "house" the counts are {20, 80,
    // 100, 900}.
    const KeynessCounts t{Whole(row[3]), Whole(row[2]), 100, 900};
    // Exact equality of doubles holds only if the CSV has enough digits to read a value back
    // unchanged. "NA" has 0 left in the reference, so its pct_diff is infinite, which Real reads
    // from "inf".
    EXPECT_EQ(Real(row[8]), termsift::PerMillionReference(t)) << word;
    EXPECT_EQ(Real(row[9]), termsift::PerMillionText(t)) << word;
    EXPECT_EQ(Real(row[10]), termsift::LogLikelihood(t)) << word;
    EXPECT_EQ(Real(row[11]), termsift::LogLikelihoodP(t)) << word;
    EXPECT_EQ(Real(row[12]), termsift::LogRatio(t)) << word;
    EXPECT_EQ(Real(row[13]), termsift::PercentDiff(t)) << word;
    EXPECT_EQ(Real(row[14]), termsift::Bic(t)) << word;
    EXPECT_EQ(Real(row[15]), termsift::SimpleMaths(t, 0.5)) << word;
  }
  // 20/17 with "." whatever the separator, to the last digit that tells the double.
  EXPECT_EQ(Row(byWord["house"].begin(), byWord["house"].begin() + 6),
            (Row{"house", "1.1764705882352942", "80", "20", "4", "17"}));
}

TEST_F(ExportTest, BatchCsvHasAFileColumnFirstAndNoBatchFile) {
  const Outcome o = Run({"--reference", "reference.txt", "--explore", "a.txt", "b.txt", "--batch",
                         "--output-format", "csv", "--measures", "ll"});
  ASSERT_EQ(o.status, 0) << o.err;
  // Without --output the rows go to BatchKeywords.csv, read below, and the text batch file must
  // not appear beside it.
  EXPECT_FALSE(fs::exists(dir_.path() / "BatchKeywordsOutput.txt"));
  const std::vector<Row> rows = ReadCsv(Read("BatchKeywords.csv"));
  ASSERT_GE(rows.size(), 2u);
  // The file column moves the others up by one: mr is at 2 here, total_reference at 7 and
  // total_text at 8.
  EXPECT_THAT(rows[0], ElementsAre("file", "type", "mr", "freq_reference", "freq_text", "lcl",
                                   "ucl", "total_reference", "total_text", "ll"));
  std::map<std::string, int> rowsPerFile;
  for (std::size_t i = 1; i < rows.size(); ++i) ++rowsPerFile[rows[i][0]];
  EXPECT_THAT(rowsPerFile, ElementsAre(::testing::Pair("a.txt", ::testing::Gt(0)),
                                       ::testing::Pair("b.txt", ::testing::Gt(0))));
  EXPECT_EQ(rows[1][0], "a.txt");
  EXPECT_EQ(rows[1][1], "NA");  // MR 2.5, the largest
  EXPECT_EQ(rows[1][7], "1000");
  EXPECT_EQ(rows[1][8], "100");
}

TEST_F(ExportTest, FiltersChooseRowsAndLeaveTheirValues) {
  const Outcome all = Run({"--reference", "reference.txt", "--explore", "a.txt", "--all",
                           "--output-format", "csv", "--measures", "ll"});
  const Outcome filtered =
      Run({"--reference", "reference.txt", "--explore", "a.txt", "--all", "--output-format", "csv",
           "--measures", "ll", "--min-freq", "5", "--hide-mr1", "--top", "2"});
  ASSERT_EQ(filtered.status, 0) << filtered.err;
  const std::vector<Row> allRows = ReadCsv(all.out);
  std::vector<Row> expected = {allRows[0]};
  // Builds the expected rows from the unfiltered run: the header and the first two rows that pass
  // both conditions, so a size of 3 ends the loop. This fixes the order of the filters: --top
  // counts the rows that --min-freq and --hide-mr1 have left. "null", with a count of 4, falls to
  // the minimum of 5.
  for (std::size_t i = 1; i < allRows.size() && expected.size() < 3; ++i) {
    if (Whole(allRows[i][3]) >= 5 && allRows[i][1] != "1") expected.push_back(allRows[i]);
  }
  EXPECT_EQ(ReadCsv(filtered.out), expected);
  EXPECT_EQ(expected.size(), 3u);
}

TEST_F(ExportTest, TheResultFileGainsTheMeasuresAfterItsSixColumns) {
  const Outcome plain = Run({"--reference", "reference.txt", "--explore", "a.txt"});
  const Outcome more = Run({"--reference", "reference.txt", "--explore", "a.txt", "--measures",
                            "log_ratio,simple_maths", "--smoothing", "2"});
  ASSERT_EQ(more.status, 0) << more.err;
  const std::string header =
      "Type\tMR (Minimal Ratio)\tFreq. in the ref. text (out of 1000 tokens)\tFreq. in the "
      "subtext (out of 100 tokens)\tLower confidence limit\tUpper confidence limit";
  // "NA" stands right below the header with the largest MR, 10/4 = 2.5. This output gives 15
  // significant digits, so 20/17 is shorter here than in the CSV.
  EXPECT_THAT(plain.out, HasSubstr("\r\n" + header + "\r\nNA\t2.5\t0\t10\t0\t4\r\n"));
  EXPECT_THAT(plain.out, HasSubstr("\r\nhouse\t1.17647058823529\t80\t20\t4\t17\r\n"));
  EXPECT_THAT(more.out, HasSubstr("\r\n" + header + "\tLog Ratio\tSimple maths (S = 2)\r\n"));
  // log2((20/100)/(80/900)) and (200000 + 2)/(88888.9 + 2).
  EXPECT_THAT(more.out, HasSubstr("\r\nhouse\t1.17647058823529\t80\t20\t4\t17\t"
                                  "1.16992500144231\t2.2499718756328\r\n"));
}

TEST_F(ExportTest, TheSpreadOverTheFilesIsCountedForItsMeasures) {
  // Both explored files have 10 tokens and both reference files 100, so each is half of its side,
  // and DP expects half of a word's occurrences in each.
  dir_.WriteWords("t1.txt", {{"sea", 4}, {"land", 6}});
  dir_.WriteWords("t2.txt", {{"land", 10}});
  dir_.WriteWords("r1.txt", {{"land", 50}, {"filler", 50}});
  dir_.WriteWords("r2.txt", {{"filler", 100}});
  const std::vector<std::string> files = {"--reference", "r1.txt", "r2.txt", "--explore",
                                          "t1.txt",      "t2.txt", "--all"};
  std::vector<std::string> csv = files;
  for (const char* argument :
       {"--output-format", "csv", "--measures", "range_text,range_reference,dp_text,tdk"}) {
    csv.emplace_back(argument);
  }
  const Outcome o = termsift::testing::RunCliIn(dir_, csv);
  ASSERT_EQ(o.status, 0) << o.err;
  std::map<std::string, Row> byWord;
  for (const Row& row : ReadCsv(o.out)) byWord[row[0]] = row;
  EXPECT_THAT(byWord["type"], ElementsAre("type", "mr", "freq_reference", "freq_text", "lcl", "ucl",
                                          "total_reference", "total_text", "range_text",
                                          "range_reference", "dp_text", "tdk"));
  // sea: in one of two equal files, DP 1/2 (1/2 + 1/2); no reference file holds it, so the
  // file counts 1 of 2 against 0 of 2 give G2 = 2 (ln(1/0.5) + ln(1/1.5) + 2 ln(2/1.5)).
  EXPECT_THAT(Row(byWord["sea"].begin() + 8, byWord["sea"].end()),
              ElementsAre("1", "0", "0.5", ::testing::StartsWith("1.7260924")));
  // "filler" occurs in no explored file, so there is no spread to measure and dp_text is left
  // empty, not 0.
  EXPECT_THAT(Row(byWord["filler"].begin() + 8, byWord["filler"].end()),
              ElementsAre("0", "2", "", ::testing::_));

  // The same with a frequency list as reference: it has no files to tell apart.
  dir_.Write("list.txt", "land\t50\nfiller\t150\n");
  std::vector<std::string> listed = {"--reference", "list.txt", "--reference-format", "5"};
  // Skips the first three entries of csv, "--reference" and its two files, whose place the list
  // takes. A change to the start of files has to be followed here.
  listed.insert(listed.end(), csv.begin() + 3, csv.end());
  const Outcome fromList = termsift::testing::RunCliIn(dir_, listed);
  ASSERT_EQ(fromList.status, 0) << fromList.err;
  // Cleared so that rows of the first run cannot pass for rows of this one.
  byWord.clear();
  for (const Row& row : ReadCsv(fromList.out)) byWord[row[0]] = row;
  // The two columns that need separate reference files, range_reference and tdk, are empty; the
  // text side keeps its 1 and 0.5.
  EXPECT_THAT(Row(byWord["sea"].begin() + 8, byWord["sea"].end()), ElementsAre("1", "", "0.5", ""));

  // Without these measures the files are not counted and the output is as before.
  std::vector<std::string> plain = files;
  const Outcome before = termsift::testing::RunCliIn(dir_, plain);
  plain.insert(plain.end(), {"--measures", "dp_text"});
  const Outcome after = termsift::testing::RunCliIn(dir_, plain);
  ASSERT_EQ(after.status, 0) << after.err;
  EXPECT_THAT(after.out, HasSubstr("\tDP in the subtext\r\n"));
  EXPECT_THAT(after.out, HasSubstr("\r\nfiller\t"));
  EXPECT_THAT(before.out, ::testing::Not(HasSubstr("DP")));
}

TEST_F(ExportTest, TheResultFileNamesTheCorrection) {
  const Outcome o =
      Run({"--reference", "reference.txt", "--explore", "a.txt", "--correction", "bonferroni"});
  ASSERT_EQ(o.status, 0) << o.err;
  // m = 6 agrees with the six word types of a.txt, which are also those of reference.txt.
  EXPECT_THAT(o.out, HasSubstr("\tLower confidence limit (Bonferroni, m = 6)\tUpper confidence "
                               "limit (Bonferroni, m = 6)\r\n"));
}

TEST_F(ExportTest, XlsxHoldsTheRowsAndTheSettings) {
  const Outcome o =
      Run({"--reference", "reference.txt", "--explore", "a.txt", "--all", "--output-format", "xlsx",
           "--output", "k.xlsx", "--measures", "pct_diff"});
  ASSERT_EQ(o.status, 0) << o.err;
  // The workbook is read back by openpyxl, apart from the program that wrote it. repr shows the
  // type of a cell as well as its value: text such as 'NA' comes in quotes, a number such as 2.5
  // without.
  dir_.Write("read.py",
             "import openpyxl\n"
             "book = openpyxl.load_workbook('k.xlsx')\n"
             "print(book.sheetnames)\n"
             "for row in book['keywords'].iter_rows(values_only=True):\n"
             "    print(repr(row))\n"
             "for row in book['settings'].iter_rows(values_only=True):\n"
             "    print(repr(row))\n");
  // The script opens k.xlsx by its bare name, hence the cd. Standard error goes into read.txt with
  // the output, so a Python failure, such as openpyxl not being installed, shows in the assertion
  // message.
  const std::string command =
      "cd '" + dir_.path().string() + "' && /usr/bin/python3 read.py > read.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << Read("read.txt");
  const std::string read = Read("read.txt");
  // The workbook library writes 16 significant digits.
  EXPECT_THAT(read, StartsWith("['keywords', 'settings']\n('type', 'mr', 'freq_reference', "
                               "'freq_text', 'lcl', 'ucl', 'total_reference', 'total_text', "
                               "'pct_diff')\n('NA', 2.5, 0, 10, 0, 4, 1000, 100, 'inf')\n"));
  // The share of "house" is 20/100 in the text and 80/900 in the rest, 2.25 times as much, which
  // makes pct_diff 125.
  EXPECT_THAT(read, HasSubstr("\n('house', 1.176470588235294, 80, 20, 4, 17, 1000, 100, 125)\n"));
  EXPECT_THAT(read, HasSubstr("('NA', "));
  EXPECT_THAT(read, HasSubstr("('null', "));
  EXPECT_THAT(read, HasSubstr("('a,b', "));
  EXPECT_THAT(read, HasSubstr("('correction', 'none')"));
  EXPECT_THAT(read, HasSubstr("('total of the reference (N)', '1000')"));
  EXPECT_THAT(read, HasSubstr("('files to explore', 'a.txt')"));
  EXPECT_FALSE(fs::exists(dir_.path() / "BatchKeywordsOutput.txt"));
}

TEST_F(ExportTest, UnfitOptionsAreUsageErrors) {
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"--measures", "ll,g2"},
       "--measures takes a comma-separated list of pmw, ll, p, log_ratio, "
       "pct_diff, bic, simple_maths, range_text, range_reference, dp_text and tdk, not 'g2'"},
      {{"--smoothing", "0"}, "--smoothing needs a number above 0, not '0'"},
      {{"--correction", "holm"}, "--correction needs none, bonferroni or sidak, not 'holm'"},
      {{"--top", "-1"}, "--top needs a whole number from 0 to 9007199254740991, not '-1'"},
      {{"--output-format", "ods"}, "--output-format needs tsv, csv or xlsx, not 'ods'"},
      {{"--output-format", "xlsx"}, "--output-format xlsx needs --output"},
      {{"--batch", "--hide-mr1"},
       "with --batch, --measures, --min-freq, --top and --hide-mr1 need --output-format csv or "
       "xlsx"},
  };
  // Each case is appended to a command that is valid without it, so the error has to come from the
  // case itself.
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"--reference", "reference.txt", "--explore", "a.txt"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Outcome o = Run(arguments);
    EXPECT_EQ(o.status, 2) << c.message;
    // The line feed makes the first line match to its end, while StartsWith lets more text follow
    // it.
    EXPECT_THAT(o.err, StartsWith(std::string("termsift-cli: ") + c.message + "\n"));
  }
}

}  // namespace
