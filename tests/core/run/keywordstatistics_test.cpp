/*
 * Checks the pass that compares word counts of a text to explore with those of a reference corpus,
 * from the merge of the two tables to the emitted records and lines. A Pass owns the settings,
 * host, results and context of one run. A test fills its tables, changes settings, calls
 * MergeExplored where the reference does not yet include the text, then KeywordStatistics, and
 * reads what was stored, shown or appended as batch output. The group map tests go one level
 * lower: they call BuildGroupMap and compare its groups with hand-made lists or with a plain walk
 * over the reference table.
 */
#include "core/run/keywordstatistics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/common/error.h"
#include "core/corpus/counts/tablemerge.h"
#include "core/run/runchecks.h"
#include "core/run/runcontext.h"
#include "core/stats/confidencelimits.h"
#include "core/stats/correction.h"
#include "core/stats/groupmap.h"
#include "core/stats/minimalratio.h"
#include "tests/core/run/recordinghost.h"
#include "tests/support/wordtables.h"

namespace termsift {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::RecordingHost;

using Counts = testing::WordCounts;
using testing::CountsOf;
using testing::TableOf;

// A run context over given tables, with the settings and host a test can change.
struct Pass {
  RunSettings settings;
  RecordingHost host;
  ResultList results;
  // The values are positional, so a field added to or moved in TRunContext has to be matched here.
  // The three objects it is built from are declared above it, so they exist before the context and
  // are destroyed after it.
  TRunContext context{settings, host, results, {}, {}, {}, {}, {}, nullptr, {}, nullptr};

  Pass(const Counts& reference, const Counts& explored) {
    context.reference = TableOf(reference);
    context.explored = TableOf(explored);
  }
  Pass(const Pass&) = delete;  // the context refers to the members

  // Finds a record by linear search on the word's text. The results must already hold data, since
  // the optional is dereferenced unchecked, and the returned reference lasts only until the
  // entries are replaced.
  const TDatova& Record(std::u16string_view word) const {
    for (const ResultEntry& entry : *results.Data) {
      if (entry.text == word) return entry.record;
    }
    // A fatal assertion returns void and cannot be used in a function with a return value, so the
    // failure is recorded and a static empty record is returned, which stays valid for the caller.
    ADD_FAILURE() << "no entry for the word";
    static const TDatova none;
    return none;
  }
};

// --- Merge -----------------------------------------------------------------------------------

TEST(MergeExploredTest, AddsExploredCountsIntoTheReference) {
  Pass pass({{u"wall", 5}, {u"roof", 1}}, {{u"wall", 3}, {u"door", 2}});
  MergeExplored(pass.context);
  EXPECT_EQ(CountsOf(pass.context.reference), (Counts{{u"wall", 8}, {u"roof", 1}, {u"door", 2}}));
  EXPECT_EQ(CountsOf(pass.context.explored), (Counts{{u"wall", 3}, {u"door", 2}}));
}

// "wall" already stands at the largest count, so adding 1 has to throw. Its count is read again
// afterwards to show that the failed addition neither wrapped nor changed it.
TEST(MergeExploredTest, RefusesACountPastTheRange) {
  Pass pass({{u"wall", kMaxCount}, {u"roof", 1}}, {{u"door", 2}, {u"wall", 1}});
  try {
    MergeExplored(pass.context);
    // FAIL returns from the test at once, so the check after the catch block runs only when an
    // error was thrown.
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(),
                 "The reference corpus and the text to explore hold more than 9007199254740991 "
                 "tokens together.");
  }
  EXPECT_EQ(pass.context.reference.CountOf(u"wall"), kMaxCount);
}

// --- Totals ----------------------------------------------------------------------------------

struct TotalsCase {
  const char* name;
  Counts reference, explored;
  // True means the text is already counted in the reference, so no merge is made; false makes the
  // test merge first.
  bool contains;
  const char* message;
};

