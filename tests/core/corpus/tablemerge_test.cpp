#include "core/corpus/counts/tablemerge.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "core/common/error.h"
#include "core/corpus/formats/frequencylistfile.h"
#include "core/corpus/formats/readers.h"
#include "tests/support/tempdir.h"
#include "tests/support/wordtables.h"

namespace termsift {
namespace {

using Pairs = testing::WordCounts;
using testing::TableOf;

TEST(TableMergeTest, AddsListsInOrderAsTheirFilesWouldBeRead) {
  testing::TempDir dir;
  const WordTable first = TableOf({{u"the", 3}, {u"house", 1}});
  const WordTable second = TableOf({{u"of", 2}, {u"the", 4}, {u"end", 1}});
  const WordTable empty;
  WriteFrequencyList(first, false, dir.path() / "1.list");
  WriteFrequencyList(second, false, dir.path() / "2.list");
  WordTable read;
  ReadConcordance(read, {dir.Path("1.list"), dir.Path("2.list")}, true, SilentReadObserver());

  const WordTable* const tables[] = {&first, &empty, &second};
  const WordTable merged = MergeTables(tables);

  EXPECT_EQ(testing::CountsOf(merged),
            (Pairs{{u"the", 7}, {u"house", 1}, {u"of", 2}, {u"end", 1}}));
  EXPECT_EQ(testing::CountsOf(merged), testing::CountsOf(read));
}

TEST(TableMergeTest, StopsBeforeACountPastTheLargestAndNamesTheWordType) {
  const WordTable big = TableOf({{u"a", 1}, {u"word", kMaxCount}});
  const WordTable one = TableOf({{u"b", 1}, {u"word", 1}, {u"c", 1}});
  WordTable table = TableOf({{u"word", kMaxCount}});
  EXPECT_EQ(AddTable(table, one), 1U);
  EXPECT_EQ(testing::CountsOf(table), (Pairs{{u"word", kMaxCount}, {u"b", 1}}));

  const WordTable* const tables[] = {&big, &one};
  try {
    MergeTables(tables);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()),
              "The count of the word type \"word\" would pass 9007199254740991.");
  }
}

TEST(TableMergeTest, AFileThatCannotBeReadIsAFileErrorNamingIt) {
  testing::TempDir dir;
  WordTable table;
  try {
    ReadConcordance(table, {dir.Path("gone.list")}, true, SilentReadObserver());
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.file(), dir.Path("gone.list"));
    EXPECT_EQ(error.errorNumber(), ENOENT);
    EXPECT_EQ(std::string(error.what()),
              "Cannot open file \"" + dir.Path("gone.list") + "\". No such file or directory");
  }
}

}  // namespace
}  // namespace termsift
