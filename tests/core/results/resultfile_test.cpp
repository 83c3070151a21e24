/*
 * Exercises the tab-separated result file in both directions: a table written to a file or stream,
 * and a file read back into a result list. Saving is compared byte for byte, while loading is
 * driven by a table of good and bad files in which a failure must leave the earlier list
 * untouched. Loads that ask for a sort order are held against a plain load sorted afterwards, and
 * a round trip joins saving to loading. The last test reads measure columns and their smoothing
 * back from a header row.
 */
#include "core/results/resultfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/common/error.h"
#include "core/common/utf.h"
#include "core/common/wordfield.h"
#include "core/results/resultsort.h"

namespace termsift {
namespace {

namespace fs = std::filesystem;

// Gives each test a directory of its own under the system's temporary one. The process id and the
// test name are both in its name, so test processes running side by side do not overwrite each
// other's files.
class ResultFileTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    directory_ = fs::temp_directory_path() /
                 ("termsift-results-" + std::to_string(::getpid()) + "-" + info->name());
    // Process ids are reused, so files left by an earlier run could be here; they go before the
    // test starts.
    fs::remove_all(directory_);
    // The name of a parameterised test contains a slash, such as LoadsAllOrNothing/Example, so
    // more than one level may have to be created.
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }

  fs::path Path(const std::string& name) const { return directory_ / name; }