// Every single count here is in range; only the sums leave it. In "merged" the reference alone
// adds up to exactly kMaxCount and passes that limit only with the two explored tokens. In
// "explored" the two halves add up to kMaxCount + 1, because kMaxCount is odd and kMaxCount / 2
// rounds down.
TEST(KeywordStatisticsTest, RefusesTotalsPastTheRange) {
  const TotalsCase cases[] = {
      {"merged",
       {{u"a", kMaxCount - 1}, {u"b", 1}},
       {{u"b", 1}, {u"c", 1}},
       false,
       "The reference corpus and the text to explore hold more than 9007199254740991 tokens "
       "together."},
      {"reference alone, merged",
       {{u"a", kMaxCount}, {u"b", 1}},
       {{u"b", 1}, {u"c", 1}},
       false,
       "The reference corpus holds more than 9007199254740991 tokens."},
      {"reference",
       {{u"a", kMaxCount}, {u"b", 1}},
       {{u"a", 1}, {u"b", 1}},
       true,
       "The reference corpus holds more than 9007199254740991 tokens."},
      {"explored",
       {{u"a", 1}, {u"b", kMaxCount - 1}},
       {{u"a", kMaxCount / 2 + 1}, {u"b", kMaxCount / 2 + 1}},
       true,
       "The text to explore holds more than 9007199254740991 tokens."},
  };
  for (const TotalsCase& c : cases) {
    Pass pass(c.reference, c.explored);
    pass.settings.referenceContainsExplored = c.contains;
    // A marker value: if the pass stored a total before finding it out of range, the 7 would be
    // gone.
    pass.results.D = 7;
    try {
      // Either call may throw, so both stand inside the try block and the message alone tells
      // which total was refused.
      if (!c.contains) MergeExplored(pass.context);
      KeywordStatistics(pass.context);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), c.message) << c.name;
    }
    EXPECT_EQ(pass.results.D, 7u) << c.name;
  }
}

// The total of the reference is taken from the merged table: 8 + 1 + 2 = 11 tokens, not the 6 it
// started with. The explored total stays 3 + 2 = 5.
TEST(KeywordStatisticsTest, SetsTotalsAfterTheMerge) {
  Pass pass({{u"wall", 5}, {u"roof", 1}}, {{u"wall", 3}, {u"door", 2}});
  MergeExplored(pass.context);
  KeywordStatistics(pass.context);
  EXPECT_EQ(pass.results.D, 11u);
  EXPECT_EQ(pass.results.Subd, 5u);
}

// --- Group map -------------------------------------------------------------------------------

// The groups of two tables, the explored word types found in the reference by their text.
GroupMap GroupsOf(const WordTable& reference, const WordTable& explored, Count N, Count n,
                  bool positiveOnly) {
  // N and n go through as given and are not checked against the tables, so a test can choose the
  // threshold n/N freely.
  return BuildGroupMap(reference, explored, PositionsIn(reference, explored), N, n, positiveOnly);
}

// "two" has 2/10 and stays. "one" with 1/10 and "rest" with 97/970 only equal n/N, so they go: the
// comparison is strict. "none" does not occur in the explored text at all.
TEST(GroupMapTest, PositiveOnlyKeepsWordsRelativelyMoreFrequentInTheExploredText) {
  // N = 1000, n = 100: n/N = 1/10.
  const WordTable reference = TableOf({{u"one", 10}, {u"two", 10}, {u"none", 10}, {u"rest", 970}});
  const WordTable explored = TableOf({{u"one", 1}, {u"two", 2}, {u"rest", 97}});
  const GroupMap groups = GroupsOf(reference, explored, 1000, 100, true);
  ASSERT_EQ(groups.size(), 1u);
  const TPoleVystupni* group = groups.Find(10);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Typ.size(), 1u);
  EXPECT_EQ(group->Typ[0].Typ, u"two");
  EXPECT_EQ(group->Typ[0].FreqVyber, 2u);
}

