/*
 * Checks that word counting reads gzip, xz, zstd and bzip2 files as it reads the text inside them.
 * The fixture writes text to a temporary directory, packs it with the command-line tools through
 * the shell, and runs `zmer` over the result. Expected counts come from the plain file or are
 * spelled out, and error messages are compared in full. The last test measures peak memory in a
 * forked child, which hands its figure back through a pipe.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/common/error.h"
#include "core/corpus/input/filebytes.h"
#include "core/corpus/zmer.h"
#include "tests/core/corpus/temp_files.h"

namespace termsift {
namespace {

using testing::Contents;

// A compression tool and the suffix of what it writes.
struct Tool {
  const char* command;  // reads standard input, writes standard output
  const char* suffix;
};

const std::vector<Tool>& Tools() {
  static const std::vector<Tool> tools = {
      {"gzip -c", ".gz"}, {"xz -c", ".xz"}, {"zstd -q -c", ".zst"}, {"bzip2 -c", ".bz2"}};
  return tools;
}

// Text that every format finds words in: running text, lines, spaces, tabs and counts.
constexpr std::string_view kText =
    "alpha\t3\nBeta gamma\t2\r\n\xC3\x9C"
    "ber stra\xC3\x9F"
    "e\t1\n"
    "\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8 alpha\t5\nalpha\t3\n";

class CompressedTest : public ::testing::Test {
 protected:
  // Writes `bytes` to `name` and compresses it with `tool` into `name` + the tool's suffix.
  std::string Compress(const std::string& name, std::string_view bytes, const Tool& tool) {
    const std::string plain = dir_.Write(name, bytes);
    const std::string packed = plain + tool.suffix;
    // The single quotes keep a path with spaces in one piece; a path that itself held a single
    // quote would break the command.
    const std::string command = std::string(tool.command) + " < '" + plain + "' > '" + packed + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return packed;
  }

  static std::vector<std::pair<std::string, Count>> CountOf(const std::string& file, int format) {
    WordTable table;
    FileList files = {file};
    zmer(table, files, format, false);
    return Contents(table);
  }

  // Returns the message of the error that counting raises, or an empty string when counting
  // succeeds, so a missing error fails the caller's comparison.
  static std::string ErrorOf(const std::string& file) {
    try {
      CountOf(file, 0);
    } catch (const Error& error) {
      return error.what();
    }
    return "";
  }

  testing::TempDir dir_;
};

TEST_F(CompressedTest, CountsAsThePlainFileInEveryFormat) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += kText;
  for (const Tool& tool : Tools()) {
    const std::string packed = Compress("text.txt", text, tool);
    for (int format = 0; format <= 5; ++format) {
      const auto plain = CountOf(dir_.Path("text.txt"), format);
      // Without this, two empty tables would compare equal and the test would pass having counted
      // nothing.
      EXPECT_FALSE(plain.empty());
      EXPECT_EQ(CountOf(packed, format), plain) << tool.suffix << " format " << format;
      // The setting outlives the call, so it is put back below before the next format and later
      // tests run.
      detail::SetChunkSize(7);
      EXPECT_EQ(CountOf(packed, format), plain) << tool.suffix << " format " << format;
      detail::SetChunkSize(std::size_t{256} << 10);
    }
  }
}

TEST_F(CompressedTest, ReadsStreamsThatFollowOneAnotherAsOneText) {
  for (const Tool& tool : Tools()) {
    // The line break at the end keeps "two" and "three" apart once the streams are joined.
    const std::string first = Compress("first.txt", "one two\n", tool);
    const std::string second = Compress("second.txt", "three\n", tool);
    const std::string both = dir_.Path(std::string("both") + tool.suffix);
    ASSERT_EQ(std::system(("cat '" + first + "' '" + second + "' > '" + both + "'").c_str()), 0);
    EXPECT_EQ(CountOf(both, 0),
              (std::vector<std::pair<std::string, Count>>{{"one", 1}, {"two", 1}, {"three", 1}}))
        << tool.suffix;
  }
}

TEST_F(CompressedTest, ATruncatedOrCorruptFileIsAnErrorNamingIt) {
  std::string text;
  for (int i = 0; i < 500; ++i) text += "word" + std::to_string(i) + " ";
  for (const Tool& tool : Tools()) {
    const std::string packed = Compress("text.txt", text, tool);
    // `Read` takes a name within the directory, so the directory and its slash are dropped: with
    // "/tmp/x", `substr(7)` leaves "text.txt.gz".
    const std::string bytes = dir_.Read(packed.substr(dir_.path().string().size() + 1));
    const std::string cut =
        dir_.Write(std::string("cut") + tool.suffix, bytes.substr(0, bytes.size() - 10));
    EXPECT_EQ(ErrorOf(cut), "Cannot read file \"" + cut + "\". The compressed data ends too early.")
        << tool.suffix;
    std::string damaged = bytes;
    // XOR with a nonzero value changes each of the eight bytes. The length and the leading
    // signature stay as they were, so the file is still recognised and does not end early.
    for (std::size_t i = damaged.size() / 3; i < damaged.size() / 3 + 8; ++i) damaged[i] ^= 0x55;
    const std::string bad = dir_.Write(std::string("bad") + tool.suffix, damaged);
    EXPECT_EQ(ErrorOf(bad), "Cannot read file \"" + bad + "\". The compressed data is corrupt.")
        << tool.suffix;
  }
}

TEST_F(CompressedTest, ATextThatOnlyBeginsLikeACompressedFileIsText) {
  // "BZh9" is how a bzip2 file starts, but here no compressed block follows it.
  const std::string text = dir_.Write("bz.txt", "BZh9 is no archive\n");
  EXPECT_EQ(CountOf(text, 0), (std::vector<std::pair<std::string, Count>>{
                                  {"bzh", 1}, {"is", 1}, {"no", 1}, {"archive", 1}}));
}

TEST_F(CompressedTest, ABinaryFileThatHoldsZeroBytesOnceDecodedIsNamed) {
  class Warnings : public ReadObserver {
   public:
    void FileWarning(const std::string& file, const std::string& /*text*/) override {
      files.push_back(file);
    }
    std::vector<std::string> files;
  };
  for (const Tool& tool : Tools()) {
    // The length is given because a string built from the bare literal would stop at the zero
    // byte, after "one".
    const std::string packed = Compress("binary", std::string("one\0two\n", 8), tool);
    for (int format = 0; format <= 4; ++format) {
      WordTable table;
      FileList files = {packed};
      Warnings warnings;
      zmer(table, files, format, true, warnings);
      EXPECT_EQ(warnings.files, std::vector<std::string>{packed}) << tool.suffix << format;
    }
  }
}

