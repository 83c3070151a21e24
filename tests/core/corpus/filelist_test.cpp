/*
 * Builds small directory trees and checks what tidying leaves of a file list. A name is kept as
 * given, replaced by the name with .txt added, or dropped; dropped entries other than empty ones
 * are told to the observer with a reason. PassedOverRecorder collects those calls so that tests
 * can compare them with the surviving list. TidyFileListSeeing also returns facts for the kept
 * files, and Tidied does the work ahead for TidyFileListAsAhead to take over later.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/corpus/zmer.h"
#include "tests/core/corpus/temp_files.h"

namespace termsift {
namespace {

namespace fs = std::filesystem;

// Remembers every entry that tidying passed over, with its reason.
class PassedOverRecorder : public ReadObserver {
 public:
  void EntryPassedOver(const std::string& entry, PassOverReason reason) override {
    passedOver.emplace_back(entry, reason);
  }
  std::vector<std::pair<std::string, PassOverReason>> passedOver;
};

class TidyFileListTest : public ::testing::Test {
 protected:
  testing::TempDir dir_;
};

TEST_F(TidyFileListTest, DropsEmptyMissingAndDirectoryEntriesAndAddsTxt) {
  const std::string a = dir_.Write("a.txt", "x");
  dir_.Write("corpus.txt", "x");
  fs::create_directory(dir_.Path("folder.d"));
  FileList list = {"", a, dir_.Path("gone.txt"), dir_.Path("corpus"), dir_.Path("folder.d")};
  TidyFileList(list);
  EXPECT_EQ(list, (FileList{a, dir_.Path("corpus.txt")}));
}

TEST_F(TidyFileListTest, KeepsAFileWithoutAnExtensionAsGiven) {
  // Names are relative to the directory of the case. The reason and passedOver count only where
  // kept is empty.
  struct Case {
    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::string kept;  // empty: passed over
    PassOverReason reason = PassOverReason::kNoSuchFile;
    std::string passedOver;
  };
  using enum PassOverReason;
  // The name as given wins over the one with .txt, but a directory of that name does not stand in
  // the way of the .txt file. When neither file is there the report names ca01.txt, unless ca01 is
  // a directory: then it names ca01.
  const std::vector<Case> cases = {
      {{"ca01"}, {}, "ca01", kNoSuchFile, ""},
      {{"ca01", "ca01.txt"}, {}, "ca01", kNoSuchFile, ""},
      {{"ca01.txt"}, {}, "ca01.txt", kNoSuchFile, ""},
      {{}, {}, "", kNoSuchFile, "ca01.txt"},
      {{}, {"ca01"}, "", kDirectory, "ca01"},
      {{"ca01.txt"}, {"ca01"}, "ca01.txt", kNoSuchFile, ""},
  };
  for (const Case& c : cases) {
    const testing::TempDir dir;
    for (const std::string& file : c.files) dir.Write(file, "x");
    for (const std::string& folder : c.folders) fs::create_directory(dir.Path(folder));
    FileList list = {dir.Path("ca01")};
    PassedOverRecorder recorder;
    TidyFileList(list, recorder);
    if (c.kept.empty()) {
      EXPECT_TRUE(list.empty());
      EXPECT_EQ(recorder.passedOver, (std::vector<std::pair<std::string, PassOverReason>>{
                                         {dir.Path(c.passedOver), c.reason}}));
    } else {
      EXPECT_EQ(list, FileList{dir.Path(c.kept)});
      EXPECT_TRUE(recorder.passedOver.empty());
    }
  }
}

// A file whose path is longer than the system takes is there, and is said to be too long a
// name rather than missing.
TEST_F(TidyFileListTest, SaysThatAPathTooLongIsTooLong) {
  // Long enough to pass PATH_MAX in few steps, yet short enough for a single name, which Linux
  // file systems commonly limit to 255 bytes.
  const std::string folder(200, 'd');
  std::vector<int> folders = {::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY)};
  std::string deep = dir_.path().string();
  // Each level is made and opened relative to the descriptor of the one above, so these calls pass
  // just one short name and not the full path, which the system would refuse. deep spells out the
  // same path for the list.
  while (deep.size() <= PATH_MAX) {
    ASSERT_EQ(::mkdirat(folders.back(), folder.c_str(), 0700), 0);
    folders.push_back(::openat(folders.back(), folder.c_str(), O_RDONLY | O_DIRECTORY));
    deep += "/" + folder;
  }
  const int file = ::openat(folders.back(), "a.txt", O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(file, 0);
  ::close(file);
  // The second entry has no extension, and it is reported as given, without .txt.
  FileList list = {deep + "/a.txt", deep + "/a"};
  PassedOverRecorder recorder;
  TidyFileList(list, recorder);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(recorder.passedOver, (std::vector<std::pair<std::string, PassOverReason>>{
                                     {deep + "/a.txt", PassOverReason::kNameTooLong},
                                     {deep + "/a", PassOverReason::kNameTooLong},
                                 }));
  // The tree is taken down from the inside, as no path reaches its depth.
  ::unlinkat(folders.back(), "a.txt", 0);
  // A directory can be removed only when empty, so the walk goes from the deepest level up and
  // removes each through its parent. Index 0 is the test's own directory, which is just closed.
  for (std::size_t depth = folders.size() - 1; depth > 0; --depth) {
    ::close(folders[depth]);
    ::unlinkat(folders[depth - 1], folder.c_str(), AT_REMOVEDIR);
  }
  ::close(folders.front());
}

TEST_F(TidyFileListTest, FindsTheExtensionAfterTheLastDotUnlessASeparatorFollows) {
  const std::string notes = dir_.Write("notes.", "x");
  // On POSIX systems the backslash and the colon are ordinary characters, so this is one file
  // directly in the test directory, not a path.
  const std::string windows = dir_.Write("C:\\texts.old\\corpus.txt", "x");
  fs::create_directory(dir_.Path("dir.d"));
  const std::string nested = dir_.Write("dir.d/plain.txt", "x");
  const std::string drive = dir_.Write("d.x:name.txt", "x");
  // The first name exists as given. The other three exist only with .txt added, and each has a dot
  // with a backslash, a slash or a colon somewhere after it: .old, .d and .x must not be taken for
  // extensions.
  FileList list = {notes, dir_.Path("C:\\texts.old\\corpus"), dir_.Path("dir.d/plain"),
                   dir_.Path("d.x:name")};
  TidyFileList(list);
  EXPECT_EQ(list, (FileList{notes, windows, nested, drive}));
}

TEST_F(TidyFileListTest, FollowsLinksAndKeepsRegularFilesOnly) {
  const std::string file = dir_.Write("file.txt", "x");
  fs::create_directory(dir_.Path("dir.txt"));
  fs::create_symlink(file, dir_.Path("tofile.txt"));
  fs::create_symlink(dir_.Path("dir.txt"), dir_.Path("todir.txt"));
  fs::create_symlink(dir_.Path("missing.txt"), dir_.Path("dangling.txt"));
  ASSERT_EQ(::mkfifo(dir_.Path("fifo.txt").c_str(), 0600), 0);
  // The link to a file stays under its own name, while a link to a directory is reported as a
  // directory and a dangling one as missing.
  FileList list = {dir_.Path("tofile.txt"),
                   dir_.Path("todir.txt"),
                   dir_.Path("dangling.txt"),
                   dir_.Path("fifo.txt"),
                   "/dev/null",
                   dir_.Path("dir.txt"),
                   dir_.Path("gone")};
  PassedOverRecorder recorder;
  TidyFileList(list, recorder);
  EXPECT_EQ(list, (FileList{dir_.Path("tofile.txt")}));
  using enum PassOverReason;
  EXPECT_EQ(recorder.passedOver, (std::vector<std::pair<std::string, PassOverReason>>{
                                     {dir_.Path("todir.txt"), kDirectory},
                                     {dir_.Path("dangling.txt"), kNoSuchFile},
                                     {dir_.Path("fifo.txt"), kFifo},
                                     {"/dev/null", kDevice},
                                     {dir_.Path("dir.txt"), kDirectory},
                                     {dir_.Path("gone.txt"), kNoSuchFile}}));
}

TEST_F(TidyFileListTest, KeepsDuplicatesAndNamesAsTheyStand) {
  const std::string file = dir_.Write("file.txt", "x");
  dir_.Write(" file.txt", "x");
  // Blanks are part of a name. Were they trimmed, the last entry would find file.txt and be kept;
  // the entry of three blanks is not empty but names no file.
  FileList list = {file, "   ", file, "", dir_.Path(" file"), dir_.Path("file.txt ")};
  TidyFileList(list);
  EXPECT_EQ(list, (FileList{file, file, dir_.Path(" file.txt")}));
}

TEST_F(TidyFileListTest, ResolvesRelativeNamesAgainstTheCurrentDirectory) {
  dir_.Write("here.txt", "x");
  const fs::path before = fs::current_path();
  fs::current_path(dir_.Path(""));
  FileList list = {"here", "./here.txt", "elsewhere"};
  TidyFileList(list);
  // The current directory belongs to the whole process, so it is put back right after the call,
  // before the result is checked.
  fs::current_path(before);
  EXPECT_EQ(list, (FileList{"here.txt", "./here.txt"}));
}

// The facts tidying gives are those of the file each kept name reads: its size, and an identity
// that a link shares with the file it leads to.
TEST_F(TidyFileListTest, GivesTheSizeAndIdentityOfEachFileKept) {
  const std::string empty = dir_.Write("empty.txt", "");
  const std::string file = dir_.Write("file.txt", "twelve bytes");
  fs::create_symlink(file, dir_.Path("link.txt"));
  dir_.Write("noext.txt", "1234");
  // Dropped entries stand among the kept ones, so facts that were not dropped along with them
  // would be out of step with the list.
  FileList list = {dir_.Path("gone.txt"), file, "", empty, dir_.Path("link.txt"),
                   dir_.Path("noext")};
  const std::vector<FileFacts> facts = TidyFileListSeeing(list);
  ASSERT_EQ(list, (FileList{file, empty, dir_.Path("link.txt"), dir_.Path("noext.txt")}));
  ASSERT_EQ(facts.size(), list.size());
  EXPECT_EQ(SizesOf(facts), (std::vector<std::uint64_t>{12, 0, 12, 4}));
  for (std::size_t i = 0; i < list.size(); ++i) {
    // stat follows links, so for link.txt it gives the device and inode of file.txt, as the facts
    // must.
    struct stat status {};
    ASSERT_EQ(::stat(list[i].c_str(), &status), 0);
    EXPECT_TRUE(facts[i].found) << list[i];
    EXPECT_EQ(facts[i].device, status.st_dev) << list[i];
    EXPECT_EQ(facts[i].inode, status.st_ino) << list[i];
  }
  EXPECT_EQ(facts[2].inode, facts[0].inode);
  EXPECT_NE(facts[1].inode, facts[0].inode);
  const FileFacts now = FactsOf(file);
  EXPECT_EQ(std::make_tuple(now.found, now.size, now.device, now.inode),
            std::make_tuple(true, std::uint64_t{12}, facts[0].device, facts[0].inode));
  EXPECT_FALSE(FactsOf(dir_.Path("gone.txt")).found);
  // A directory exists but is no file to read, so it counts as not found.
  EXPECT_FALSE(FactsOf(dir_.Path("")).found);
}

// A list tidied ahead is tidied as it was then, its passed-over entries told again, even once the
// files changed; any other list is tidied afresh.
TEST_F(TidyFileListTest, TakesATidyingDoneAheadForTheSameListOnly) {
  const std::string file = dir_.Write("file.txt", "four");
  dir_.Write("noext.txt", "x");
  fs::create_directory(dir_.Path("dir.txt"));
  const FileList given = {dir_.Path("gone.txt"), file, dir_.Path("dir.txt"), "",
                          dir_.Path("noext")};
  const TidiedList ahead = Tidied(given);
  EXPECT_EQ(ahead.given, given);
  EXPECT_EQ(ahead.files, (FileList{file, dir_.Path("noext.txt")}));
  ASSERT_EQ(ahead.facts.size(), 2U);
  using enum PassOverReason;
  const std::vector<std::pair<std::string, PassOverReason>> passedOver = {
      {dir_.Path("gone.txt"), kNoSuchFile}, {dir_.Path("dir.txt"), kDirectory}};
  EXPECT_EQ(ahead.passedOver, passedOver);

  // From here on the disk no longer agrees with the tidying done ahead: a fresh look would keep
  // gone.txt.
  dir_.Write("gone.txt", "now here");
  FileList list = given;
  PassedOverRecorder recorder;
  const std::vector<FileFacts> facts = TidyFileListAsAhead(list, ahead, recorder);
  EXPECT_EQ(list, ahead.files);
  EXPECT_EQ(SizesOf(facts), (std::vector<std::uint64_t>{4, 1}));
  EXPECT_EQ(recorder.passedOver, passedOver);

  // A different list, so the earlier result does not apply: gone.txt is now found, with the 8
  // bytes of its new text, and just dir.txt is passed over.
  FileList other = {dir_.Path("gone.txt"), dir_.Path("dir.txt")};
  PassedOverRecorder afresh;
  EXPECT_EQ(SizesOf(TidyFileListAsAhead(other, ahead, afresh)), (std::vector<std::uint64_t>{8}));
  EXPECT_EQ(other, (FileList{dir_.Path("gone.txt")}));
  EXPECT_EQ(
      afresh.passedOver,
      (std::vector<std::pair<std::string, PassOverReason>>{{dir_.Path("dir.txt"), kDirectory}}));
}

// A long list, tidied on two threads, is tidied as one thread tidies it: the same names, facts
// and entries passed over, told in list order.
TEST_F(TidyFileListTest, TidiesALongListOnTwoThreadsAsOnOne) {
  fs::create_directory(dir_.Path("dir.txt"));
  ASSERT_EQ(::mkfifo(dir_.Path("fifo.txt").c_str(), 0600), 0);
  FileList list;
  // Six kinds of entry take turns: files of differing sizes, missing names without extension,
  // names that need .txt, empty entries, a directory or FIFO, and missing .txt names.
  for (int i = 0; i < 40; ++i) {
    const std::string name = "f" + std::to_string(i);
    switch (i % 6) {
      case 0:
        list.push_back(dir_.Write(name + ".txt", std::string(i, 'x')));
        break;
      case 1:
        list.push_back(dir_.Path(name));
        break;
      case 2:
        dir_.Write(name + ".txt", "y");
        list.push_back(dir_.Path(name));
        break;
      case 3:
        list.push_back("");
        break;
      case 4:
        list.push_back(dir_.Path(i % 12 == 4 ? "dir.txt" : "fifo.txt"));
        break;
      default:
        list.push_back(dir_.Path(name + ".txt"));
        break;
    }
  }
  // Forty entries are below the usual threshold of 2048, so this run is the single-threaded one to
  // compare with.
  FileList once = list;
  PassedOverRecorder oneThread;
  const std::vector<FileFacts> onceFacts = TidyFileListSeeing(once, oneThread);
  for (const std::size_t from : {std::size_t{1}, std::size_t{2}, std::size_t{39}}) {
    detail::SetJudgedOnTwoThreadsFrom(from);
    FileList twice = list;
    PassedOverRecorder twoThreads;
    const std::vector<FileFacts> twiceFacts = TidyFileListSeeing(twice, twoThreads);
    EXPECT_EQ(twice, once) << from;
    EXPECT_EQ(twoThreads.passedOver, oneThread.passedOver) << from;
    ASSERT_EQ(twiceFacts.size(), onceFacts.size()) << from;
    for (std::size_t i = 0; i < onceFacts.size(); ++i) {
      EXPECT_EQ(std::make_tuple(twiceFacts[i].size, twiceFacts[i].inode),
                std::make_tuple(onceFacts[i].size, onceFacts[i].inode))
          << from << " " << twice[i];
    }
  }
  // The threshold outlives the test, so the usual one is put back.
  detail::SetJudgedOnTwoThreadsFrom(2048);
  // Kept are the 7 sized files and the 7 found with .txt. Passed over are 7 + 6 missing names and
  // 6 directories or FIFOs; the 7 empty entries are not reported, which makes 40.
  EXPECT_EQ(once.size(), 14U);
  EXPECT_EQ(oneThread.passedOver.size(), 19U);
}

TEST_F(TidyFileListTest, LeavesAnEmptyListEmpty) {
  FileList list;
  TidyFileList(list);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace termsift