// Groups come in the order in which their count first appears in the reference, and members in
// reference order within a group, hence 5, 3, 1 and not a sorted list by design of the data. "x"
// is not in the reference and adds no member, while words missing from the explored table stay
// with a count of 0.
TEST(GroupMapTest, WithoutTheFilterEveryReferenceWordIsInItsOwnCountsGroup) {
  const WordTable reference =
      TableOf({{u"a", 5}, {u"b", 3}, {u"c", 5}, {u"d", 1}, {u"e", 3}, {u"f", 5}});
  const WordTable explored = TableOf({{u"c", 2}, {u"x", 4}});
  const GroupMap groups = GroupsOf(reference, explored, 22, 6, false);
  EXPECT_EQ(groups.MemberCount(), reference.size());
  std::vector<Count> keys;
  std::vector<std::u16string> words;
  for (const TPoleVystupni& group : groups) {
    keys.push_back(group.FreqCelk);
    for (const TVystupni& member : group.Typ) {
      EXPECT_EQ(reference.CountOf(member.Typ), group.FreqCelk);
      words.emplace_back(member.Typ);
    }
  }
  EXPECT_THAT(keys, ElementsAre(5u, 3u, 1u));
  EXPECT_THAT(words, ElementsAre(u"a", u"c", u"f", u"b", u"e", u"d"));
  EXPECT_EQ(groups.Find(5)->Typ[1].FreqVyber, 2u);
  EXPECT_EQ(groups.Find(5)->Typ[0].FreqVyber, 0u);
}

// "late" is kept with 2/3, although "low" has the same K = 3 and is dropped. "rest" is missing
// from the explored text and "stray" from the reference, so neither may show up.
TEST(GroupMapTest, ADroppedWordLeavesNoTrace) {
  // N = 100, n = 10. "low" (k = 0) and "again" (k/K = n/N) are dropped. "low" entered first,
  // yet the group of K = 5 comes first: its first accepted member came before that of K = 3.
  const WordTable reference =
      TableOf({{u"low", 3}, {u"first", 5}, {u"again", 10}, {u"late", 3}, {u"rest", 79}});
  const WordTable explored = TableOf({{u"first", 2}, {u"again", 1}, {u"late", 2}, {u"stray", 5}});
  const GroupMap groups = GroupsOf(reference, explored, 100, 10, true);
  std::vector<std::u16string> words;
  for (const TPoleVystupni& group : groups) {
    for (const TVystupni& member : group.Typ) words.emplace_back(member.Typ);
  }
  EXPECT_THAT(words, ElementsAre(u"first", u"late"));
  EXPECT_EQ(groups.Find(10), nullptr);
  EXPECT_EQ(groups.begin()->FreqCelk, 5u);
}

TEST(GroupMapTest, PositiveFilterComparesProductsPast64BitsAndKeepsTheReferenceOrder) {
  // N = 9e15, n = 3e15 + 1: n K and k N pass 2^64, and 64-bit products that wrap would drop
  // both members (4100/12297 > n/N by less than 10^-4). "third" has k/K = 1/3 < n/N.
  constexpr Count N = 9000000000000000;
  // For K = 12297 and k = 4100 the true products are n K = 36891000000000012297 and k N =
  // 36900000000000000000, so the word is kept. Modulo 2^64 the second shrinks to about 6.5e15
  // while the first stays near 1.8e19, which would turn the comparison round.
  constexpr Count n = 3000000000000001;
  const WordTable reference =
      TableOf({{u"first", 12297}, {u"third", 3}, {u"second", 12297}, {u"rest", N - 24597}});
  // The explored table lists "second" before "first", so the expected order can only come from the
  // reference.
  const WordTable explored = TableOf({{u"second", 4100}, {u"third", 1}, {u"first", 4100}});
  const GroupMap groups = GroupsOf(reference, explored, N, n, true);
  ASSERT_EQ(groups.size(), 1u);
  const TPoleVystupni* group = groups.Find(12297);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Typ.size(), 2u);
  EXPECT_EQ(group->Typ[0].Typ, u"first");
  EXPECT_EQ(group->Typ[1].Typ, u"second");
}