  // The stream is a temporary that is flushed and closed at the end of its statement, so the bytes
  // are on disk before the path is returned. Binary mode keeps CR and LF exactly as given. A
  // second call in the same test replaces the file.
  fs::path WriteBytes(const std::string& bytes) const {
    const fs::path path = Path("in.txt");
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Reads without any line end translation. A file that cannot be opened gives an empty string,
  // which then fails the comparison in the caller.
  static std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path directory_;
};

// Fills without a view, so the table has just the six fixed columns.
ResultTable TableOf(const ResultList& list, char16_t separator) {
  ResultTable table;
  table.Fill(list, separator);
  return table;
}

// 7.0 / 3 has more digits than the file keeps: it is saved as 2.33333333333333, so loading the
// saved text gives a slightly different double. That is why the Example load case expects the
// shortened number and not 7.0 / 3.
ResultList ExampleList() {
  ResultList list;
  list.Data = ResultData{{u"house", {7.0 / 3, 140, 35, 3, 15}}, {u"garden", {0.2, 99, 1, 5, 14}}};
  list.D = 250000;
  list.Subd = 12000;
  return list;
}

// The layout is a byte order mark, the two totals on lines of their own, the header row and then
// one line per entry, each ended by CR LF. The mark stands in a literal of its own because a hex
// escape takes in every hex digit after it, and the 2 of 250000 would become part of it.
const std::string kExampleBytes =
    "\xEF\xBB\xBF"
    "250000\r\n"
    "12000\r\n"
    "Type\tMR (Minimal Ratio)\tFreq. in the ref. text (out of 250000 tokens)\t"
    "Freq. in the subtext (out of 12000 tokens)\tLower confidence limit\tUpper confidence limit\r\n"
    "house\t2.33333333333333\t140\t35\t3\t15\r\n"
    "garden\t0.2\t99\t1\t5\t14\r\n";

// The path and the stream overload must produce the same bytes, so both are compared with one
// expected string.
TEST_F(ResultFileTest, SavesTheExampleByteForByteToAFileAndToAStream) {
  const ResultList list = ExampleList();
  const ResultTable table = TableOf(list, u'.');
  WriteResultFile(Path("out.txt"), list.D, list.Subd, table);
  EXPECT_EQ(ReadBytes(Path("out.txt")), kExampleBytes);
  std::ostringstream stream;
  WriteResultFile(stream, list.D, list.Subd, table);
  EXPECT_EQ(stream.str(), kExampleBytes);
}

TEST_F(ResultFileTest, AWordTypeWithTabCrAndLfStaysOneField) {
  ResultList list;
  list.Data = ResultData{{u"a\tb\rc\nd", {2, 1, 2, 0, 3}}};
  list.D = 3;
  list.Subd = 2;
  const ResultTable table = TableOf(list, u'.');
  // TAB, CR and LF are written as the visible symbols U+2409, U+240D and U+240A, three bytes each
  // in UTF-8. The literal is split after each symbol because b, c and d are hex digits and would
  // otherwise be read as part of the escape.
  const std::string row =
      "a\xE2\x90\x89"
      "b\xE2\x90\x8D"
      "c\xE2\x90\x8A"
      "d\t2\t1\t2\t0\t3\r\n";
  WriteResultFile(Path("out.txt"), list.D, list.Subd, table);
  EXPECT_TRUE(ReadBytes(Path("out.txt"))
                  .ends_with("tokens)\tLower confidence limit\tUpper "
                             "confidence limit\r\n" +
                             row));
  std::ostringstream stream;
  WriteResultFile(stream, list.D, list.Subd, table);
  EXPECT_EQ(stream.str(), ReadBytes(Path("out.txt")));
}

// The file holds each cell as the table shows it, in UTF-8: random word types (control
// characters, surrogate pairs and lone halves among them), numbers of every kind, every measure
// and separators from ASCII to a lone surrogate.
TEST_F(ResultFileTest, WritesEveryCellAsTheTableShowsIt) {
  // The fixed seed makes every run produce the same cells, so a failure can be repeated.
  std::mt19937 random(3);
  const std::u16string units = u"ab\t\n\r\u00E9\u4E00\xD83D\xDE00\xDC00\xD800\u2409";
  const double reals[] = {0.0,
                          -0.0,
                          7.0 / 3,
                          -1e-300,
                          1e300,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(),
                          0.1,
                          123456789.125};
  TableView view;
  // Both loops go by reference because the view keeps the addresses of the columns after the loops
  // end; a copy would leave it with dangling pointers.
  for (const Measure& measure : AllMeasures()) {
    for (const MeasureColumn& column : measure.columns) view.measures.push_back(&column);
  }
  for (const char16_t separator : {u'.', u',', u'\u066B', u'\xD800'}) {
    ResultList list;
    // The entries are optional and have to be created before anything can be appended.
    list.Data.emplace();
    for (int row = 0; row < 300; ++row) {
      std::u16string word;
      for (std::size_t length = random() % 8; length > 0; --length) {
        word += units[random() % units.size()];
      }
      // FSub stays below 50, well within the 5000 tokens of Subd. The upper limit is drawn from
      // the top three values a count may have, to cover the widest numbers.
      const Count k = random() % 50;
      list.Data->push_back({word,
                            {reals[random() % std::size(reals)], random() % 1000, k, random() % 100,
                             kMaxCount - random() % 3}});
    }
    list.D = 1000000;
    list.Subd = 5000;
    ResultTable table;
    table.Fill(list, separator, view);
    std::string expected = std::string(kUtf8ByteOrderMark) + "1000000\r\n5000\r\n";
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
      for (int column = 0; column < table.ColumnCount(); ++column) {
        if (column > 0) expected += '\t';
        const std::u16string cell = table.Cell(row, column);
        // Only the word type has its control characters replaced; the other cells go out as the
        // table shows them. The header row passes through the same branch.
        expected += ToUtf8(column == 0 ? WordTypeAsField(cell) : cell);
      }
      expected += "\r\n";
    }
    std::ostringstream stream;
    WriteResultFile(stream, list.D, list.Subd, table);
    EXPECT_EQ(stream.str(), expected) << static_cast<int>(separator);
  }
}

// An unfilled table still reports two rows of six empty cells, which come out as five tabs each.
TEST_F(ResultFileTest, SavingTheBlankTableWritesTheTotalsAndTwoLinesOfTabs) {
  WriteResultFile(Path("out.txt"), 0, 0, ResultTable());
  EXPECT_EQ(ReadBytes(Path("out.txt")),
            "\xEF\xBB\xBF"
            "0\r\n0\r\n\t\t\t\t\t\r\n\t\t\t\t\t\r\n");
}

