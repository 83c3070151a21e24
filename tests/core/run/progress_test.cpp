#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "core/corpus/input/filebytes.h"
#include "core/corpus/parallel/parallelcount.h"
#include "core/corpus/zmer.h"
#include "core/run/keywordrun.h"
#include "core/run/progressmeter.h"
#include "core/run/runmessages.h"
#include "tests/core/run/recordinghost.h"
#include "tests/support/chunkgate.h"
#include "tests/support/tempdir.h"

namespace termsift {
namespace {

using ::testing::ElementsAre;
using testing::RecordingHost;

constexpr std::size_t kChunk = 4096;

// Small chunks, small pieces and a report for every chunk while it lives.
class FineGrained {
 public:
  FineGrained() {
    detail::SetChunkSize(kChunk);
    detail::SetSmallestPiece(16 * kChunk);
    detail::SetSmallestGroup(16 * kChunk);
    detail::ReportEveryChunk(true);
  }
  FineGrained(const FineGrained&) = delete;
  FineGrained& operator=(const FineGrained&) = delete;
  ~FineGrained() {
    detail::SetChunkSize(std::size_t{256} << 10);
    detail::SetSmallestPiece(std::uint64_t{16} << 20);
    detail::SetSmallestGroup(std::uint64_t{8} << 20);
    detail::ReportEveryChunk(false);
  }
};

struct Report {
  std::string step;
  std::size_t fileNumber = 0;
  std::uint64_t done = 0;
  std::uint64_t total = 0;
};

// Remembers every progress report; cancels once a step has read `cancelAfter` bytes.
class ProgressHost : public RecordingHost {
 public:
  using RecordingHost::RecordingHost;
  void Progress(const ProgressReport& progress) override {
    const std::lock_guard lock(mutex);
    reports.push_back(
        {std::string(progress.step), progress.fileNumber, progress.done, progress.total});
    if (!cancel && progress.inBytes && progress.done >= cancelAfter) {
      cancel = true;
      doneWhenCancelled = progress.done;
    }
  }
  bool CancelRequested() override {
    const std::lock_guard lock(mutex);
    return cancel;
  }