// With n/N = 1/1000, "a" has 7/6000 and is kept, while "b" has 3/4000 and is filtered out, which
// leaves one entry. The expected count of "a" in the text is 6e12 / 1000 = 6e9, already past 32
// bits, so a narrowed value anywhere on the way would show in the limits.
TEST(KeywordStatisticsTest, TotalsPast32BitsReachTheResults) {
  Pass pass({{u"a", 6000000000000}, {u"b", 4000000000000}},
            {{u"a", 7000000000}, {u"b", 3000000000}});
  pass.settings.referenceContainsExplored = true;
  KeywordStatistics(pass.context);
  EXPECT_EQ(pass.results.D, 10000000000000u);
  EXPECT_EQ(pass.results.Subd, 10000000000u);
  ASSERT_EQ(pass.results.Data->size(), 1u);
  const TDatova& a = pass.Record(u"a");
  const ConfidenceInterval limits =
      ConfidenceLimits(10000000000000, 10000000000, 6000000000000, 0.025L);
  EXPECT_EQ(a.LCL, limits.LCL);
  EXPECT_EQ(a.UCL, limits.UCL);
  // F is the part of the reference count outside the explored text, K - k.
  EXPECT_EQ(a.F, 6000000000000u - 7000000000u);
  EXPECT_GT(a.UCL, 6000000000u);
  EXPECT_LT(a.UCL, 7000000000u);
}

// The filtered map is built from the explored table; it must hold exactly the members, groups and
// orders of a walk over the whole reference table that applies the filter word by word.
TEST(GroupMapTest, PositiveMapEqualsTheFilteredWalkOverTheReference) {
  // A fixed seed makes the generator give the same numbers on every run, and the round number in
  // the failure output tells which tables broke.
  std::mt19937 random(5);
  for (int round = 0; round < 50; ++round) {
    Counts referenceCounts, exploredCounts;
    for (int w = 0; w < 60; ++w) {
      const std::u16string word = u"w" + std::u16string(1, static_cast<char16_t>(u'A' + w));
      referenceCounts.emplace_back(word, 1 + random() % 6);
      if (random() % 3 != 0) exploredCounts.emplace_back(word, 1 + random() % 4);
    }
    exploredCounts.emplace_back(u"stray", 3);
    // Shuffling separates the explored order from the reference order; without it, a map that
    // simply kept the explored order would pass.
    std::shuffle(exploredCounts.begin(), exploredCounts.end(), random);
    const WordTable reference = TableOf(referenceCounts);
    const WordTable explored = TableOf(exploredCounts);
    // The totals are drawn freely instead of being summed from the tables, which moves the
    // threshold n/N from round to round.
    const Count N = 300 + random() % 200;
    const Count n = 20 + random() % 100;
    std::vector<std::pair<Count, std::vector<std::u16string>>> expected;
    for (const auto& [word, K] : referenceCounts) {
      const Count k = explored.CountOf(word);
      // The filter k/K > n/N without division. Equality is dropped too: with N = 400, n = 100, K =
      // 4 and k = 1 both products are 400. The values stay far below overflow, so plain products
      // serve as the yardstick here.
      if (k == 0 || n * K >= k * N) continue;
      auto group = std::find_if(expected.begin(), expected.end(),
                                [K = K](const auto& g) { return g.first == K; });
      // A group is opened only when a word has passed the filter, so dropped words influence
      // neither the groups nor their order.
      if (group == expected.end()) group = expected.insert(expected.end(), {K, {}});
      group->second.push_back(word);
    }
    std::vector<std::pair<Count, std::vector<std::u16string>>> built;
    for (const TPoleVystupni& group : GroupsOf(reference, explored, N, n, true)) {
      built.push_back({group.FreqCelk, {}});
      for (const TVystupni& member : group.Typ) {
        built.back().second.emplace_back(member.Typ);
        EXPECT_EQ(member.FreqVyber, explored.CountOf(member.Typ));
      }
    }
    EXPECT_EQ(built, expected) << round;
  }
}

// Groups as a walk over the whole reference table makes them, looking each word type up in the
// explored table.
std::vector<std::pair<Count, std::vector<std::pair<std::u16string, Count>>>> WalkedGroups(
    const WordTable& reference, const WordTable& explored, Count N, Count n, bool positiveOnly) {
  // A vector searched linearly, not a map, because the order in which groups are first met is part
  // of what is compared.
  std::vector<std::pair<Count, std::vector<std::pair<std::u16string, Count>>>> groups;
  for (const WordTable::Entry& entry : reference) {
    const Count K = entry.cell.H;
    const Count k = explored.CountOf(entry.word);
    // The tables here are small: the products fit in 64 bits.
    if (positiveOnly && (k == 0 || n * K >= k * N)) {
      continue;
    }
    auto group =
        std::find_if(groups.begin(), groups.end(), [K](const auto& g) { return g.first == K; });
    if (group == groups.end()) group = groups.insert(groups.end(), {K, {}});
    group->second.emplace_back(entry.word, k);
  }
  return groups;
}

