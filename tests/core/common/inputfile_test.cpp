#include "core/common/inputfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/common/error.h"
#include "tests/core/corpus/littlememory.h"
#include "tests/core/corpus/temp_files.h"

namespace termsift {
namespace {

TEST(ReadFileBytesTest, ReadsEveryByte) {
  const testing::TempDir dir;
  std::string bytes(200000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  EXPECT_EQ(ReadFileBytes(dir.Write("binary.txt", bytes)), bytes);
  EXPECT_EQ(ReadFileBytes(dir.Write("empty.txt", "")), "");
}

// A file larger than the memory the process may take is an error naming it, not a crash.
TEST(ReadFileBytesTest, NamesTheFileThatDoesNotFitInMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more memory than the limit allows";
#else
  const testing::TempDir dir;
  const std::string name = dir.Write("huge.txt", "");
  std::filesystem::resize_file(name, std::uintmax_t{4} << 30);  // sparse: takes no disk space
  EXPECT_EXIT(testing::ReadWithLittleMemory(name, [&] { ReadFileBytes(name); }),
              ::testing::ExitedWithCode(0), "");
#endif
}

TEST(ReadFileBytesTest, NamesTheFileAndTheReasonWhenItCannotBeOpened) {
  const testing::TempDir dir;
  const std::string name = dir.Path("vanished.txt");
  try {
    ReadFileBytes(name);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot open file \"" + name + "\". " + std::strerror(ENOENT));
  }
}

// An input file is opened without waiting and left so; should a read of it ever say it would
// block, its descriptor is made blocking and the read made again. Only a regular file's is.
TEST(OpenInputFileTest, LeavesAFileNonBlockingUntilAReadWouldBlock) {
  const testing::TempDir dir;
  const std::string name = dir.Write("text.txt", "some words");
  const FileDescriptor file(OpenInputFile(name, name));
  EXPECT_NE(::fcntl(file.get(), F_GETFL) & O_NONBLOCK, 0);
  errno = EAGAIN;
  EXPECT_TRUE(MadeBlocking(file.get()));
  EXPECT_EQ(errno, EAGAIN);
  EXPECT_EQ(::fcntl(file.get(), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_FALSE(MadeBlocking(file.get()));
  char buffer[16];
  EXPECT_EQ(ReadSome(file.get(), buffer, sizeof buffer, name), 10U);

  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
  const FileDescriptor reading(ends[0]);
  const FileDescriptor writing(ends[1]);
  EXPECT_FALSE(MadeBlocking(reading.get()));
  EXPECT_NE(::fcntl(reading.get(), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_FALSE(MadeBlocking(-1));
}

}  // namespace
}  // namespace termsift