// The first two lines come from the arguments, 1 and 2, while the header row keeps the 250000
// tokens that the table was filled with. The writer does not reconcile the two.
TEST_F(ResultFileTest, SavingWritesTheTableNotTheTotalsOfItsLastFill) {
  const ResultTable table = TableOf(ExampleList(), u'.');
  std::ostringstream stream;
  WriteResultFile(stream, 1, 2, table);
  EXPECT_TRUE(
      stream.str().starts_with("\xEF\xBB\xBF"
                               "1\r\n2\r\nType\t"))
      << stream.str();
  EXPECT_NE(stream.str().find("(out of 250000 tokens)"), std::string::npos);
}

TEST_F(ResultFileTest, SavingIntoAMissingDirectoryReportsTheFile) {
  // The parent directory is not created here, and saving is expected to report that instead of
  // making it.
  const fs::path path = Path("missing") / "out.txt";
  try {
    WriteResultFile(path, 0, 0, ResultTable());
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot create file \"" + path.string() + "\". No such file or directory");
  }
}

TEST_F(ResultFileTest, LoadingAMissingFileReportsItAndKeepsTheList) {
  const fs::path path = Path("none.txt");
  ResultList list;
  // An existing empty list and a total of 3 serve as markers: a load that cleared or replaced the
  // list before opening the file would change them.
  list.Ensure();
  list.D = 3;
  try {
    LoadResultFile(path, list, u'.');
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot open file \"" + path.string() + "\". No such file or directory");
  }
  EXPECT_TRUE(list.Data->empty());
  EXPECT_EQ(list.D, 3u);
}

// One file and what loading it must give. When an error is set, the totals and entries are not
// looked at, so those cases just hold 0 and an empty list.
struct LoadCase {
  std::string name;
  std::string bytes;
  char16_t separator;
  Count D;
  Count Subd;
  ResultData entries;
  // On failure: the message after 'File "<path>", '; the list must stay as it was.
  std::optional<std::string> error;
};

// gtest finds this through the namespace of LoadCase. Without it a failure would print the raw
// bytes of the struct instead of the case's name.
void PrintTo(const LoadCase& c, std::ostream* out) {
  *out << c.name;
}

class LoadResultFileTest : public ResultFileTest, public testing::WithParamInterface<LoadCase> {};

// Every order a load may be asked for: each numeric key in both directions.
std::vector<LoadOrder> NumericOrders() {
  std::vector<LoadOrder> orders;
  // Six keys in two directions give twelve orders. Key 0 is left out.
  for (const int key : {-1, 1, 2, 3, 4, 5}) {
    for (const bool descending : {false, true}) orders.push_back({key, descending});
  }
  return orders;
}

// The same entries in the same order, the values bit for bit (so NaN and -0 count).
void ExpectSameEntries(const ResultData& got, const ResultData& want, const std::string& what) {
  // The assertion leaves only this helper, not the test that called it. It has to come first
  // because the loop indexes both lists by the size of one.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    const TDatova& a = got[i].record;
    const TDatova& b = want[i].record;
    EXPECT_TRUE(got[i].text == want[i].text) << what << ", row " << i;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.LPR), std::bit_cast<std::uint64_t>(b.LPR))
        << what << ", row " << i;
    EXPECT_TRUE(a.F == b.F && a.FSub == b.FSub && a.LCL == b.LCL && a.UCL == b.UCL)
        << what << ", row " << i;
  }
}