// Large tables whose counts come in runs and recur apart: the map built from the positions that
// merging the explored table leaves must equal the walk, with and without the filter. The first
// round's reference has more than 2^16 word types, and a quarter of them in the explored text.
TEST(GroupMapTest, MapsFromMergedPositionsEqualTheWalkOverTheReference) {
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    Pass pass({}, {});
    const int types = round == 0 ? 70000 : 200 + static_cast<int>(random() % 3000);
    Count K = 1 + random() % 50;
    for (int w = 0; w < types; ++w) {
      // K changes for about one word in four, which gives runs of equal counts, and with only 50
      // possible values the same count returns later in the table. Members of one group are thus
      // collected from separate places.
      if (random() % 4 == 0) K = 1 + random() % 50;
      // The cast wraps past 65535, but the words stay distinct because the length differs as well:
      // w = 0 gives one repeated character and w = 65536 gives eight of the same one, since 65536
      // % 9 is 7.
      const std::u16string word = u"w" + std::u16string(1 + w % 9, static_cast<char16_t>(w));
      pass.context.reference.AddCount(word, K);
      if (random() % 3 == 0) pass.context.explored.AddCount(word, 1 + random() % 20);
    }
    pass.context.explored.AddCount(u"stray", 1 + random() % 20);
    MergeExplored(pass.context);
    const WordTable& reference = pass.context.reference;
    const WordTable& explored = pass.context.explored;
    // The totals are taken after the merge, as N has to include the explored tokens just added to
    // the reference.
    const Count N = SaturatedTokenTotal(reference);
    const Count n = SaturatedTokenTotal(explored);
    for (const bool positiveOnly : {true, false}) {
      std::vector<std::pair<Count, std::vector<std::pair<std::u16string, Count>>>> built;
      for (const TPoleVystupni& group :
           BuildGroupMap(reference, explored, pass.context.exploredPositions, N, n, positiveOnly)) {
        built.push_back({group.FreqCelk, {}});
        for (const TVystupni& member : group.Typ) {
          built.back().second.emplace_back(member.Typ, member.FreqVyber);
        }
      }
      EXPECT_EQ(built, WalkedGroups(reference, explored, N, n, positiveOnly))
          << round << positiveOnly;
    }
  }
}

// A batch run keeps the reference total from step to step instead of summing the table; the
// blocks must be those of passes that sum it afresh.
TEST(KeywordStatisticsTest, AKeptReferenceTotalGivesTheSameBlocks) {
  const std::vector<Counts> files = {{{u"house", 20}, {u"filler", 80}},
                                     {{u"wall", 9}, {u"house", 2}, {u"filler", 40}},
                                     {{u"roof", 30}, {u"wall", 30}}};
  for (const bool all : {false, true}) {
    const Counts reference{{u"house", 100}, {u"filler", 900}, {u"wall", 50}};
    Pass kept(reference, {});
    Pass summed(reference, {});
    // Only this pass starts with a known total. The other one leaves the field as the context was
    // built, so the two differ in nothing but where N comes from.
    kept.context.referenceTotal = SaturatedTokenTotal(kept.context.reference);
    for (Pass* pass : {&kept, &summed}) {
      pass->settings.batchMode = true;
      pass->settings.positiveOnly = !all;
      // Each merge adds to the same reference, so later files are compared with a corpus that has
      // grown by the earlier ones.
      for (const Counts& file : files) {
        pass->context.explored = TableOf(file);
        MergeExplored(pass->context);
        KeywordStatistics(pass->context);
      }
    }
    // Starting from 1050 tokens, the files add 100, 51 and 60, so the kept total must have
    // followed the table to 1261.
    EXPECT_EQ(kept.context.referenceTotal, SaturatedTokenTotal(summed.context.reference));
    EXPECT_EQ(kept.context.batchOutput, summed.context.batchOutput) << all;
    // Guards against two equal but empty outputs passing the comparison above.
    EXPECT_GE(kept.context.batchOutput.size(), 4u) << all;
  }
}

