/*
 * Exercises TextFileWriter on a real file system, in a fresh directory for each test. A writer is
 * built on a target, takes lines and makes them visible with Commit(); without that call the old
 * file must stay as it was. The tests look at the bytes, the mode and the directory listing, so a
 * leftover temporary file shows up as an extra name. Pipes, devices and standard output are
 * written in place instead. Cases that end the process, lower its limits or give up its privileges
 * run in a child through EXPECT_EXIT, which reports back by exit code.
 */
#include "core/common/textfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/common/error.h"

namespace termsift {
namespace {

namespace fs = std::filesystem;

class TextFileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters inside the buffer it is given, so the pattern must be
    // a writable string, and it holds the real path afterwards.
    std::string pattern = (fs::temp_directory_path() / "textfile_test.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  // A file that cannot be opened reads as an empty string, the same as an empty file. Binary mode
  // keeps the CR LF pairs as they are on disk.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // The order of a directory listing is unspecified, so comparing the result with a fixed vector
  // works while at most one name is expected.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fs::path directory_;
};

TEST_F(TextFileWriterTest, WritesByteOrderMarkAndCrLfAfterEveryLine) {
  const fs::path target = directory_ / "out.txt";
  TextFileWriter out(target);
  out.AddLine("a\tb");
  out.AddLine("");
  out.AddLine(
      "\xC5\x99"
      "e\xC4\x8D");
  out.Commit();
  EXPECT_EQ(Read(target),
            "\xEF\xBB\xBF"
            "a\tb\r\n\r\n\xC5\x99"
            "e\xC4\x8D\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.txt"});
}

TEST_F(TextFileWriterTest, NoLinesGiveOnlyTheByteOrderMark) {
  const fs::path target = directory_ / "empty.txt";
  TextFileWriter(target).Commit();
  EXPECT_EQ(Read(target), "\xEF\xBB\xBF");
}

TEST_F(TextFileWriterTest, ManyLinesArriveInOrder) {
  const fs::path target = directory_ / "big.txt";
  std::string expected = "\xEF\xBB\xBF";
  TextFileWriter out(target);
  // The lines add up to 888,893 bytes with the mark, so text that leaves the writer in several
  // portions must still join without a gap or a swap.
  for (int i = 0; i < 100000; ++i) {
    const std::string line = std::to_string(i) + "\tx";
    out.AddLine(line);
    expected += line + "\r\n";
  }
  out.Commit();
  EXPECT_EQ(Read(target), expected);
}

TEST_F(TextFileWriterTest, ReplacesAnExistingFile) {
  const fs::path target = directory_ / "out.txt";
  Write(target, "an older and much longer content\r\n");
  TextFileWriter out(target);
  out.AddLine("new");
  out.Commit();
  EXPECT_EQ(Read(target),
            "\xEF\xBB\xBF"
            "new\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.txt"});
}

TEST_F(TextFileWriterTest, GetsTheUsualPermissions) {
  const fs::path target = directory_ / "out.txt";
  // The mask belongs to the whole process, so it is set to a known value for this one write and
  // put back at once. A mode of 0666 without the bits of 022 gives 0644.
  const mode_t mask = ::umask(022);
  TextFileWriter(target).Commit();
  ::umask(mask);
  struct stat status {};
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST_F(TextFileWriterTest, AnAbandonedWriterLeavesTheOldFileAndNoTrace) {
  const fs::path target = directory_ / "out.txt";
  Write(target, "old");
  {
    // The block ends the writer's life without a Commit(), so the checks after it see what its
    // destructor leaves behind.
    TextFileWriter out(target);
    out.AddLine("new");
    EXPECT_EQ(Entries().size(), 1u) << "the temporary file has no name";
  }
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.txt"});
}

TEST_F(TextFileWriterTest, AMissingDirectoryCannotBeCreated) {
  const fs::path target = directory_ / "missing" / "out.txt";
  try {
    // The constructor itself must throw. FAIL() returns from the test when it does not, and the
    // message is compared whole, with the system's own error text at its end.
    TextFileWriter out(target);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot create file \"" + target.string() + "\". No such file or directory");
  }
}

TEST_F(TextFileWriterTest, ADirectoryInTheWayIsRefusedBeforeAnythingIsWritten) {
  const fs::path target = directory_ / "out.txt";
  fs::create_directory(target);
  try {
    TextFileWriter out(target);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot create file \"" + target.string() + "\". Is a directory");
  }
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.txt"});
}

TEST_F(TextFileWriterTest, KeepsTheModeOfTheFileItReplaces) {
  const fs::path target = directory_ / "out.txt";
  Write(target, "old");
  // From the second round on, the file replaced is the one the previous round wrote, given a new
  // mode. None of the three modes is the 0644 of a new file, so a mode that is not carried over
  // shows.
  for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0755)}) {
    fs::permissions(target, mode);
    TextFileWriter out(target);
    out.AddLine("new");
    out.Commit();
    EXPECT_EQ(fs::status(target).permissions(), mode);
  }
}