// The list starts with a known entry and the totals 7 and 8. A good file must replace all of it
// and a bad file none of it, so leftovers and partial loads both show up.
TEST_P(LoadResultFileTest, LoadsAllOrNothing) {
  const LoadCase& c = GetParam();
  ResultList list;
  list.Data = ResultData{{u"earlier", {2, 1, 1, 1, 1}}};
  list.D = 7;
  list.Subd = 8;
  const fs::path path = WriteBytes(c.bytes);
  // Stays empty when nothing is thrown, so a bad file that loads without complaint fails the
  // comparison with the expected message.
  std::optional<std::string> error;
  try {
    LoadResultFile(path, list, c.separator);
  } catch (const Error& e) {
    error = e.what();
  }
  if (c.error) {
    EXPECT_EQ(error, "File \"" + path.string() + "\", " + *c.error);
    EXPECT_EQ(list.D, 7u);
    EXPECT_EQ(list.Subd, 8u);
    // Has to stop the test on a mismatch, since front() on an empty list is undefined.
    ASSERT_EQ(list.Data->size(), 1u);
    EXPECT_EQ(list.Data->front().text, u"earlier");
    // Asked for an order, the load finds the same fault first and keeps the list too.
    for (const LoadOrder order : NumericOrders()) {
      std::optional<std::string> ordered;
      try {
        // The same list goes through all twelve orders, so damage done by one failed load would
        // still be visible after the next.
        LoadResultFile(path, list, c.separator, nullptr, order);
      } catch (const Error& e) {
        ordered = e.what();
      }
      EXPECT_EQ(ordered, error) << order.key << " " << order.descending;
      ASSERT_EQ(list.Data->size(), 1u);
      EXPECT_EQ(list.Data->front().text, u"earlier");
    }
    return;
  }
  // Stops here on an unexpected error and prints its text, before the untouched list is compared
  // with the wrong entries.
  ASSERT_EQ(error, std::nullopt);
  EXPECT_EQ(list.D, c.D);
  EXPECT_EQ(list.Subd, c.Subd);
  ASSERT_EQ(list.Data->size(), c.entries.size());
  for (std::size_t i = 0; i < c.entries.size(); ++i) {
    const ResultEntry& got = (*list.Data)[i];
    const ResultEntry& want = c.entries[i];
    EXPECT_TRUE(got.text == want.text) << i;
    // Compared as numbers, which works for the infinities among the cases. A NaN would never equal
    // itself, so a case with one would need the bitwise comparison of ExpectSameEntries.
    EXPECT_EQ(got.record.LPR, want.record.LPR) << i;
    EXPECT_EQ(got.record.F, want.record.F) << i;
    EXPECT_EQ(got.record.FSub, want.record.FSub) << i;
    EXPECT_EQ(got.record.LCL, want.record.LCL) << i;
    EXPECT_EQ(got.record.UCL, want.record.UCL) << i;
  }
}