// Without the merge a word type only in the explored text would have no group: the pass stops
// and says that the reference cannot contain the text.
TEST(GroupMapTest, WordsOnlyInTheExploredTextNeedTheMerge) {
  for (const bool batch : {false, true}) {
    // The text has 3 tokens against 10 in the reference, so the comparison of totals does not stop
    // the pass; "new", with 2 occurrences against 0, does.
    Pass pass({{u"a", 5}, {u"b", 5}}, {{u"a", 1}, {u"new", 2}});
    pass.settings.referenceContainsExplored = true;
    pass.settings.positiveOnly = false;
    pass.settings.batchMode = batch;
    EXPECT_FALSE(KeywordStatistics(pass.context));
    const std::string message = NotContainedMessage({u"new", 2, 0});
    // The same message goes to the batch output in a batch run and to the host otherwise.
    EXPECT_THAT(batch ? pass.context.batchOutput : pass.host.messages, ElementsAre(message));
    // No result list may even be created, as opposed to one that is created and left empty.
    EXPECT_FALSE(pass.results.Data.has_value());
    EXPECT_EQ(pass.host.resultsShown, 0);
  }
}

// --- Emission --------------------------------------------------------------------------------

struct EmissionCase {
  std::uint32_t k;
  double mr;
  const char* text;  // nullptr: no batch line
  std::uint32_t F;
};

// N = 1000, n = 100, level 95: the group K = 100 has the limits 4 and 17.
const Counts kExampleReference{{u"house", 100}, {u"filler", 900}};

// The filler makes up the difference, so the text always has 100 tokens and the limits do not
// depend on k. For k = 0 the word is left out of the table instead of entered with a zero count. k
// must not exceed 100, or the subtraction wraps.
Counts ExampleExplored(std::uint32_t k) {
  Counts explored{{u"filler", 100 - k}};
  if (k > 0) explored.emplace_back(u"house", k);
  return explored;
}

void SetUpExample(Pass& pass, bool batch) {
  pass.settings.referenceContainsExplored = true;
  pass.settings.positiveOnly = false;
  pass.settings.batchMode = batch;
}

// Above the upper limit the score is k / UCL, as 20 / 17; below the lower one it is k / LCL, as 2
// / 4; from 4 to 17 inclusive it is 1. An interactive run records words with score 1 too, while a
// batch run writes no line for them.
TEST(KeywordStatisticsTest, ScoresTheMembersOfAGroup) {
  const EmissionCase cases[] = {
      {20, 20.0 / 17, "house\t1.17647058823529", 80},
      {17, 1.0, nullptr, 83},
      {10, 1.0, nullptr, 90},
      {4, 1.0, nullptr, 96},
      {2, 0.5, "house\t0.5", 98},
      {0, 0.0, "house\t0", 100},
  };
  for (const EmissionCase& c : cases) {
    Pass interactive(kExampleReference, ExampleExplored(c.k));
    SetUpExample(interactive, false);
    KeywordStatistics(interactive.context);
    const TDatova& record = interactive.Record(u"house");
    EXPECT_EQ(record.LPR, c.mr) << c.k;
    EXPECT_EQ(record.F, c.F) << c.k;
    EXPECT_EQ(record.FSub, c.k);
    EXPECT_EQ(record.LCL, 4u);
    EXPECT_EQ(record.UCL, 17u);
    EXPECT_EQ(interactive.results.Data->size(), 2u);
    EXPECT_EQ(interactive.host.resultsShown, 1);

    Pass batch(kExampleReference, ExampleExplored(c.k));
    SetUpExample(batch, true);
    batch.context.currentFiles = {"texts/a.txt"};
    KeywordStatistics(batch.context);
    // Only lines for "house" are compared, because the filler's count moves the opposite way and
    // it may get a line of its own.
    std::vector<std::string> houseLines;
    for (const std::string& line : batch.context.batchOutput) {
      if (line.starts_with("house")) houseLines.push_back(line);
    }
    if (c.text) {
      EXPECT_THAT(houseLines, ElementsAre(c.text)) << c.k;
    } else {
      EXPECT_THAT(houseLines, IsEmpty()) << c.k;
    }
    EXPECT_EQ(batch.host.resultsShown, 0);
  }
}