TEST_F(TextFileWriterTest, WritesTheFileBehindAChainOfLinksAndKeepsTheLinks) {
  fs::create_directory(directory_ / "real");
  Write(directory_ / "real" / "data.txt", "old");
  // A relative link is resolved from the directory that holds it, not from the working directory.
  // The chain mixes both kinds: outer is absolute and leads to inner, which is relative.
  fs::create_symlink("real/data.txt", directory_ / "inner");
  fs::create_symlink(directory_ / "inner", directory_ / "outer");
  // Nothing exists at real/new.txt yet, so writing through this link has to create the file there.
  fs::create_symlink("real/new.txt", directory_ / "dangling");
  for (const char* link : {"outer", "dangling"}) {
    TextFileWriter out(directory_ / link);
    out.AddLine(link);
    out.Commit();
    EXPECT_TRUE(fs::is_symlink(directory_ / link));
    EXPECT_EQ(Read(directory_ / link), "\xEF\xBB\xBF" + std::string(link) + "\r\n");
  }
  EXPECT_TRUE(fs::is_symlink(directory_ / "inner"));
  // Only the two files the links lead to, no temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(directory_ / "real"), fs::directory_iterator()),
            2);
}

TEST_F(TextFileWriterTest, ALinkLoopIsAnError) {
  fs::create_symlink("b", directory_ / "a");
  fs::create_symlink("a", directory_ / "b");
  try {
    TextFileWriter out(directory_ / "a");
    FAIL();
  } catch (const Error& e) {
    // The message names the path the caller gave, not a link met on the way.
    EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + (directory_ / "a").string() +
                                         "\". Too many levels of symbolic links");
  }
}

TEST_F(TextFileWriterTest, ANameOfTheLongestLengthFits) {
  // 255 bytes is the usual limit for one file name on Linux, so a temporary name made by adding
  // something to the target's name would be too long here.
  const fs::path target = directory_ / std::string(255, 'n');
  TextFileWriter out(target);
  out.AddLine("x");
  out.Commit();
  EXPECT_EQ(Read(target), "\xEF\xBB\xBFx\r\n");
}

