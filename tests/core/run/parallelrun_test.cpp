#include <gtest/gtest.h>
#include <sched.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/corpus/parallel/parallelcount.h"
#include "core/results/resultfile.h"
#include "core/results/resulttable.h"
#include "core/run/keywordrun.h"
#include "tests/core/run/recordinghost.h"
#include "tests/support/tempdir.h"

namespace termsift {
namespace {

// Runs the calling thread, and so the counting it starts, on the first allowed processor only
// while it lives.
class OneProcessor {
 public:
  OneProcessor() {
    ::sched_getaffinity(0, sizeof all_, &all_);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &all_)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    ::sched_setaffinity(0, sizeof one, &one);
  }
  OneProcessor(const OneProcessor&) = delete;
  OneProcessor& operator=(const OneProcessor&) = delete;
  ~OneProcessor() { ::sched_setaffinity(0, sizeof all_, &all_); }

 private:
  cpu_set_t all_;
};

// Text of `tokens` words from a vocabulary whose sizes differ per seed, so that files share
// some word types and bring others.
std::string Words(std::size_t tokens, std::uint64_t seed, bool frequencyList) {
  std::string text;
  std::uint64_t state = seed;
  for (std::size_t i = 1; i <= tokens; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    std::uint64_t n = (state >> 40) % (2000 + seed * 500);
    std::string word(1, static_cast<char>('A' + n % 2 * 32));
    for (n /= 2; n > 0; n /= 26) word += static_cast<char>('a' + n % 26);
    text += frequencyList ? word + '\t' + std::to_string(i % 7 + 1) + '\n'
                          : word + (i % 11 == 0 ? "\n" : " ");
  }
  return text;
}

struct Written {
  std::string resultFile;
  std::string batchFile;
  bool operator==(const Written&) const = default;
};

// Counting a reference of several large files on every processor writes the same result file
// and batch file, byte for byte, as counting it one file after the other on one processor.
TEST(ParallelRunTest, WritesTheSameFilesOnOneProcessorAndOnAll) {
  cpu_set_t all;
  ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
  if (CPU_COUNT(&all) < 2) {
    GTEST_SKIP() << "one processor only";
  }
  const testing::TempDir dir;
  // Every file a group of its own.
  struct SmallGroups {
    SmallGroups() { detail::SetSmallestGroup(1); }
    ~SmallGroups() { detail::SetSmallestGroup(std::uint64_t{8} << 20); }
  } smallGroups;
  for (const int format : {0, 5}) {
    FileList reference;
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
      reference.push_back(dir.Write("r" + std::to_string(seed) + ".txt",
                                    Words(format == 5 ? 200000 : 300000, seed, format == 5)));
    }
    ASSERT_EQ(GroupsForThreads(reference, 2).size(), 2U);
    std::string houses;
    for (int i = 0; i < 150; ++i) houses += i % 3 == 0 ? "house garden " : "house ";
    const std::string a = dir.Write("a.txt", Words(2000, 1, false) + houses);
    const std::string b = dir.Write("b.txt", Words(1500, 2, false) + houses.substr(500));
    for (const bool caseSensitive : {true, false}) {
      const auto run = [&] {
        Written written;
        RunSettings settings;
        settings.referenceFiles = reference;
        settings.referenceFormat = format;
        settings.exploredFiles = {a};
        settings.caseSensitive = caseSensitive;
        ResultList results;
        testing::RecordingHost host(dir.path());
        KeywordRun(settings, results, host);
        ResultTable table;
        table.Fill(results, u'.');
        std::ostringstream out;
        WriteResultFile(out, results.D, results.Subd, table);
        written.resultFile = out.str();
        settings.batchMode = true;
        settings.referenceFiles = reference;
        settings.exploredFiles = {a, b};
        KeywordRun(settings, results, host);
        written.batchFile = dir.Read(kBatchOutputFileName);
        return written;
      };
      const Written onAll = run();
      const Written onOne = [&] {
        const OneProcessor one;
        return run();
      }();
      EXPECT_NE(onAll.resultFile.find("\r\nhouse\t"), std::string::npos);
      EXPECT_NE(onAll.batchFile.find("\r\ngarden\t"), std::string::npos);
      EXPECT_TRUE(onAll == onOne) << "format " << format << " case sensitive " << caseSensitive;
    }
  }
}

}  // namespace
}  // namespace termsift