TEST(KeywordStatisticsTest, CorrectsTheLevelForTheWordTypesOfTheText) {
  // m = 2 word types in the text to explore: the limits are those at q / 2 and 1 - (1 - 2q)^(1/2).
  for (const Correction correction : {Correction::kBonferroni, Correction::kSidak}) {
    Pass pass(kExampleReference, ExampleExplored(20));
    SetUpExample(pass, false);
    pass.settings.correction = correction;
    KeywordStatistics(pass.context);
    const ConfidenceInterval expected =
        ConfidenceLimits(1000, 100, 100, CorrectedTailProbability(0.025L, correction, 2));
    // 17 is the upper limit without correction. If it did not change here, a pass that ignored the
    // setting would satisfy the checks below.
    EXPECT_NE(expected.UCL, 17u);
    const TDatova& record = pass.Record(u"house");
    EXPECT_EQ(record.LCL, expected.LCL);
    EXPECT_EQ(record.UCL, expected.UCL);
    EXPECT_EQ(record.LPR, MinimalRatio(20, expected.LCL, expected.UCL));
    EXPECT_EQ(pass.results.settings.correction, correction);
    // The results carry the number of tested word types along with the correction, here "filler"
    // and "house".
    EXPECT_EQ(pass.results.settings.testedTypes, 2u);
  }
}

TEST(KeywordStatisticsTest, WritesTheBatchBlockWithTheUsersSeparator) {
  Pass pass(kExampleReference, ExampleExplored(20));
  SetUpExample(pass, true);
  // Keeps the filler out of the block: 80/900 is below n/N = 1/10.
  pass.settings.positiveOnly = true;
  pass.settings.decimalSeparator = u',';
  pass.context.batchOutput = {"earlier"};
  // An entry left from before: a batch run has to empty the list even though it stores no entries
  // of its own, while the totals are still set.
  pass.results.Ensure().push_back({u"old", {}});
  KeywordStatistics(pass.context);
  EXPECT_THAT(pass.context.batchOutput, ElementsAre("earlier", "house\t1,17647058823529"));
  EXPECT_THAT(*pass.results.Data, IsEmpty());
  EXPECT_EQ(pass.results.D, 1000u);
  EXPECT_EQ(pass.results.Subd, 100u);
}

TEST(KeywordStatisticsTest, ABatchLineKeepsAWordTypeWithTabCrAndLfInOneField) {
  Pass pass({{u"a\tb\rc\nd", 100}, {u"filler", 900}}, {{u"a\tb\rc\nd", 20}, {u"filler", 80}});
  SetUpExample(pass, true);
  pass.settings.positiveOnly = true;
  KeywordStatistics(pass.context);
  // Tab, CR and LF inside the word are each replaced by three UTF-8 bytes, so the one real tab
  // left separates word and score. The literal is split because a hex escape takes in every hex
  // digit that follows, and b, c and d are hex digits.
  EXPECT_THAT(pass.context.batchOutput, ElementsAre("a\xE2\x90\x89"
                                                    "b\xE2\x90\x8D"
                                                    "c\xE2\x90\x8A"
                                                    "d\t1.17647058823529"));
}

// After the merge the counts are a 41, b 10, c 1, d 12 and e 2. For "a", F = 40 and FSub = 1 give
// 41 again; "e", new from the text, has F = 0.
TEST(KeywordStatisticsTest, AfterTheMergeReferenceAndExploredCountsAddUpToK) {
  Pass pass({{u"a", 40}, {u"b", 7}, {u"c", 1}, {u"d", 12}}, {{u"b", 3}, {u"e", 2}, {u"a", 1}});
  pass.settings.positiveOnly = false;
  MergeExplored(pass.context);
  KeywordStatistics(pass.context);
  ASSERT_EQ(pass.results.Data->size(), 5u);
  for (const ResultEntry& entry : *pass.results.Data) {
    EXPECT_EQ(entry.record.F + entry.record.FSub, pass.context.reference.CountOf(entry.text));
  }
}