TEST_F(TextFileWriterTest, AFifoIsWrittenInPlace) {
  const fs::path fifo = directory_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a pipe for reading waits until someone opens it for writing, so the reader needs a
  // thread of its own.
  std::thread reader([&] { received = Read(fifo); });
  {
    TextFileWriter out(fifo);
    EXPECT_TRUE(out.WritesInPlace());
    out.AddLine("through");
    out.Commit();
  }
  // The reader ends when the writing end is closed, so the writer's block has to be over before
  // this join. The received text may be looked at only after it.
  reader.join();
  EXPECT_EQ(received, "\xEF\xBB\xBFthrough\r\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Entries(), std::vector<std::string>{"pipe"});
}

TEST_F(TextFileWriterTest, DeviceNamesAreWrittenInPlace) {
  // The link checks that a device is recognised behind a link as well. What is written there
  // cannot be read back, so the test asks that device and link both survive.
  fs::create_symlink("/dev/null", directory_ / "null");
  for (const fs::path& target : {fs::path("/dev/null"), directory_ / "null"}) {
    TextFileWriter out(target);
    EXPECT_TRUE(out.WritesInPlace());
    out.AddLine("gone");
    out.Commit();
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_symlink(directory_ / "null"));
}

// Runs in a child process: standard output is redirected to a file of the test.
[[noreturn]] void WriteToStandardOutput(const fs::path& capture, const char* name) {
  // Descriptor 1 must point at the capture file before the writer is built, because the names
  // under test refer to whatever that descriptor is at that moment.
  const int descriptor = ::open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(descriptor, 1);
  TextFileWriter out(name);
  out.AddLine(name);
  out.Commit();
  // std::exit does not destroy local objects, so the writer's destructor never runs and the
  // captured bytes must have been written by the end of Commit(). The exit code carries
  // WritesInPlace() to the parent.
  std::exit(out.WritesInPlace() ? 0 : 1);
}

TEST_F(TextFileWriterTest, DashAndStandardOutputNamesWriteToStandardOutput) {
  // The capture file is truncated in each round and the line written is the name itself, so a
  // leftover from the round before could not pass.
  for (const char* name : {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
    const fs::path capture = directory_ / "capture";
    EXPECT_EXIT(WriteToStandardOutput(capture, name), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Read(capture), "\xEF\xBB\xBF" + std::string(name) + "\r\n");
  }
}

// Runs in a child process: the signal ends it halfway through the writing.
[[noreturn]] void SignalWhileWriting(const fs::path& target, int signal) {
  TextFileWriter out(target);
  out.AddLine("new");
  ::raise(signal);
  // Reached only when the signal did not end the process, which the test below expects of SIGXFSZ.
  // The writer is not destroyed here either.
  std::exit(0);
}

// With named temporary files too (file systems without O_TMPFILE), and with SIGKILL, which no
// handler sees: only a file without a name leaves no trace then. SIGXFSZ ends nothing: a write
// beyond the file-size limit fails instead (below).
TEST_F(TextFileWriterTest, AFatalSignalRemovesTheTemporaryFileAndKeepsTheOldOne) {
  const fs::path target = directory_ / "out.txt";
  Write(target, "old");
  for (const bool unnamed : {true, false}) {
    // Set in the parent before the child starts, so the child runs with it. The setting outlives
    // the loop, hence the reset to true afterwards.
    detail::AllowUnnamedTemporaryFiles(unnamed);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      EXPECT_EXIT(SignalWhileWriting(target, signal), ::testing::KilledBySignal(signal), "");
      EXPECT_EQ(Read(target), "old");
      EXPECT_EQ(Entries(), std::vector<std::string>{"out.txt"});
    }
  }
  detail::AllowUnnamedTemporaryFiles(true);
  EXPECT_EXIT(SignalWhileWriting(target, SIGKILL), ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_EXIT(SignalWhileWriting(target, SIGXFSZ), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.txt"});
}

TEST_F(TextFileWriterTest, ASecondWriterOfTheSameFileIsRefusedWhileTheFirstLives) {
  const fs::path target = directory_ / "out.txt";
  const std::string refused =
      "Cannot create file \"" + target.string() + "\". Another run is writing it.";
  // Returns the error message, or an empty string when the writer could be built. In that case the
  // writer is gone again on return, without a Commit(), so the attempt itself changes nothing.
  const auto second = [&] {
    try {
      TextFileWriter out(target);
      return std::string();
    } catch (const Error& e) {
      return std::string(e.what());
    }
  };
  {
    // A name that held nothing is held by an empty file, which goes again without a Commit().
    TextFileWriter first(target, true);
    EXPECT_EQ(second(), refused);
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{});
  {
    TextFileWriter first(target, true);
    first.AddLine("first");
    EXPECT_EQ(second(), refused);
    first.Commit();
    EXPECT_EQ(second(), refused) << "the new file stays held while its writer lives";
  }
  EXPECT_EQ(Read(target),
            "\xEF\xBB\xBF"
            "first\r\n");
  Write(target, "old");
  {
    TextFileWriter first(target);
    EXPECT_EQ(second(), refused);
  }
  EXPECT_EQ(second(), "");
  EXPECT_EQ(Read(target), "old");
}

// Runs in a child process as a user without privileges: a file without write permission is not
// replaced, as cp would not replace it.
[[noreturn]] void WriteAsNobody(const fs::path& target, const std::string& expectedMessage) {
  // Root passes permission checks, so a root child first changes to another user. The exit codes
  // tell the outcomes apart: 0 for the expected message, 1 for another one, 2 for no error and 3
  // when the user could not be changed.
  if (::geteuid() == 0 && ::setuid(65534) != 0) std::exit(3);
  try {
    TextFileWriter out(target);
  } catch (const Error& e) {
    std::fputs(e.what(), stderr);
    std::exit(e.what() == expectedMessage ? 0 : 1);
  }
  std::exit(2);
}

TEST_F(TextFileWriterTest, AWriteProtectedFileIsRefusedExceptToRoot) {
  const fs::path target = directory_ / "out.txt";
  Write(target, "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // mkdtemp makes the directory accessible to its owner alone. Without this, the child would get
  // the same "Permission denied" from the directory, and the mode of the file would not be tested.
  fs::permissions(directory_, fs::perms::all);
  const std::string expected = "Cannot create file \"" + target.string() + "\". Permission denied";
  EXPECT_EXIT(WriteAsNobody(target, expected), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Read(target), "old");
  if (::geteuid() == 0) {
    TextFileWriter out(target);
    out.AddLine("root");
    out.Commit();
    EXPECT_EQ(Read(target),
              "\xEF\xBB\xBF"
              "root\r\n");
  }
}

// Runs in a child process: a file-size limit makes the write fail for real.
[[noreturn]] void WriteBeyondSizeLimit(const fs::path& target, const std::string& expectedMessage) {
  // By default this signal would end the process at the limit. Ignored, it leaves the write to
  // fail with the error "File too large".
  std::signal(SIGXFSZ, SIG_IGN);
  // The loop asks for 1000 lines of 12 bytes, far beyond the 100 bytes allowed. The failure may
  // surface in AddLine or in Commit(), so both stand inside the try. A lowered hard limit cannot
  // be raised again without privileges, so it must stay in the child.
  const rlimit limit{100, 100};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  try {
    TextFileWriter out(target);
    for (int i = 0; i < 1000; ++i) {
      out.AddLine("0123456789");
    }
    out.Commit();
  } catch (const Error& e) {
    std::fputs(e.what(), stderr);
    std::exit(e.what() == expectedMessage ? 0 : 1);
  }
  std::exit(2);
}

TEST_F(TextFileWriterTest, AWriteFailureKeepsTheOldFile) {
  const fs::path target = directory_ / "out.txt";
  Write(target, "old");
  const std::string expected = "Cannot write file \"" + target.string() + "\". File too large";
  EXPECT_EXIT(WriteBeyondSizeLimit(target, expected), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.txt"});
}

}  // namespace
}  // namespace termsift
