/*
 * Checks that joining word tables in memory gives the same word types, order and counts as reading
 * the same lists from files one after another. AddTable extends one table and reports how far it
 * got, while MergeTables builds a new table from several and throws when a count would pass
 * kMaxCount. A randomized test holds the batch lookup and the batch addition to the results of
 * single-word calls on WordTable.
 */
#include "core/corpus/counts/tablemerge.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <random>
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

  // "the" keeps the place it took in the first table and sums to 3 + 4 = 7; "of" and "end" follow
  // in the second table's order.
  EXPECT_EQ(testing::CountsOf(merged),
            (Pairs{{u"the", 7}, {u"house", 1}, {u"of", 2}, {u"end", 1}}));
  EXPECT_EQ(testing::CountsOf(merged), testing::CountsOf(read));
}

TEST(TableMergeTest, StopsBeforeACountPastTheLargestAndNamesTheWordType) {
  const WordTable big = TableOf({{u"a", 1}, {u"word", kMaxCount}});
  const WordTable one = TableOf({{u"b", 1}, {u"word", 1}, {u"c", 1}});
  WordTable table = TableOf({{u"word", kMaxCount}});
  // The result is the index in `one` of the refused entry: "b" at 0 went in, "word" at 1 would
  // pass the limit, and "c" was not tried.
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

// A table of `types` word types drawn from a vocabulary twice its size, some of them long enough
// to keep their length before their text, with counts from 1 to `largest`.
WordTable RandomTable(std::mt19937& random, std::size_t types, Count largest) {
  WordTable table;
  // A word drawn again adds to its entry without growing the table, so this can take more than
  // `types` draws.
  while (table.size() < types) {
    const auto number = static_cast<std::uint32_t>(random() % (2 * types + 1));
    std::u16string word = u"w" + std::u16string(1 + number % 5, static_cast<char16_t>(number));
    // For example, 97 gives 'w', three 'a' and 2100 'x', 2104 code units in all.
    if (number % 97 == 0) word.append(2100, u'x');
    table.AddCount(word, 1 + random() % largest);
  }
  return table;
}

// Adding a table in chunks must leave the table, its order and the positions handed out exactly
// as adding its word types one at a time does, up to the same refused word type; and the
// positions found by lookup must be those of a lookup word by word.
TEST(TableMergeTest, PositionsAndAddedTablesMatchWordByWordLookups) {
  std::mt19937 random(11);
  for (const std::size_t types : {0, 1, 31, 33, 255, 257, 3000}) {
    for (const Count largest : {Count{3}, kMaxCount / 3 * 2}) {
      const WordTable part = RandomTable(random, types, largest);
      WordTable chunked = RandomTable(random, types, largest);
      WordTable single;
      // Rebuilding from the entries in order puts the same word types at the same positions in
      // both tables.
      for (const WordTable::Entry& entry : chunked) single.AddCount(entry.word, entry.cell.H);

      // This must come before AddTable changes chunked: a word type missing from it is reported as
      // its size at this moment.
      const std::vector<std::uint32_t> found = PositionsIn(chunked, part);
      ASSERT_EQ(found.size(), part.size());
      for (std::size_t i = 0; i < part.size(); ++i) {
        EXPECT_EQ(found[i], chunked.Position(part[i].word)) << types << " " << i;
      }

      std::vector<std::uint32_t> positions;
      const std::size_t stopped = AddTable(chunked, part, &positions);
      std::size_t singleStopped = part.size();
      std::vector<std::uint32_t> singlePositions;
      for (std::size_t i = 0; i < part.size(); ++i) {
        const std::size_t position = single.AddCountFindingPosition(part[i].word, part[i].cell.H);
        // On npos the refused entry gets no position and later ones are not tried, matching where
        // AddTable stops.
        if (position == WordTable::npos) {
          singleStopped = i;
          break;
        }
        singlePositions.push_back(static_cast<std::uint32_t>(position));
      }
      EXPECT_EQ(stopped, singleStopped) << types;
      EXPECT_EQ(positions, singlePositions) << types;
      EXPECT_EQ(testing::CountsOf(chunked), testing::CountsOf(single)) << types;
    }
  }
}

TEST(TableMergeTest, AFileThatCannotBeReadIsAFileErrorNamingIt) {
  testing::TempDir dir;
  WordTable table;
  try {
    ReadConcordance(table, {dir.Path("gone.list")}, true, SilentReadObserver());
    // FAIL leaves the test, so a read that throws nothing cannot pass unnoticed.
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