// A figure of this process's /proc/self/status, in KiB ("VmRSS:", "VmHWM:"); -1 when missing.
long StatusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field)) {
      // `stol` skips the blanks after the field name and stops at the unit: "VmRSS:   5120 kB"
      // gives 5120.
      return std::stol(line.substr(field.size()));
    }
  }
  return -1;
}

// Memory stays that of one chunk and the decoder, whatever the size of the text.
TEST_F(CompressedTest, MemoryDoesNotGrowWithTheFile) {
  constexpr long kTextBytes = 256L << 20;
  const std::string packed = dir_.Path("big.txt.zst");
  const std::string command = "yes 'alpha beta gamma delta' | head -c " +
                              std::to_string(kTextBytes) + " | zstd -q -1 -c > '" + packed + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A child starts with its parent's pages and peak, which earlier tests may have made large:
    // the peak is set back to what the child holds now, and only the growth from there counts.
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    const long start = StatusKiB("VmRSS:");
    const auto counts = CountOf(packed, 0);
    const long growth = StatusKiB("VmHWM:") - start;
    // A line has 23 bytes, so "alpha" occurs about 11.67 million times, above the bound of
    // 11,184,810. `head` cuts the last line after "d", which may add a fifth word type.
    const bool counted = counts.size() >= 4 && counts[0].second > kTextBytes / 24;
    const bool told = ::write(pipe[1], &growth, sizeof growth) == sizeof growth;
    ::_exit(counted && told && start >= 0 ? 0 : 1);
  }
  ::close(pipe[1]);
  long growth = -1;
  // The parent's write end is closed by now, so a child that dies without writing gives end of
  // file here instead of blocking forever.
  const bool heard = ::read(pipe[0], &growth, sizeof growth) == sizeof growth;
  ::close(pipe[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Must come before the comparison below, which the initial -1 would pass.
  ASSERT_TRUE(heard);
  // The bound is 65,536 KiB, a quarter of the text's size.
  EXPECT_LT(growth, kTextBytes / 1024 / 4) << "KiB more at the peak than at the start";
}

}  // namespace
}  // namespace termsift