  std::mutex mutex;
  std::vector<Report> reports;
  std::uint64_t cancelAfter = UINT64_MAX;
  bool cancel = false;
  std::uint64_t doneWhenCancelled = 0;  // what the report that asked for the cancel told
};

// Every step's reports start at 0, never go back and end at its total, which stays the same.
void ExpectWholeSteps(const std::vector<Report>& reports, const std::vector<std::string>& steps) {
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < reports.size(); ++i) {
    const Report& report = reports[i];
    const bool first = i == 0 || reports[i - 1].step != report.step;
    const bool last = i + 1 == reports.size() || reports[i + 1].step != report.step;
    if (first) {
      seen.push_back(report.step);
      EXPECT_EQ(report.done, 0u) << report.step;
    } else {
      EXPECT_GE(report.done, reports[i - 1].done) << report.step << " at " << i;
      EXPECT_EQ(report.total, reports[i - 1].total) << report.step;
      EXPECT_GE(report.fileNumber, reports[i - 1].fileNumber) << report.step;
    }
    EXPECT_LE(report.done, report.total) << report.step;
    if (last) {
      EXPECT_EQ(report.done, report.total) << report.step;
    }
  }
  EXPECT_EQ(seen, steps);
}

// Running text of `tokens` words, ten a line, from a vocabulary that depends on `seed`.
std::string Text(std::size_t tokens, unsigned seed, bool frequencyList) {
  std::string text;
  std::uint64_t state = seed;
  for (std::size_t i = 1; i <= tokens; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    std::string word = "w";
    for (std::uint64_t n = (state >> 40) % (300 + seed); n > 0; n /= 26) {
      word += static_cast<char>('a' + n % 26);
    }
    text += frequencyList ? word + '\t' + std::to_string(i % 5 + 1) + '\n'
                          : word + (i % 10 == 0 ? "\n" : " ");
  }
  return text;
}

TEST(ProgressTest, ReportsGrowToTheTotalOfEveryStepInEveryFormat) {
  const FineGrained fine;
  for (int format = 0; format <= 5; ++format) {
    SCOPED_TRACE(format);
    const testing::TempDir dir;
    const bool list = format == 5;
    RunSettings settings;
    settings.referenceFormat = format;
    settings.exploredFormat = format;
    for (unsigned i = 0; i < 3; ++i) {
      settings.referenceFiles.push_back(
          dir.Write("r" + std::to_string(i) + ".txt", Text(20000, i, list)));
    }
    settings.referenceFiles.push_back(dir.Path("missing.txt"));
    settings.exploredFiles = {dir.Write("e.txt", Text(3000, 7, list))};
    ProgressHost host(dir.path());
    ResultList results;
    KeywordRun(settings, results, host);
    EXPECT_EQ(host.resultsShown, 1);
    ExpectWholeSteps(host.reports, {kCountingReference, kCountingExplored, kComputingKeywords});
    EXPECT_EQ(host.reports.front().total,
              std::filesystem::file_size(settings.referenceFiles[0]) +
                  std::filesystem::file_size(settings.referenceFiles[1]) +
                  std::filesystem::file_size(settings.referenceFiles[2]));
    EXPECT_GT(host.reports.size(), 3 * 2 * 3u);  // reports from within the files
  }
}

TEST(ProgressTest, ReportsGrowToTheTotalOnSeveralThreadsAndInABatch) {
  cpu_set_t allowed;
  ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
  if (CPU_COUNT(&allowed) < 2) {
    GTEST_SKIP() << "one processor only";
  }
  const FineGrained fine;
  const testing::TempDir dir;
  RunSettings settings;
  // One large file cut into pieces, then a list counted in groups.
  settings.referenceFiles = {dir.Write("large.txt", Text(200000, 1, false))};
  settings.exploredFiles = {dir.Write("a.txt", Text(60000, 2, false)),
                            dir.Write("b.txt", Text(60000, 3, false)),
                            dir.Write("c.txt", Text(60000, 4, false))};
  ProgressHost host(dir.path());
  ResultList results;
  KeywordRun(settings, results, host);
  ExpectWholeSteps(host.reports, {kCountingReference, kCountingExplored, kComputingKeywords});

  host.reports.clear();
  settings.batchMode = true;
  KeywordRun(settings, results, host);
  ExpectWholeSteps(host.reports, {kCountingReference, kCountingBatch});
  EXPECT_EQ(host.reports.back().fileNumber, 3u);
}

// A cancel asked for while a file is read stops its count after the chunk under way.
TEST(ProgressTest, ACancelStopsTheCountWithinAChunk) {
  const FineGrained fine;
  for (const bool pieces : {false, true}) {
    SCOPED_TRACE(pieces);
    const testing::TempDir dir;
    RunSettings settings;
    settings.referenceFiles = {dir.Write("large.txt", Text(pieces ? 200000 : 50000, 1, false))};
    settings.exploredFiles = {dir.Write("e.txt", Text(3000, 7, false))};
    const std::uint64_t size = std::filesystem::file_size(settings.referenceFiles[0]);
    ProgressHost host(dir.path());
    host.cancelAfter = 3 * size / 4;  // in the counting reading, after the check
    ResultList results;
    EXPECT_THROW(KeywordRun(settings, results, host), RunCancelled);
    // Each thread reads at most one chunk more once it is asked (each byte counts half). It is
    // asked by the report that passes `cancelAfter`; threads that read while another reports
    // leave their reports to it, so that report may come some chunks past the mark when a
    // thread is held up.
    const std::uint64_t threads = pieces ? 4 : 1;
    EXPECT_GE(host.doneWhenCancelled, 3 * size / 4);
    EXPECT_LE(host.reports.back().done, host.doneWhenCancelled + threads * kChunk / 2 + kChunk);
    EXPECT_EQ(host.reports.back().step, kCountingReference);
    EXPECT_EQ(host.resultsShown, 0);
  }
}

// The gate holds the reading in the middle of the file: a cancel asked for then is met right
// after that chunk, before another is read.
TEST(ProgressTest, ACancelAskedMidFileReadsNoFurtherChunk) {
  const FineGrained fine;
  const testing::TempDir dir;
  RunSettings settings;
  settings.referenceFiles = {dir.Write("large.txt", Text(50000, 1, false))};
  settings.exploredFiles = {dir.Write("e.txt", Text(3000, 7, false))};
  ProgressHost host(dir.path());
  testing::ChunkGate gate(20);
  std::thread run([&] {
    ResultList results;
    EXPECT_THROW(KeywordRun(settings, results, host), RunCancelled);
  });
  gate.WaitUntilHeld();
  {
    const std::lock_guard lock(host.mutex);
    host.cancel = true;
  }
  gate.Release();
  run.join();
  EXPECT_EQ(gate.Chunks(), 20);
}

// Adds up what the chunks read tell their meter.
class SummingMeter : public ChunkMeter {
 public:
  void ChunkRead(std::size_t bytes) override { sum += bytes; }
  std::uint64_t sum = 0;
};

// A compressed file's progress is measured in its own bytes, whose size the run knows before
// reading, not in the larger text they hold; each of its two readings reads them all.
TEST(ProgressTest, ACompressedFileCountsItsOwnBytes) {
  const FineGrained fine;
  const testing::TempDir dir;
  const std::string plain = dir.Write("text.txt", Text(50000, 1, false));
  const std::string packed = plain + ".gz";
  ASSERT_EQ(std::system(("gzip -c < '" + plain + "' > '" + packed + "'").c_str()), 0);
  const std::uint64_t size = std::filesystem::file_size(packed);
  ASSERT_LT(2 * size, std::filesystem::file_size(plain));
  SummingMeter meter;
  {
    const ChunkMeterScope metered(&meter);
    FileList files = {packed};
    WordTable table;
    zmer(table, files, 0, true);
    EXPECT_GT(table.size(), 2u);
  }
  EXPECT_EQ(meter.sum, 2 * size);
}

}  // namespace
}  // namespace termsift
