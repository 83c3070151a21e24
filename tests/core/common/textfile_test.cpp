#include "common/textfile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/error.h"

namespace termsift {
namespace {

namespace fs = std::filesystem;

class TextFileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "textfile_test.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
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
    TextFileWriter out(target);
    out.AddLine("new");
    EXPECT_EQ(Entries().size(), 2u);
  }
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.txt"});
}

TEST_F(TextFileWriterTest, AMissingDirectoryCannotBeCreated) {
  const fs::path target = directory_ / "missing" / "out.txt";
  try {
    TextFileWriter out(target);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot create file \"" + target.string() + "\". No such file or directory");
  }
}

TEST_F(TextFileWriterTest, ADirectoryInTheWayCannotBeReplaced) {
  const fs::path target = directory_ / "out.txt";
  fs::create_directory(target);
  {
    TextFileWriter out(target);
    out.AddLine("new");
    try {
      out.Commit();
      FAIL();
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()),
                "Cannot create file \"" + target.string() + "\". Is a directory");
    }
  }
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.txt"});
}

// Runs in a child process: a file-size limit makes the write fail for real.
[[noreturn]] void WriteBeyondSizeLimit(const fs::path& target, const std::string& expectedMessage) {
  std::signal(SIGXFSZ, SIG_IGN);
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