// Short names are enough: the loader does not ask for particular header text, only that the line
// is not itself a row of results. Several cases use just "h" or an empty line.
const std::string kHeader = "Type\tMR\tF\tFSub\tLCL\tUCL";
const std::string kHead = "100\r\n20\r\n" + kHeader + "\r\n";
const double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadResultFileTest,
    testing::Values(
        LoadCase{"Example",
                 kExampleBytes,
                 u'.',
                 250000,
                 12000,
                 {{u"house", {2.33333333333333, 140, 35, 3, 15}}, {u"garden", {0.2, 99, 1, 5, 14}}},
                 std::nullopt},
        LoadCase{"NoMarkAndLfOrCrLineEnds",
                 "6\n5\r\n" + kHeader + "\rw\t1.5\t1\t2\t3\t4\nv\t2\t0\t0\t0\t0",
                 u'.',
                 6,
                 5,
                 {{u"w", {1.5, 1, 2, 3, 4}}, {u"v", {2, 0, 0, 0, 0}}},
                 std::nullopt},
        LoadCase{"AZeroByteRefusesTheFile",
                 kHead + "w\t1\t0\t0\t0\t0\r\n" + std::string(1, '\0') + "junk\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 5: holds a U+0000 character"},
        LoadCase{"AnyHeaderThatIsNoRow",
                 "100\r\n20\r\n\r\nw\t1\t2\t3\t4\t5\r\n",
                 u'.',
                 100,
                 20,
                 {{u"w", {1, 2, 3, 4, 5}}},
                 std::nullopt},
        LoadCase{"FieldsAfterTheSixthAreIgnored",
                 kHead + "w\t1\t2\t3\t4\t5\tjunk\t\t\r\nv\t1\t2\t3\t4\t5\t\r\n",
                 u'.',
                 100,
                 20,
                 {{u"w", {1, 2, 3, 4, 5}}, {u"v", {1, 2, 3, 4, 5}}},
                 std::nullopt},
        LoadCase{"CountsUpToTheLimit",
                 "4294967295\r\n3000000011\r\nh\r\nw\t1E-5\t4294967295\t2147483648\t0\t1\r\n",
                 u'.',
                 4294967295u,
                 3000000011u,
                 {{u"w", {1e-5, 4294967295u, 2147483648u, 0, 1}}},
                 std::nullopt},
        LoadCase{"SpacesAndPlusBeforeACount",
                 " +7\r\n5\r\nh\r\nw\t1\t+3\t 4\t0\t2\r\n",
                 u'.',
                 7,
                 5,
                 {{u"w", {1, 3, 4, 0, 2}}},
                 std::nullopt},
        LoadCase{"ANegativeTotal",
                 "-1\r\n2\r\nh\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 1: ''-1'' is not a valid integer value"},
        LoadCase{"AHexadecimalTotal",
                 "1\r\n$FF\r\nh\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 2: ''$FF'' is not a valid integer value"},
        LoadCase{"ANegativeCount",
                 kHead + "w\t1\t3\t0\t0\t-2\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 4: ''-2'' is not a valid integer value"},
        LoadCase{"AHexadecimalCount",
                 kHead + "w\t1\t0x10\t0\t0\t0\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 4: ''0x10'' is not a valid integer value"},
        LoadCase{"AZeroByteInARow",
                 kHead + "w\t1\t0\t0\t0\t0\r\nv" + std::string(1, '\0') + "\t1\t0\t0\t0\t0\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 5: holds a U+0000 character"},
        LoadCase{"EitherSeparatorInTheMr",
                 kHead + "a\t2,5\t8\t0\t0\t0\r\nb\t0.25\t8\t0\t0\t0\r\n",
                 u',',
                 100,
                 20,
                 {{u"a", {2.5, 8, 0, 0, 0}}, {u"b", {0.25, 8, 0, 0, 0}}},
                 std::nullopt},
        LoadCase{"InfinitiesAsWritten",
                 kHead + "a\tINF\t0\t1\t0\t0\r\nb\t-INF\t0\t1\t0\t0\r\n",
                 u'.',
                 100,
                 20,
                 {{u"a", {kInf, 0, 1, 0, 0}}, {u"b", {-kInf, 0, 1, 0, 0}}},
                 std::nullopt},
        LoadCase{"ControlPicturesGiveBackTheWordType",
                 kHead + "a\xE2\x90\x89"
                         "b\xE2\x90\x8D\xE2\x90\x8A\t1\t0\t1\t0\t0\r\n",
                 u'.',
                 100,
                 20,
                 {{u"a\tb\r\n", {1, 0, 1, 0, 0}}},
                 std::nullopt},
        LoadCase{"BlankTableRowsAddNothing",
                 "0\r\n0\r\n\t\t\t\t\t\r\n\t\t\t\t\t\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 std::nullopt},
        LoadCase{"EmptyFile",
                 "",
                 u'.',
                 0,
                 0,
                 {},
                 "line 1: missing; a result file starts with the two token totals"},
        LoadCase{"MarkOnly",
                 "\xEF\xBB\xBF",
                 u'.',
                 0,
                 0,
                 {},
                 "line 1: missing; a result file starts with the two token totals"},
        LoadCase{"OneLine",
                 "17\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 2: missing; a result file starts with the two token totals"},
        LoadCase{"NoHeader", "2\r\n1", u'.', 0, 0, {}, "line 3: the header row is missing"},
        LoadCase{"ARowInPlaceOfTheHeader",
                 "2\r\n1\r\nlost\t9\t9\t9\t9\t9\r\nkept\t1\t1\t1\t1\t1\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 3: the header row is missing; this line is a row of results"},
        LoadCase{"InvalidUtf8",
                 kHead + "w\xC3\t1\t0\t0\t0\t0\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 4: not valid UTF-8"},
        LoadCase{"TruncatedRow",
                 kHead + "w\t1\t0\t0\t0\t0\r\nv\t0.25\t7",
                 u'.',
                 0,
                 0,
                 {},
                 "line 5: a row has six fields separated by TAB, this one has 3"},
        LoadCase{"RowBrokenByALineEnd",
                 kHead + "cat\r\nsat\t1\t0\t1\t0\t0\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 4: a row has six fields separated by TAB, this one has 1"},
        LoadCase{"BlankLine",
                 kHead + "w\t1\t0\t0\t0\t0\r\n\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 5: a row has six fields separated by TAB, this one has 1"},
        LoadCase{"EmptyMrField",
                 kHead + "w\t\t3\t0\t0\t0\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 4: '' is not a valid floating point value"},
        LoadCase{"CountPastTheRange",
                 kHead + "w\t1\t18446744073709551616\t0\t0\t0\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 4: ''18446744073709551616'' is not a valid integer value"},
        LoadCase{"TotalsThatDoNotFit",
                 "5\r\n6\r\nh\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 2: the text to explore (6 tokens) is larger than the reference corpus (5 "
                 "tokens)"},
        LoadCase{"AReferenceCountAboveItsTotal",
                 kHead + "w\t1\t101\t0\t0\t0\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 4: the reference frequency 101 (field 3) is larger than the reference "
                 "corpus (100 tokens)"},
        LoadCase{"AnExploredCountAboveItsTotal",
                 kHead + "w\t1\t30\t21\t0\t0\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 4: the frequency 21 (field 4) is larger than the text to explore (20 "
                 "tokens)"},
        LoadCase{"LimitsTheWrongWayRound",
                 kHead + "w\t1\t3\t1\t5\t4\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 4: the lower confidence limit 5 (field 5) is above the upper one, 4 "
                 "(field 6)"},
        LoadCase{"ALongValueIsQuotedInPart",
                 kHead + "w\t" + std::string(200, '7') + "xy\t3\t1\t0\t4\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 4: '" + std::string(80, '7') +
                     "\xE2\x80\xA6' is not a valid floating point value"},
        LoadCase{"ALongCountIsQuotedInPart",
                 kHead + "w\t1\t3\t1\t0\t\xC3\xA9" + std::string(100, '9') + "\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 4: ''\xC3\xA9" + std::string(79, '9') +
                     "\xE2\x80\xA6'' is not a valid integer value"},
        LoadCase{"AWordTypeTooLong",
                 kHead + std::string(std::size_t{1} << 20, 'a') + "\t1\t3\t1\t0\t4\r\n" +
                     std::string((std::size_t{1} << 20) + 1, 'a') + "\t1\t3\t1\t0\t4\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 5: the word type is longer than 1048576 characters"},
        LoadCase{
            "SeparatorsTheCommandLineWrites",
            kHead + "a\t2'5\t8\t0\t0\t0\r\nb\t0\xE2\x82\xAC"
                    "25\t8\t0\t0\t0\r\n"
                    "c\t-1\xD9\xAB"
                    "5E-7\t8\t0\t0\t0\r\n",
            u'.',
            100,
            20,
            {{u"a", {2.5, 8, 0, 0, 0}}, {u"b", {0.25, 8, 0, 0, 0}}, {u"c", {-1.5e-7, 8, 0, 0, 0}}},
            std::nullopt},
        LoadCase{"ADoubledByteOrderMark",
                 "\xEF\xBB\xBF\xEF\xBB\xBF"
                 "100\r\n20\r\nh\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 1: ''U+FEFF100'' is not a valid integer value"},
        LoadCase{"BadTotal",
                 "1\r\nabc\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "line 2: ''abc'' is not a valid integer value"}),
    [](const testing::TestParamInfo<LoadCase>& param) { return param.param.name; });

// A load asked for the order of a numeric key gives the entries a load in the file's order gives,
// sorted afterwards by that key: ties (equal values, -0 and 0, NaN, infinities, equal counts)
// in the file's order, over every kind of line end, blank rows and words of every kind.
TEST_F(ResultFileTest, LoadsInTheOrderOfANumericKeyAsASortAfterwardsWould) {
  std::mt19937 random(23);
  const std::vector<std::string> words{"a",
                                       "A",
                                       "\xC3\xA9t\xC3\xA9",
                                       "\xF0\x9D\x90\x80x",
                                       "word",
                                       "\xE2\x90\x89tab",
                                       "12",
                                       "\xD0\xB4\xD0\xB0"};
  // "1" is listed twice and 2.5 is spelled with both separators, so equal ratios turn up often and
  // the order of ties is really tested.
  const std::vector<std::string> ratios{"1",   "1",    "0",   "-0",        "2.5",  "2,5",
                                        "INF", "-INF", "NAN", "0.0000001", "1E20", "-3"};
  const std::vector<std::string> ends{"\r\n", "\n", "\r"};
  std::string bytes =
      "\xEF\xBB\xBF"
      "1000000\r\n100000\n" +
      kHeader + "\r\n";
  // Each row's word and F, in the file's order.
  std::vector<std::pair<std::u16string, Count>> rows;
  for (int row = 0; row < 600; ++row) {
    // Captures the generator by reference; a copy would return the same choice on every call.
    const auto pick = [&random](const auto& list) {
      return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)];
    };
    // Only five values are possible, which makes ties frequent in every count column and keeps the
    // counts far below the totals.
    std::uniform_int_distribution<int> count(0, 4);
    // Rows 5, 102, 199 and so on up to 587 are blank, seven in all. They are not recorded in rows
    // because the loader skips them, which leaves 593 entries.
    if (row % 97 == 5) {
      bytes += "\t\t\t\t\t" + pick(ends);
      continue;
    }
    // Drawn before the line is built because the upper limit is this value plus another draw. The
    // loader refuses a row whose lower limit is above its upper one.
    const int lcl = count(random);
    // Eight words with seven possible digits give at most 56 different texts, so the same word
    // type appears in many rows.
    const std::string word = pick(words) + std::to_string(row % 7);
    const int f = count(random);
    // The expected text goes through the same conversion as a loaded field, so the word holding a
    // TAB symbol is expected with a real TAB.
    rows.emplace_back(WordTypeFromField(FromUtf8(word)), f);
    // Every fiftieth row carries a seventh field, which must be ignored. The last row has no line
    // end, to cover a file that stops right after its final field.
    bytes += word + "\t" + pick(ratios) + "\t" + std::to_string(f) + "\t" +
             std::to_string(count(random)) + "\t" + std::to_string(lcl) + "\t" +
             std::to_string(lcl + count(random)) + (row % 50 == 0 ? "\textra" : "") +
             (row + 1 < 600 ? pick(ends) : "");
  }
  const fs::path path = WriteBytes(bytes);
  ResultList inFileOrder;
  LoadResultFile(path, inFileOrder, u'.');
  // The plain load is checked against the recorded rows first, because every sorted expectation
  // below is derived from it.
  ASSERT_EQ(inFileOrder.Data->size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE((*inFileOrder.Data)[i].text == rows[i].first) << i;
    EXPECT_EQ((*inFileOrder.Data)[i].record.F, rows[i].second) << i;
  }
  for (const LoadOrder order : NumericOrders()) {
    // Each order starts from a new copy in the file's order. Sorting the previous result again
    // would leave ties in the order of the last key.
    ResultList sorted = inFileOrder;
    // A false result would mean the key was not sorted by, and the comparison below would then
    // prove nothing.
    ASSERT_TRUE(SortByNumericKey(*sorted.Data, order.key, order.descending));
    ResultList loaded;
    LoadResultFile(path, loaded, u'.', nullptr, order);
    EXPECT_EQ(loaded.D, inFileOrder.D);
    EXPECT_EQ(loaded.Subd, inFileOrder.Subd);
    ExpectSameEntries(*loaded.Data, *sorted.Data,
                      "key " + std::to_string(order.key) + (order.descending ? " down" : " up"));
  }
}

