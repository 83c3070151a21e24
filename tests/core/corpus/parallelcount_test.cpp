#include "core/corpus/parallel/parallelcount.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/common/error.h"
#include "core/common/utf.h"
#include "core/corpus/formats/readers.h"
#include "tests/core/corpus/temp_files.h"
#include "tests/support/tempdir.h"

namespace termsift {
namespace {

using namespace std::string_view_literals;
using Reader = std::function<void(WordTable&, const FileList&, bool, ReadObserver&)>;

Reader ReaderOf(int format) {
  const char16_t separator = format == 3 ? u' ' : u'\t';
  const std::vector<Reader> readers = {
      [](WordTable& table, const FileList& files, bool caseSensitive, ReadObserver& observer) {
        ReadStandardText(table, files, caseSensitive, observer);
      },
      [](WordTable& table, const FileList& files, bool caseSensitive, ReadObserver& observer) {
        ReadArabicText(table, files, caseSensitive, observer);
      },
      ReadLineWords,
      [separator](WordTable& table, const FileList& files, bool caseSensitive,
                  ReadObserver& observer) {
        ReadDelimitedWords(table, files, caseSensitive, separator, observer);
      },
      [separator](WordTable& table, const FileList& files, bool caseSensitive,
                  ReadObserver& observer) {
        ReadDelimitedWords(table, files, caseSensitive, separator, observer);
      },
      ReadConcordance};
  return readers[static_cast<std::size_t>(format)];
}

// Everything a count leaves to be seen: the table in order, what the observer heard, and the
// error that ended it.
struct Outcome {
  std::vector<std::pair<std::string, Count>> table;
  std::vector<std::string> heard;
  std::string error;
  bool operator==(const Outcome&) const = default;
};

class HearingObserver : public ReadObserver {
 public:
  explicit HearingObserver(std::vector<std::string>& heard, std::string stopAt = "")
      : heard_(heard), stopAt_(std::move(stopAt)) {}
  void BeforeFile(const std::string& name) override {
    heard_.push_back("before " + name);
    if (name == stopAt_) {
      throw Error("stopped");
    }
  }
  void LinesPassedOver(const std::string& file, std::size_t count,
                       std::span<const std::size_t> firstLines) override {
    std::string text = "passed over " + file + " " + std::to_string(count);
    for (const std::size_t line : firstLines) text += " " + std::to_string(line);
    heard_.push_back(text);
  }
  void FileWarning(const std::string& file, const std::string& text) override {
    heard_.push_back("warning " + file + ": " + text);
  }

 private:
  std::vector<std::string>& heard_;
  std::string stopAt_;
};

enum class Way { kOneAfterTheOther, kInGroups };

// Counts `files` after `before` was added to a fresh table, one file after the other or in groups
// of `groupSize` consecutive files, each group on a thread of its own.
Outcome CountList(int format, bool caseSensitive, const FileList& files, Way way,
                  const std::vector<std::pair<std::u16string, Count>>& before = {},
                  const std::string& stopAt = "", std::size_t groupSize = 2) {
  Outcome outcome;
  WordTable table;
  for (const auto& [word, count] : before) table.AddCount(word, count);
  HearingObserver observer(outcome.heard, stopAt);
  const Reader reader = ReaderOf(format);
  try {
    if (way == Way::kOneAfterTheOther) {
      reader(table, files, caseSensitive, observer);
    } else {
      std::vector<FileList> groups;
      for (std::size_t first = 0; first < files.size(); first += groupSize) {
        groups.emplace_back(
            files.begin() + static_cast<std::ptrdiff_t>(first),
            files.begin() + static_cast<std::ptrdiff_t>(std::min(files.size(), first + groupSize)));
      }
      CountGroupsInParallel(
          table, groups,
          [&](WordTable& groupTable, const FileList& group, ReadObserver& groupObserver) {
            reader(groupTable, group, caseSensitive, groupObserver);
          },
          observer);
    }
  } catch (const Error& error) {
    outcome.error = error.what();
  }
  outcome.table = testing::Contents(table);
  return outcome;
}

class ParallelCountTest : public ::testing::Test {
 protected:
  // Files that share some words, bring new ones, mix encodings and hold lines without counts.
  FileList WriteList() const {
    const std::vector<std::string_view> texts = {
        "The cat sat\tdown.\nthe\tCat 7\nDog\t3\n"sv,
        "\xEF\xBB\xBFna\xC3\xAFve Caf\xC3\xA9 the\t2\nnocount\n\xD8\xA3\xD9\x8E\xD8\xAD\t9\n"sv,
        "\xFF\xFEW\0o\0r\0d\0\t\0"
        "5\0\n\0"sv,
        "dog dog DOG\tx\nnew words\t1\r\nthe end\t4\n"sv,
        "\xC0\xAF broken\t1\n"sv,
        "the cat\t$10\n\nlast one\t1"sv,
    };
    FileList files;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      files.push_back(dir_.Write("f" + std::to_string(i) + ".txt", texts[i]));
    }
    files.push_back(files[0]);
    return files;
  }