// The first word type, in the explored table's order, that the reference holds fewer times is
// named with both counts.
TEST(KeywordStatisticsTest, AnExploredCountAboveTheReferenceCountStopsThePass) {
  // "b" comes first in the explored table but fits with 1 of 30. Both "a" and "c" exceed their
  // reference counts, and only "a" is reported, since it is met before "c".
  Pass pass({{u"a", 2}, {u"b", 30}, {u"c", 1}}, {{u"b", 1}, {u"a", 5}, {u"c", 2}});
  pass.settings.referenceContainsExplored = true;
  EXPECT_FALSE(KeywordStatistics(pass.context));
  EXPECT_THAT(pass.host.messages,
              ElementsAre("The reference corpus does not contain the text to explore: \"a\" "
                          "occurs 5 times in the text to explore but 2 times in the reference "
                          "corpus. Uncheck \"The reference corpus contains the text to "
                          "explore\"."));
  EXPECT_EQ(pass.host.resultsShown, 0);
}

// Starts with a stale entry and runs twice: appending instead of replacing would give more than
// two entries.
TEST(KeywordStatisticsTest, ASecondPassReplacesTheResults) {
  Pass pass({{u"a", 40}, {u"b", 7}}, {{u"a", 3}, {u"b", 3}});
  pass.settings.positiveOnly = false;
  pass.results.Ensure().push_back({u"old", {}});
  KeywordStatistics(pass.context);
  KeywordStatistics(pass.context);
  ASSERT_EQ(pass.results.Data->size(), 2u);
  EXPECT_EQ((*pass.results.Data)[0].text, u"a");
  EXPECT_EQ((*pass.results.Data)[1].text, u"b");
}

// A level that is not a number does not end the pass: the user gets a message, 5 % is used and the
// results are still shown.
TEST(KeywordStatisticsTest, ShowsTheLevelMessageAndGoesOn) {
  Pass pass({{u"a", 40}, {u"b", 7}}, {{u"a", 3}, {u"b", 3}});
  pass.settings.confidenceLevel = "abc";
  KeywordStatistics(pass.context);
  EXPECT_THAT(pass.host.messages,
              ElementsAre("Significance level must be a number. Set to 5 % instead of abc"));
  EXPECT_EQ(pass.host.resultsShown, 1);
}

// The text has 4 tokens and the reference 3. "a" also occurs more often in the text than in the
// reference, but only the message about the sizes is expected, so the totals have to be compared
// first.
TEST(KeywordStatisticsTest, AnExploredTextLargerThanTheReferenceIsNotScored) {
  for (const bool batch : {false, true}) {
    Pass pass({{u"a", 2}, {u"b", 1}}, {{u"a", 3}, {u"b", 1}});
    pass.settings.referenceContainsExplored = true;
    pass.settings.batchMode = batch;
    // An invalid level would normally bring its own message. Its absence below shows that the pass
    // stops before it reads the level.
    pass.settings.confidenceLevel = "abc";
    pass.context.currentFiles = {"big.txt"};
    pass.results.Ensure().push_back({u"old", {}});
    pass.results.D = 7;
    pass.results.Subd = 3;
    KeywordStatistics(pass.context);
    const char* larger = "The text to explore is larger than the reference corpus.";
    if (batch) {
      EXPECT_THAT(pass.context.batchOutput, ElementsAre(larger));
      EXPECT_THAT(pass.host.messages, IsEmpty());
    } else {
      EXPECT_THAT(pass.context.batchOutput, IsEmpty());
      EXPECT_THAT(pass.host.messages, ElementsAre(larger));
    }
    EXPECT_EQ(pass.host.resultsShown, 0);
    // Unlike a pass that runs through, a refused one leaves the earlier entries and both totals as
    // they were.
    ASSERT_EQ(pass.results.Data->size(), 1u);
    EXPECT_EQ(pass.results.D, 7u);
    EXPECT_EQ(pass.results.Subd, 3u);
  }
}

}  // namespace
}  // namespace termsift