// The entries cover a ratio with endless digits, a very small one, counts near the 32-bit limit, a
// non-ASCII word, and words with TAB and line ends inside.
TEST_F(ResultFileTest, SavedTablesLoadBackUnderAnySeparator) {
  ResultList list;
  list.Data = ResultData{{u"dům", {7.0 / 3, 140, 35, 3, 15}},
                         {u"x", {1e-5, 4294967295u, 0, 1, 2}},
                         {u"tab\tin a word", {1234.5, 1, 2, 3, 4}},
                         {u"lines\r\nin a word", {1.5, 3000000000u, 2, 3, 4}}};
  list.D = 4294967295u;
  list.Subd = 3000000011u;
  // Every separator the command line may write loads back, whatever the loader's own.
  for (const char16_t savedWith : {u'.', u',', u'\'', u'\u20AC', u'\u066B', u'x'}) {
    for (const char16_t loadedWith : {u'.', u','}) {
      const ResultTable saved = TableOf(list, savedWith);
      WriteResultFile(Path("round.txt"), list.D, list.Subd, saved);
      // Every row stays one line of six fields.
      const std::string bytes = ReadBytes(Path("round.txt"));
      // Two totals, one header row and four entries make 7 line ends. A line end left unreplaced
      // in a word would raise the count.
      EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 7);
      // Five tabs in the header and in each of the four entries make 25; the totals have none.
      EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\t'), 25);
      ResultList loaded;
      LoadResultFile(Path("round.txt"), loaded, loadedWith);
      EXPECT_EQ(loaded.D, list.D);
      EXPECT_EQ(loaded.Subd, list.Subd);
      // The tables are compared as text, not the lists as numbers, because 7.0 / 3 loses digits in
      // the file. It is filled with the separator used for saving, since the loader's own would
      // change the shown text.
      const ResultTable reloaded = TableOf(loaded, savedWith);
      // The loop below reads both tables by the row count of the saved one, so a shorter reloaded
      // table has to stop the test here.
      ASSERT_EQ(reloaded.RowCount(), saved.RowCount());
      for (std::size_t row = 0; row < saved.RowCount(); ++row) {
        for (int column = 0; column < ResultTable::kColumnCount; ++column) {
          EXPECT_TRUE(reloaded.Cell(row, column) == saved.Cell(row, column))
              << row << ":" << column;
        }
      }
    }
  }
}

}  // namespace
}  // namespace termsift

namespace termsift {
namespace {

TEST(MeasuresOfHeaderTest, NamesTheMeasureColumnsAfterTheSixAndTheirSmoothing) {
  MeasureOptions options;
  // The first six fields are passed over, then each further name is looked up. The unknown
  // "something else" is dropped without an error and without ending the search, so the column
  // after it is still found.
  const std::vector<const MeasureColumn*> found = MeasuresOfHeader(
      "Type\tMR (Minimal Ratio)\tF\tFSub\tLCL\tUCL\tLog Ratio\tsomething else\tSimple maths (S = "
      "0,25)",
      options);
  EXPECT_EQ(found, (std::vector<const MeasureColumn*>{FindMeasureColumn("log_ratio"),
                                                      FindMeasureColumn("simple_maths")}));
  // The smoothing comes from the header text "(S = 0,25)" and is stored in the options passed in.
  // A decimal comma is accepted there.
  EXPECT_EQ(options.smoothing, 0.25);
  // The six columns themselves never name a measure, whatever they say.
  EXPECT_TRUE(MeasuresOfHeader("Log Ratio\tBIC\t\t\t\t", options).empty());
}

}  // namespace
}  // namespace termsift
