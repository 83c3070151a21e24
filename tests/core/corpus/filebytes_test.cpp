#include "core/corpus/input/filebytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/common/error.h"
#include "core/corpus/input/bytesource.h"
#include "tests/core/corpus/littlememory.h"
#include "tests/core/corpus/temp_files.h"

namespace termsift {
namespace {

struct ChunkCase {
  std::size_t chunkSize;
  std::size_t keep;  // bytes kept from the end of each chunk
};

// Reading on with some bytes kept gives every byte once, in order, with the kept ones again in
// front; Rewind starts over.
TEST(FileChunksTest, ReadsTheFileOnceThroughOneBufferKeepingWhatIsAsked) {
  const testing::TempDir dir;
  std::string bytes(5000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 % 251);
  const std::string name = dir.Write("chunks.txt", bytes);
  const ChunkCase cases[] = {{16, 0}, {16, 5}, {100, 99}, {4096, 7}, {8192, 0}};
  for (const ChunkCase& c : cases) {
    detail::SetChunkSize(c.chunkSize);
    FileChunks chunks(name);
    for (int pass = 0; pass < 2; ++pass) {
      std::string seen;
      std::size_t kept = 0;
      while (true) {
        const std::string_view chunk = chunks.bytes();
        ASSERT_GE(chunk.size(), kept);
        EXPECT_EQ(chunk.substr(0, kept), std::string_view(seen).substr(seen.size() - kept));
        seen += chunk.substr(kept);
        if (chunks.atEnd()) {
          break;
        }
        kept = std::min(c.keep, chunk.size());
        chunks.Next(kept);
      }
      EXPECT_EQ(seen, bytes) << c.chunkSize << " " << c.keep << " pass " << pass;
      chunks.Rewind();
    }
  }
  detail::SetChunkSize(std::size_t{256} << 10);
}

// The first bytes, read once to tell a compressed file, are handed on before the rest: files of
// every size around those first reads give every byte once, in order, again after a rewind in
// the middle, and count them as read.
TEST(ByteSourceTest, GivesEveryByteOfFilesOfEverySizeAroundTheFirstRead) {
  const testing::TempDir dir;
  for (const std::size_t size : {0, 1, 15, 16, 17, 16383, 16384, 16385, 40000}) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 253);
    const std::string name = dir.Write("s" + std::to_string(size) + ".txt", bytes);
    for (const std::size_t block : {std::size_t{5}, std::size_t{65536}}) {
      const std::unique_ptr<ByteSource> source = OpenByteSource(name);
      EXPECT_TRUE(source->Plain());
      std::string buffer(block, '\0');
      const auto readAll = [&](std::size_t most) {
        std::string seen;
        while (seen.size() < most) {
          const std::size_t count = source->Read(buffer.data(), block);
          if (count == 0) break;
          seen.append(buffer.data(), count);
        }
        return seen;
      };
      const std::string half = readAll(size / 2);
      EXPECT_EQ(half, bytes.substr(0, half.size())) << size << " " << block;
      source->Rewind();
      EXPECT_EQ(readAll(std::string::npos), bytes) << size << " " << block;
      EXPECT_EQ(source->FileBytesRead(), half.size() + size) << size << " " << block;
    }
  }
}

// A FIFO or device where a listed file was (put there after the list was tidied) is refused at
// once; reading it would wait for a writer that never comes, or never end.
TEST(FileChunksTest, RefusesAFifoOrDeviceWithoutWaiting) {
  const testing::TempDir dir;
  const std::string fifo = dir.Path("pipe.txt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& name : {fifo, std::string("/dev/zero")}) {
    EXPECT_EXIT(
        {
          ::alarm(20);  // a watchdog: the old open waited for ever
          try {
            const FileChunks chunks(name);
          } catch (const Error& error) {
            std::fputs(error.what(), stderr);
            std::exit(0);
          }
          std::exit(1);
        },
        ::testing::ExitedWithCode(0),
        "Cannot read file \"" + name + "\". It is not a regular file.");
  }
}

TEST(FileChunksTest, RefusesToKeepMoreThanTheLongestWordTakes) {
  const testing::TempDir dir;
  const std::string name = dir.Write("long.txt", std::string(5 * kMaxWordLength, 'a'));
  FileChunks chunks(name);
  std::string error;
  try {
    while (!chunks.atEnd()) {
      chunks.Next(chunks.bytes().size());
    }
  } catch (const Error& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "Cannot read file \"" + name +
                       "\". It holds a word or line longer than 1048576 characters.");
}

}  // namespace
}  // namespace termsift
