#include "results/resultfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/error.h"

namespace termsift {
namespace {

namespace fs = std::filesystem;

class ResultFileTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    directory_ = fs::temp_directory_path() /
                 ("termsift-results-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(directory_);
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }

  fs::path Path(const std::string& name) const { return directory_ / name; }

  fs::path WriteBytes(const std::string& bytes) const {
    const fs::path path = Path("in.txt");
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  static std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path directory_;
};

ResultTable TableOf(const ResultList& list, char16_t separator) {
  ResultTable table;
  table.Fill(list, separator);
  return table;
}

ResultList ExampleList() {
  ResultList list;
  list.Data = ResultData{{u"house", {7.0 / 3, 140, 35, 3, 15}}, {u"garden", {0.2, 99, 1, 5, 14}}};
  list.D = 250000;
  list.Subd = 12000;
  return list;
}

const std::string kExampleBytes =
    "\xEF\xBB\xBF"
    "250000\r\n"
    "12000\r\n"
    "Type\tMR (Minimal Ratio)\tFreq. in the ref. text (out of 250000 tokens)\t"
    "Freq. in the subtext (out of 12000 tokens)\tLower confidence limit\tUpper confidence limit\r\n"
    "house\t2.33333333333333\t140\t35\t3\t15\r\n"
    "garden\t0.2\t99\t1\t5\t14\r\n";

TEST_F(ResultFileTest, SavesTheExampleByteForByteToAFileAndToAStream) {
  const ResultList list = ExampleList();
  const ResultTable table = TableOf(list, u'.');
  WriteResultFile(Path("out.txt"), list.D, list.Subd, table);
  EXPECT_EQ(ReadBytes(Path("out.txt")), kExampleBytes);
  std::ostringstream stream;
  WriteResultFile(stream, list.D, list.Subd, table);
  EXPECT_EQ(stream.str(), kExampleBytes);
}

TEST_F(ResultFileTest, SavingTheBlankTableWritesTheTotalsAndTwoLinesOfTabs) {
  WriteResultFile(Path("out.txt"), 0, 0, ResultTable());
  EXPECT_EQ(ReadBytes(Path("out.txt")),
            "\xEF\xBB\xBF"
            "0\r\n0\r\n\t\t\t\t\t\r\n\t\t\t\t\t\r\n");
}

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

struct LoadCase {
  std::string name;
  std::string bytes;
  char16_t separator;
  std::uint32_t D;
  std::uint32_t Subd;
  ResultData entries;
  std::optional<std::string> error;
};

void PrintTo(const LoadCase& c, std::ostream* out) {
  *out << c.name;
}

class LoadResultFileTest : public ResultFileTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadResultFileTest, ReadsTotalsAndEntries) {
  const LoadCase& c = GetParam();
  ResultList list;
  list.Ensure();
  std::optional<std::string> error;
  try {
    LoadResultFile(WriteBytes(c.bytes), list, c.separator);
  } catch (const Error& e) {
    error = e.what();
  }
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(list.D, c.D);
  EXPECT_EQ(list.Subd, c.Subd);
  ASSERT_EQ(list.Data->size(), c.entries.size());
  for (std::size_t i = 0; i < c.entries.size(); ++i) {
    const ResultEntry& got = (*list.Data)[i];
    const ResultEntry& want = c.entries[i];
    EXPECT_TRUE(got.text == want.text) << i;
    EXPECT_EQ(got.record.LPR, want.record.LPR) << i;
    EXPECT_EQ(got.record.F, want.record.F) << i;
    EXPECT_EQ(got.record.FSub, want.record.FSub) << i;
    EXPECT_EQ(got.record.LCL, want.record.LCL) << i;
    EXPECT_EQ(got.record.UCL, want.record.UCL) << i;
  }
}

const std::string kHeader = "Type\tMR\tF\tFSub\tLCL\tUCL";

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
                 "5\n6\r\n" + kHeader + "\rw\t1.5\t1\t2\t3\t4\nv\t2\t0\t0\t0\t0",
                 u'.',
                 5,
                 6,
                 {{u"w", {1.5, 1, 2, 3, 4}}, {u"v", {2, 0, 0, 0, 0}}},
                 std::nullopt},
        LoadCase{"TextEndsAtNul",
                 std::string("5\r\n6\r\nh\r\nw\t1\r\nx\0y\t2\r\nz\t3\r\n", 26),
                 u'.',
                 5,
                 6,
                 {{u"w", {1, 0, 0, 0, 0}}, {u"x", {}}},
                 std::nullopt},
        LoadCase{"EmptyFile", "", u'.', 0, 0, {}, "List index out of bounds (0)"},
        LoadCase{"MarkOnly", "\xEF\xBB\xBF", u'.', 0, 0, {}, "List index out of bounds (0)"},
        LoadCase{"OneLine", "17\r\n", u'.', 17, 0, {}, "List index out of bounds (1)"},
        LoadCase{"InvalidUtf8ReadsAsEmpty",
                 "5\r\n6\r\nh\r\nw\xC3\t1\r\n",
                 u'.',
                 0,
                 0,
                 {},
                 "List index out of bounds (0)"},
        LoadCase{"TwoLinesOnly", "1\r\n2", u'.', 1, 2, {}, std::nullopt},
        LoadCase{"ThirdLineIsSkippedUnread",
                 "1\r\n2\r\nlost\t9\t9\t9\t9\t9\r\nkept\t1\r\n",
                 u'.',
                 1,
                 2,
                 {{u"kept", {1, 0, 0, 0, 0}}},
                 std::nullopt},
        LoadCase{"EmptyThirdLine", "1\r\n2\r\n\r\nw\r\n", u'.', 1, 2, {{u"w", {}}}, std::nullopt},
        LoadCase{"WordTypeAloneAndEmptyLine",
                 "1\r\n2\r\nh\r\nžluť\r\n\r\n",
                 u'.',
                 1,
                 2,
                 {{u"žluť", {}}, {u"a", {}}},
                 std::nullopt},
        LoadCase{"FieldsAfterTheSixthAreIgnored",
                 "1\r\n2\r\nh\r\nw\t1\t2\t3\t4\t5\tjunk\t\t\r\n",
                 u'.',
                 1,
                 2,
                 {{u"w", {1, 2, 3, 4, 5}}},
                 std::nullopt},
        LoadCase{"MissingFieldsStayZero",
                 "1\r\n2\r\nh\r\nw\t0.25\t7\r\n",
                 u'.',
                 1,
                 2,
                 {{u"w", {0.25, 7, 0, 0, 0}}},
                 std::nullopt},
        LoadCase{"MinusOneCountsAsLargestUnsigned",
                 "-1\r\n$FFFFFFFF\r\nh\r\nw\t1E-5\t-1\t0\t0\t4294967295\r\n",
                 u'.',
                 4294967295u,
                 4294967295u,
                 {{u"w", {1e-5, 4294967295u, 0, 0, 0}}},
                 "''4294967295'' is not a valid integer value"},
        LoadCase{"TabAtTheEndStaysInTheLastField",
                 "1\r\n2\r\nh\r\nw\t\r\nv\t1\t2\t3\t4\t5\t\r\n",
                 u'.',
                 1,
                 2,
                 {{u"w\t", {}}, {u"v", {1, 2, 3, 4, 0}}},
                 "''5\t'' is not a valid integer value"},
        LoadCase{"CommaFileWithPointSeparatorFailsAtFirstFraction",
                 "1\r\n2\r\nh\r\nwhole\t3\t1\t1\t1\t1\r\nfrac\t2,5\t8\r\nnever\t1\r\n",
                 u'.',
                 1,
                 2,
                 {{u"whole", {3, 1, 1, 1, 1}}, {u"frac", {}}},
                 "'2,5' is not a valid floating point value"},
        LoadCase{"CommaFileWithCommaSeparator",
                 "1\r\n2\r\nh\r\nfrac\t2,5\t8\r\n",
                 u',',
                 1,
                 2,
                 {{u"frac", {2.5, 8, 0, 0, 0}}},
                 std::nullopt},
        LoadCase{"EmptyMrField",
                 "1\r\n2\r\nh\r\nw\t\t3\r\n",
                 u'.',
                 1,
                 2,
                 {{u"w", {}}},
                 "'' is not a valid floating point value"},
        LoadCase{
            "BadTotal", "1\r\nabc\r\n", u'.', 1, 0, {}, "''abc'' is not a valid integer value"}),
    [](const testing::TestParamInfo<LoadCase>& param) { return param.param.name; });

// Counts above 2147483647 are written but do not read back (see the load cases).
TEST_F(ResultFileTest, SavedTablesLoadBackUnderTheSameSeparator) {
  for (const char16_t separator : {u'.', u','}) {
    ResultList list;
    list.Data = ResultData{{u"dům", {7.0 / 3, 140, 35, 3, 15}},
                           {u"x", {1e-5, 2147483647u, 0, 1, 2}},
                           {u"y", {1234.5, 1, 2, 3, 4}}};
    list.D = 2147483647u;
    list.Subd = 12000;
    const ResultTable saved = TableOf(list, separator);
    WriteResultFile(Path("round.txt"), list.D, list.Subd, saved);
    ResultList loaded;
    loaded.Ensure();
    LoadResultFile(Path("round.txt"), loaded, separator);
    const ResultTable reloaded = TableOf(loaded, separator);
    ASSERT_EQ(reloaded.RowCount(), saved.RowCount());
    for (std::size_t row = 0; row < saved.RowCount(); ++row) {
      for (int column = 0; column < ResultTable::kColumnCount; ++column) {
        EXPECT_TRUE(reloaded.Cell(row, column) == saved.Cell(row, column)) << row << ":" << column;
      }
    }
  }
}

}  // namespace
}  // namespace termsift
