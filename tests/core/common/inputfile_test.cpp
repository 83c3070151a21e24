#include "core/common/inputfile.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace termsift