  testing::TempDir dir_;
};

TEST_F(ParallelCountTest, GivesTheSequentialTableAndReportsOnEveryFormat) {
  const FileList files = WriteList();
  for (int format = 0; format <= 5; ++format) {
    for (const bool caseSensitive : {true, false}) {
      const Outcome sequential = CountList(format, caseSensitive, files, Way::kOneAfterTheOther);
      EXPECT_FALSE(sequential.table.empty());
      for (const std::size_t groupSize : {1U, 3U, 7U}) {
        EXPECT_EQ(CountList(format, caseSensitive, files, Way::kInGroups, {}, "", groupSize),
                  sequential)
            << "format " << format << " case sensitive " << caseSensitive << " groups of "
            << groupSize;
      }
    }
  }
}

// Whatever the format, the count that passes the limit is refused at the same token, in the same
// file, with the same table as when counted one file after the other.
TEST_F(ParallelCountTest, RefusesTheSameTokenPastTheLargestCount) {
  const FileList files = WriteList();
  for (int format = 0; format <= 5; ++format) {
    for (const bool caseSensitive : {true, false}) {
      const Outcome whole = CountList(format, caseSensitive, files, Way::kOneAfterTheOther);
      // Each word type of the whole count, started so near the limit that the last file that
      // holds it passes it.
      for (const auto& [word, count] : whole.table) {
        const std::vector<std::pair<std::u16string, Count>> before = {
            {FromUtf8(word), kMaxCount - count + 1}};
        const Outcome sequential =
            CountList(format, caseSensitive, files, Way::kOneAfterTheOther, before);
        ASSERT_FALSE(sequential.error.empty()) << format << " " << word;
        EXPECT_EQ(CountList(format, caseSensitive, files, Way::kInGroups, before), sequential)
            << "format " << format << " case sensitive " << caseSensitive << " word " << word;
      }
    }
  }
}

TEST_F(ParallelCountTest, RefusesACountThatPassesTheLargestCountWithinOneFile) {
  const std::string largest = std::to_string(kMaxCount);
  const FileList files = {dir_.Write("a.txt", "a\t1\nbig\t1\n"),
                          dir_.Write("b.txt", "b\t1\nbig\t" + largest + "\nc\t1\n"),
                          dir_.Write("c.txt", "d\t1\n")};
  const Outcome sequential = CountList(5, true, files, Way::kOneAfterTheOther);
  EXPECT_NE(sequential.error, "");
  EXPECT_EQ(CountList(5, true, files, Way::kInGroups, {}, "", 1), sequential);
}

TEST_F(ParallelCountTest, StopsAtAFileThatCannotBeReadAsTheSequentialCountDoes) {
  FileList files = WriteList();
  std::filesystem::create_directory(dir_.Path("folder"));
  files.insert(files.begin() + 3, dir_.Path("folder"));
  for (int format = 0; format <= 5; ++format) {
    const Outcome sequential = CountList(format, true, files, Way::kOneAfterTheOther);
    EXPECT_EQ(sequential.error.find("Cannot read file"), 0U) << sequential.error;
    EXPECT_EQ(CountList(format, true, files, Way::kInGroups, {}, "", 3), sequential)
        << "format " << format;
  }
}

TEST_F(ParallelCountTest, StopsBeforeTheFileWhereTheObserverStops) {
  const FileList files = WriteList();
  for (int format = 0; format <= 5; ++format) {
    const Outcome sequential = CountList(format, true, files, Way::kOneAfterTheOther, {}, files[4]);
    EXPECT_EQ(sequential.error, "stopped");
    for (const std::size_t groupSize : {1U, 2U, 3U}) {
      EXPECT_EQ(CountList(format, true, files, Way::kInGroups, {}, files[4], groupSize), sequential)
          << "format " << format << " groups of " << groupSize;
    }
  }
}

// Makes groups of `size` bytes worth a thread, for one test.
class SmallGroups {
 public:
  explicit SmallGroups(std::uint64_t size) { detail::SetSmallestGroup(size); }
  ~SmallGroups() { detail::SetSmallestGroup(std::uint64_t{8} << 20); }
};

// Stopped while the groups counted at once are merged, the count counts the files of the group
// before the stop again, telling the observer of each as a file counted again, which may stop it
// too (a cancelled run then stops at once).
TEST_F(ParallelCountTest, TellsOfFilesCountedAgainAfterAStop) {
  const FileList files = WriteList();
  class StoppingAgain : public HearingObserver {
   public:
    StoppingAgain(std::vector<std::string>& heard, std::string stopAt, bool stopAgain)
        : HearingObserver(heard, std::move(stopAt)), heard_(heard), stopAgain_(stopAgain) {}
    void BeforeFileAgain(const std::string& name) override {
      heard_.push_back("again " + name);
      if (stopAgain_) throw Error("stopped again");
    }

   private:
    std::vector<std::string>& heard_;
    bool stopAgain_;
  };
  const Outcome sequential = CountList(0, true, files, Way::kOneAfterTheOther, {}, files[4]);
  for (const bool stopAgain : {false, true}) {
    std::vector<FileList> groups = {
        {files[0], files[1], files[2]}, {files[3], files[4], files[5]}, {files[6]}};
    Outcome outcome;
    WordTable table;
    StoppingAgain observer(outcome.heard, files[4], stopAgain);
    try {
      CountGroupsInParallel(
          table, groups,
          [](WordTable& groupTable, const FileList& group, ReadObserver& groupObserver) {
            ReadStandardText(groupTable, group, true, groupObserver);
          },
          observer);
    } catch (const Error& error) {
      outcome.error = error.what();
    }
    std::vector<std::string> expectedHeard = sequential.heard;
    expectedHeard.push_back("again " + files[3]);
    EXPECT_EQ(outcome.heard, expectedHeard);
    EXPECT_EQ(outcome.error, stopAgain ? "stopped again" : "stopped");
    if (!stopAgain) {
      EXPECT_EQ(testing::Contents(table), sequential.table);
    }
  }
}

// Groups are runs of consecutive files, as many as there are threads, of about equal size.
TEST(GroupsForThreadsTest, CutsTheListIntoRunsOfAboutEqualSize) {
  const testing::TempDir dir;
  const SmallGroups small(10);
  struct Case {
    std::vector<std::size_t> sizes;
    unsigned threads;
    std::vector<std::size_t> groupSizes;  // files in each group; none when not worth it
  };
  for (const Case& c : std::vector<Case>{{{10, 10, 10, 10}, 2, {2, 2}},
                                         {{30, 10, 10, 10}, 2, {1, 3}},
                                         {{10, 10, 10, 30}, 2, {3, 1}},
                                         {{40, 1, 1, 1}, 2, {}},
                                         {{10, 10, 10, 10, 10, 10}, 3, {2, 2, 2}},
                                         {{30, 30}, 8, {1, 1}},
                                         {{30, 30}, 1, {}},
                                         {{30}, 2, {}},
                                         {{5, 5, 5}, 2, {}}}) {
    FileList files;
    for (const std::size_t size : c.sizes) {
      files.push_back(dir.Write("f" + std::to_string(files.size()), std::string(size, 'a')));
    }
    const std::vector<FileList> groups = GroupsForThreads(files, c.threads);
    const std::vector<std::uint64_t> sizes(c.sizes.begin(), c.sizes.end());
    EXPECT_EQ(GroupsForThreads(files, sizes, c.threads), groups);
    std::vector<std::size_t> groupSizes;
    FileList joined;
    for (const FileList& group : groups) {
      groupSizes.push_back(group.size());
      joined.insert(joined.end(), group.begin(), group.end());
    }
    EXPECT_EQ(groupSizes, c.groupSizes) << files.size() << " files, threads " << c.threads;
    EXPECT_TRUE(groups.empty() || joined == files);
  }
}

// Makes every file of more than `size` bytes worth cutting into pieces, read in chunks of that
// size, for one test.
class SmallPieces {
 public:
  explicit SmallPieces(std::uint64_t size) {
    detail::SetSmallestPiece(size);
    detail::SetChunkSize(size);
  }
  ~SmallPieces() {
    detail::SetSmallestPiece(std::uint64_t{16} << 20);
    detail::SetChunkSize(std::size_t{256} << 10);
  }
};

// The text in every encoding the running-text readers take, each as a file's bytes under a name,
// with the Windows-1252 text given apart; a zero unit late and early; a word too long at the end.
std::vector<std::pair<std::string, std::string>> TextsInEveryEncoding(const std::u16string& text,
                                                                      const std::string& cp1252) {
  const std::string utf8 = ToUtf8(text);
  std::string wide = "\xFF\xFE";
  std::string bigEndian = "\xFE\xFF";
  for (const char16_t unit : text) {
    wide += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    bigEndian += {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
  }
  std::string zeroLate = utf8;
  zeroLate.insert(zeroLate.size() * 3 / 4, 1, '\0');
  std::string zeroEarly = utf8;
  zeroEarly.insert(zeroEarly.size() / 5, 1, '\0');
  const std::string tooLong = utf8 + std::string(kMaxWordLength + 1, 'a') + "\nword\n";
  return {{"utf8.txt", utf8},
          {"marked.txt", "\xEF\xBB\xBF" + utf8},
          {"wide.txt", wide},
          {"big.txt", bigEndian},
          {"cp1252.txt", cp1252},
          {"zero-late.txt", zeroLate},
          {"zero-early.txt", zeroEarly},
          {"too-long.txt", tooLong}};
}

// Counts running text (format 0 or 1) on `threads` threads after `before` was added to a fresh
// table.
Outcome CountOnThreads(int format, bool caseSensitive, const FileList& files, unsigned threads,
                       const std::vector<std::pair<std::u16string, Count>>& before = {}) {
  Outcome outcome;
  WordTable table;
  for (const auto& [word, count] : before) table.AddCount(word, count);
  HearingObserver observer(outcome.heard);
  try {
    (format == 0 ? ReadStandardText : ReadArabicText)(table, files, caseSensitive, observer,
                                                      threads);
  } catch (const Error& error) {
    outcome.error = error.what();
  }
  outcome.table = testing::Contents(table);
  return outcome;
}

// Calls check(files, format, caseSensitive, threads, whole, label) for every text of `texts`,
// written to `dir`, counted in formats 0 and 1, folded or not, on 2, 3 and 8 threads; `whole` is
// the outcome of counting it front to back on one thread.
template <typename Check>
void ForEveryCount(const testing::TempDir& dir,
                   const std::vector<std::pair<std::string, std::string>>& texts, Check check) {
  for (const auto& [name, bytes] : texts) {
    const FileList files = {dir.Write(name, bytes)};
    for (const int format : {0, 1}) {
      for (const bool caseSensitive : {true, false}) {
        const Outcome whole = CountList(format, caseSensitive, files, Way::kOneAfterTheOther);
        for (const unsigned threads : {2U, 3U, 8U}) {
          const std::string label = name + ", format " + std::to_string(format) +
                                    (caseSensitive ? "" : ", folded") + ", threads " +
                                    std::to_string(threads);
          check(files, format, caseSensitive, threads, whole, label);
        }
      }
    }
  }
}

// Running text of every encoding, cut into pieces counted on several threads, gives the table of
// counting it front to back: also when the text ends at a zero unit in one piece, when a word in
// a later piece is too long, and when a count passes the limit in any piece.
TEST(CountPiecesTest, GivesTheTableOfCountingFrontToBack) {
  const testing::TempDir dir;
  const SmallPieces small(16 << 10);
  std::u16string text;
  for (int line = 0; line < 3000; ++line) {
    text += u"Word \u0436\u0416 w" + std::u16string(static_cast<std::size_t>(line % 7), u'x') +
            (line % 2 ? u" caf\u00E9 \u0623\u064E\u062D\r\n"
                      : u"\tnew" + FromUtf8(std::to_string(line)) + u"\n");
  }
  std::string windows1252 = "Caf\xE9 ";
  while (windows1252.size() < ToUtf8(text).size()) windows1252 += "na\xEFve WORD word\r\n";
  ForEveryCount(
      dir, TextsInEveryEncoding(text, windows1252),
      [](const FileList& files, int format, bool caseSensitive, unsigned threads,
         const Outcome& whole, const std::string& label) {
        const auto inPieces = [&](const std::vector<std::pair<std::u16string, Count>>& before) {
          return CountOnThreads(format, caseSensitive, files, threads, before);
        };
        EXPECT_EQ(inPieces({}), whole) << label;
        // The word of every line, near enough to the limit to pass it at the start, in
        // the middle and at the end of the text.
        const auto word = caseSensitive ? u"Word" : u"word";
        for (const Count headroom : {Count{1}, Count{1500}, Count{2999}}) {
          const std::vector<std::pair<std::u16string, Count>> before = {
              {word, kMaxCount - headroom}};
          EXPECT_EQ(inPieces(before),
                    CountList(format, caseSensitive, files, Way::kOneAfterTheOther, before))
              << label << ", headroom " << headroom;
        }
      });
}

// The i-th of many word types: letters of several scripts, some folding to others, some too long
// for a short key.
std::u16string ManyTypesWord(std::size_t i) {
  static const std::vector<std::u16string> letters = {u"a",      u"B",      u"\u00E9", u"\u00C9",
                                                      u"\u0436", u"\u0416", u"q",      u"z"};
  std::u16string word;
  for (std::size_t n = i + 1; n > 0; n /= letters.size()) {
    word += letters[n % letters.size()];
  }
  if (i % 5 == 0) {
    word += u"longerthansixteenbytes";
  }
  return word;
}

// Running text of very many word types, each coming again a little later, once in another case,
// in every encoding (TextsInEveryEncoding).
std::vector<std::pair<std::string, std::string>> ManyTypesTexts() {
  std::u16string text;
  for (std::size_t i = 0; i < 12000; ++i) {
    text += ManyTypesWord(i) + u" " + ManyTypesWord(i / 2) + (i % 3 ? u" " : u"\n");
    if (i % 7 == 0) {
      text += ManyTypesWord(i / 3) + u"\r\n";
    }
  }
  std::string windows1252;
  for (std::size_t i = 0; windows1252.size() < text.size(); ++i) {
    for (std::size_t n = i + 1; n > 0; n /= 26) windows1252 += static_cast<char>('a' + n % 26);
    windows1252 += i % 4 ? "" : "\xE9";
    windows1252 += i % 3 ? " Caf\xC9 " : "\r\n";
  }
  return TextsInEveryEncoding(text, windows1252);
}

// Running text of very many word types, counted on several threads in shares of its word types,
// gives the table of counting it front to back, in every encoding: also when the text ends at a
// zero unit and when a word is too long.
TEST(CountSharesTest, GivesTheTableOfCountingFrontToBack) {
  const testing::TempDir dir;
  const SmallPieces small(16 << 10);
  std::size_t countedInShares = 0;
  ForEveryCount(dir, ManyTypesTexts(),
                [&](const FileList& files, int format, bool caseSensitive, unsigned threads,
                    const Outcome& whole, const std::string& label) {
                  const std::size_t sharedBefore = detail::TextsCountedInShares();
                  EXPECT_EQ(CountOnThreads(format, caseSensitive, files, threads), whole) << label;
                  // A text that fails is counted again front to back, to fail in the same place.
                  // (Folded, some of the texts have too few word types for shares to pay.)
                  const std::size_t shares = detail::TextsCountedInShares() - sharedBefore;
                  if (caseSensitive || !whole.error.empty()) {
                    EXPECT_EQ(shares, whole.error.empty() && !whole.table.empty() ? 1U : 0U)
                        << label;
                  }
                  countedInShares += shares;
                });
  EXPECT_GE(countedInShares, 15U);
}

// Makes the reader of a text counted in shares hand the words on `words` at a time, for one test.
class SmallRelayBatches {
 public:
  explicit SmallRelayBatches(std::size_t words) { detail::SetRelayBatchWords(words); }
  ~SmallRelayBatches() { detail::SetRelayBatchWords(std::size_t{1} << 12); }
};

// The words handed on to the shares' threads in batches of one word or a few, the reader waiting
// for the threads at nearly every batch, give the same table: a batch may end at any word, of
// either kind, and at the end of the text or before a failure.
TEST(CountSharesTest, GivesTheSameTableInBatchesOfAnySize) {
  const testing::TempDir dir;
  const SmallPieces small(16 << 10);
  for (const std::size_t batchWords : {1U, 7U}) {
    const SmallRelayBatches batches(batchWords);
    ForEveryCount(dir, ManyTypesTexts(),
                  [&](const FileList& files, int format, bool caseSensitive, unsigned threads,
                      const Outcome& whole, const std::string& label) {
                    EXPECT_EQ(CountOnThreads(format, caseSensitive, files, threads), whole)
                        << label << ", batches of " << batchWords;
                  });
  }
}

}  // namespace
}  // namespace termsift
