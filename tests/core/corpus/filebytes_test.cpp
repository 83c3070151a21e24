#include "corpus/filebytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "common/error.h"
#include "temp_files.h"

namespace termsift {
namespace {

TEST(ReadFileBytesTest, ReadsEveryByte) {
  const testing::TempDir dir;
  std::string bytes(200000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  EXPECT_EQ(ReadFileBytes(dir.Write("binary.txt", bytes)), bytes);
  EXPECT_EQ(ReadFileBytes(dir.Write("empty.txt", "")), "");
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
