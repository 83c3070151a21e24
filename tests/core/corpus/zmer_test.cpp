/*
 * Runs zmer on real files in a temporary directory and checks what it leaves behind: the word
 * types and counts in the table, the tidied file list, and the message of an error. The table and
 * the list are passed by reference, so the tests can inspect both after a failure, when the table
 * must hold what was counted before the stopping point. Several tests fill the table beforehand,
 * either to show that zmer adds to it or to bring a count close to kMaxCount.
 */
#include "core/corpus/zmer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "core/common/error.h"
#include "core/common/utf.h"
#include "core/corpus/parallel/parallelcount.h"
#include "tests/core/corpus/temp_files.h"

namespace termsift {
namespace {

using testing::Contents;
using Counts = std::vector<std::pair<std::string, Count>>;

// GoogleTest constructs the fixture anew for each test, so every test has its own dir_ object.
class ZmerTest : public ::testing::Test {
 protected:
  // Runs zmer and returns the error message, or "" when nothing was thrown.
  static std::string ErrorOf(WordTable& table, FileList& files, int format) {
    try {
      zmer(table, files, format, true);
    } catch (const Error& error) {
      return error.what();
    }
    return "";
  }

  testing::TempDir dir_;
};

TEST_F(ZmerTest, TidiesTheListAndReadsEveryFileInOrder) {
  const std::string a = dir_.Write("a.txt", "one two");
  dir_.Write("corpus.txt", "three one");
  std::filesystem::create_directory(dir_.Path("folder.d"));
  // Tidying drops the empty name, the missing file and the directory, completes "corpus" to
  // "corpus.txt", and keeps the second `a`. That file is therefore counted twice, and "one"
  // reaches 1 + 1 + 1 = 3.
  FileList files = {"", a, dir_.Path("gone.txt"), dir_.Path("corpus"), dir_.Path("folder.d"), a};
  WordTable table;
  zmer(table, files, 0, true);
  EXPECT_EQ(files, (FileList{a, dir_.Path("corpus.txt"), a}));
  EXPECT_EQ(Contents(table), (Counts{{"one", 3}, {"two", 2}, {"three", 1}}));
}

// The sizes taken when the list is tidied only share the files out among threads: a file that
// grows or empties before it is read is counted as it is then.
TEST_F(ZmerTest, CountsAFileAsItIsWhenReadNotAsItWasWhenListed) {
  class Rewriting : public ReadObserver {
   public:
    Rewriting(std::string file, std::string text)
        : file_(std::move(file)), text_(std::move(text)) {}
    void BeforeFile(const std::string& name) override {
      // The temporary stream closes at the end of this statement, so the new text is written out
      // before the callback returns and the file is read.
      if (name == file_) std::ofstream(name, std::ios::binary | std::ios::trunc) << text_;
    }

   private:
    std::string file_;
    std::string text_;
  };
  // The lowered size lets even these small files be shared out among threads; it is set back at
  // the end of the test.
  detail::SetSmallestGroup(64);
  std::string many;
  for (int i = 0; i < 3000; ++i) many += "w" + std::to_string(i % 700) + " ";
  for (const std::string& later : {many, std::string()}) {
    FileList files;
    for (int i = 0; i < 6; ++i) {
      // Each round writes the first file anew at 500 bytes, the size seen when the list is tidied.
      // Before it is read it becomes 14450 bytes in the first round and empty in the second.
      files.push_back(dir_.Write("f" + std::to_string(i) + ".txt",
                                 i == 0 ? std::string(500, 'a') : "b c d e f g h i j " + many));
    }
    WordTable changed;
    Rewriting rewriting(files[0], later);
    // zmer edits the list it is given, so it gets a copy and `files` stays as written for the
    // reference count.
    FileList listed = files;
    zmer(changed, listed, 0, true, rewriting);
    WordTable plain;
    // The reference has to come second, because the first file holds its new text only after the
    // observer has run. One call per file, in list order, gives the expected order of entry.
    for (const std::string& file : files) {
      FileList one{file};
      zmer(plain, one, 0, true);
    }
    EXPECT_EQ(Contents(changed), Contents(plain)) << later.size();
  }
  detail::SetSmallestGroup(std::uint64_t{8} << 20);
}

TEST_F(ZmerTest, CountsTwiceWhenCalledTwice) {
  for (int format = 0; format <= 5; ++format) {
    FileList files = {dir_.Write("f.txt", "Alpha beta\tALPHA\t7\nalpha\t2\n")};
    WordTable once;
    zmer(once, files, format, false);
    WordTable twice;
    zmer(twice, files, format, false);
    zmer(twice, files, format, false);
    Counts doubled = Contents(once);
    for (auto& [word, count] : doubled) count *= 2;
    // Without this check, a format that counted nothing would pass, since two empty tables are
    // equal.
    EXPECT_FALSE(doubled.empty()) << format;
    EXPECT_EQ(Contents(twice), doubled) << format;
  }
}

TEST_F(ZmerTest, OnlyTidiesForAnUnknownFormat) {
  // These are the nearest values outside the formats 0 to 5. The list is still tidied, with "f"
  // completed to "f.txt", but no word of the file joins "kept".
  for (const int format : {6, -1}) {
    FileList files = {dir_.Write("f.txt", "word"), "", dir_.Path("f")};
    WordTable table;
    table.AddWord(u"kept");
    zmer(table, files, format, true);
    EXPECT_EQ(files, (FileList{dir_.Path("f.txt"), dir_.Path("f.txt")}));
    EXPECT_EQ(Contents(table), (Counts{{"kept", 1}}));
  }
}

TEST_F(ZmerTest, LeavesAnEmptyListAndTheTableAlone) {
  FileList files;
  WordTable table;
  zmer(table, files, 0, true);
  EXPECT_TRUE(files.empty());
  EXPECT_TRUE(table.empty());
}

TEST_F(ZmerTest, StopsAtAFileThatCannotBeOpened) {
  const std::string first = dir_.Write("first.txt", "early");
  const std::string locked = dir_.Write("locked.txt", "never");
  const std::string last = dir_.Write("last.txt", "late");
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  // A privileged user such as root can read the file despite mode 0, and then the expected error
  // would not occur.
  if (::access(locked.c_str(), R_OK) == 0) {
    GTEST_SKIP() << "permissions do not stop this user from reading";
  }
  FileList files = {first, locked, last};
  WordTable table;
  EXPECT_EQ(ErrorOf(table, files, 0),
            "Cannot open file \"" + locked + "\". " + std::strerror(EACCES));
  EXPECT_EQ(Contents(table), (Counts{{"early", 1}}));
  // The locked file exists, so tidying keeps it in the list; it fails only when it is opened.
  EXPECT_EQ(files, (FileList{first, locked, last}));
}

TEST_F(ZmerTest, StopsAtAFileThatCannotBeRead) {
  // The kernel reports a regular file here, but reading at offset 0 of a process's memory fails.
  if (!std::filesystem::is_regular_file("/proc/self/mem")) {
    GTEST_SKIP() << "no /proc/self/mem";
  }
  const std::string memory = dir_.Path("memory.txt");
  std::filesystem::create_symlink("/proc/self/mem", memory);
  FileList files = {dir_.Write("first.txt", "early"), memory, dir_.Write("last.txt", "late")};
  WordTable table;
  // Opening succeeds and the first read fails, hence "read" and EIO in the message, which names
  // the link and not its target.
  EXPECT_EQ(ErrorOf(table, files, 0), "Cannot read file \"" + memory + "\". " + std::strerror(EIO));
  EXPECT_EQ(Contents(table), (Counts{{"early", 1}}));
}

TEST_F(ZmerTest, ReportsAFrequencyListCountPastTheLargestValue) {
  const std::string list =
      dir_.Write("list.txt", "a\t1\nbig\t2147483647\nbig\t2147483647\nbig\t2\nb\t1\n");
  FileList files = {list};
  WordTable table;
  // The first two "big" rows add 4294967294 and bring the count to kMaxCount - 1. The third would
  // add 2 and pass the limit, so it is refused whole and "b" is not reached.
  table.AddCount(u"big", kMaxCount - 4294967295U);
  EXPECT_EQ(ErrorOf(table, files, 5), "The count of the word type \"big\" in the file \"" + list +
                                          "\" would pass 9007199254740991.");
  EXPECT_EQ(Contents(table), (Counts{{"big", kMaxCount - 1}, {"a", 1}}));
}

TEST_F(ZmerTest, ReportsARunningTextCountPastTheLargestValue) {
  // The text starts with a UTF-8 byte order mark, which must not become part of "some".
  const std::string text = dir_.Write("text.txt", "\xEF\xBB\xBFsome na\xC3\xAFve words");
  FileList files = {text};
  WordTable table;
  table.AddCount(u"na\u00EFve", kMaxCount);
  EXPECT_EQ(ErrorOf(table, files, 0), "The count of the word type \"na\xC3\xAFve\" in the file \"" +
                                          text + "\" would pass 9007199254740991.");
  EXPECT_EQ(Contents(table), (Counts{{"na\xC3\xAFve", kMaxCount}, {"some", 1}}));
}

// Plain ASCII running text counts its short words apart from the table and hands the counts
// over later; the limit must still hold at the very token that passes it, whichever way a word
// is counted, with every earlier token in the table and no later one.
TEST_F(ZmerTest, ReportsAPlainTextCountPastTheLargestValueAtThatToken) {
  struct Case {
    std::u16string word;
    std::string text;
  };
  const std::vector<Case> cases = {
      {u"word", "lead word the word the word the word late"},
      {u"internationalisation",
       "lead internationalisation the internationalisation the internationalisation late"},
  };
  for (const Case& c : cases) {
    const std::string text = dir_.Write("plain.txt", c.text);
    FileList files = {text};
    WordTable table;
    // There is room for two more: the first two occurrences bring the count to kMaxCount, and the
    // third is refused after "the" has been seen twice.
    table.AddCount(c.word, kMaxCount - 2);
    EXPECT_EQ(ErrorOf(table, files, 0), "The count of the word type \"" + ToUtf8(c.word) +
                                            "\" in the file \"" + text +
                                            "\" would pass 9007199254740991.");
    EXPECT_EQ(Contents(table), (Counts{{ToUtf8(c.word), kMaxCount}, {"lead", 1}, {"the", 2}}));
  }
}

}  // namespace
}  // namespace termsift
