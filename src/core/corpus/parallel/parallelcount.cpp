#include "core/corpus/parallel/parallelcount.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "core/corpus/counts/tablemerge.h"
#include "core/corpus/counts/wordsink.h"
#include "core/corpus/input/bytesource.h"
#include "core/corpus/input/chunkmeter.h"
#include "core/corpus/input/filelist.h"
#include "core/corpus/input/listencoding.h"
#include "core/corpus/parallel/onthreads.h"

namespace termsift {

namespace {

// What a reader told its observer while counting a group of files on a thread of its own, kept
// until the group is merged. Stops the count before the next file once `stop` is set.
class RecordingObserver : public ReadObserver {
 public:
  struct Event {
    enum class Kind { kBeforeFile, kLinesPassedOver, kFileWarning };
    Kind kind = Kind::kBeforeFile;
    std::string file;
    std::size_t count = 0;
    std::vector<std::size_t> firstLines;
    std::string text;
  };

  explicit RecordingObserver(const std::atomic<bool>& stop) : stop_(stop) {}

  void BeforeFile(const std::string& name) override {
    if (stop_.load(std::memory_order_relaxed)) {
      throw Stopped();
    }
    events.push_back({Event::Kind::kBeforeFile, name, 0, {}, {}});
  }
  void LinesPassedOver(const std::string& file, std::size_t count,
                       std::span<const std::size_t> firstLines) override {
    events.push_back(
        {Event::Kind::kLinesPassedOver, file, count, {firstLines.begin(), firstLines.end()}, {}});
  }
  void FileWarning(const std::string& file, const std::string& text) override {
    events.push_back({Event::Kind::kFileWarning, file, 0, {}, text});
  }

  std::vector<Event> events;

 private:
  struct Stopped {};
  const std::atomic<bool>& stop_;
};

// Tells `observer` of each file as one counted again, and nothing else: it has heard the rest.
class CountingAgainObserver : public ReadObserver {
 public:
  explicit CountingAgainObserver(ReadObserver& observer) : observer_(observer) {}
  void BeforeFile(const std::string& name) override { observer_.BeforeFileAgain(name); }

 private:
  ReadObserver& observer_;
};

struct GroupCount {
  explicit GroupCount(const std::atomic<bool>& stop) : heard(stop) {}
  WordTable table;
  RecordingObserver heard;
  bool failed = false;
};

// Starts a thread for each count from `first` on, in `threads`, which runs
// countInto(count, i) into the count's own table, its chunks heard by the calling thread's
// meter and its files read in the calling thread's encoding. A count that throws is marked failed,
// to be counted again on the calling thread, which then meets the same failure in its place; so are
// a count without a thread to be had and all after it.
template <typename PartCount, typename CountInto>
void CountOnThreads(std::vector<PartCount>& counts, std::size_t first, ThreadGroup& threads,
                    const CountInto& countInto) {
  ChunkMeter* const meter = CurrentChunkMeter();
  const std::string& encoding = CurrentListEncoding();
  for (std::size_t i = first; i < counts.size(); ++i) {
    const bool running = threads.Start([&counts, countInto, i, meter, encoding] {
      const ChunkMeterScope metered(meter);
      const ListEncodingScope encoded(encoding);
      PartCount& count = counts[i];
      try {
        countInto(count, i);
      } catch (...) {
        count.failed = true;
        count.table.clear();
      }
    });
    if (!running) {
      for (std::size_t rest = i; rest < counts.size(); ++rest) {
        counts[rest].failed = true;
      }
      return;
    }
  }
}

// Whether a count made apart must be counted again into `table` rather than merged: its count
// failed, or the merge could pass kMaxCount.
template <typename PartCount>
bool CountAgain(const WordTable& table, const PartCount& count) {
  return count.failed || table.LargestCount() > kMaxCount - count.table.LargestCount();
}

}  // namespace

unsigned CountingThreads() {
  cpu_set_t allowed;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&allowed)));
  }
  return std::max(1U, std::thread::hardware_concurrency());
}

namespace {

// Every group or piece but the first has a table of its own until it is merged: a few keep the
// memory of a text of very many word types within a few times that of one table.
constexpr std::uint64_t kMostTables = 4;

// Below this a group of files is not worth a thread and a merge.
std::atomic<std::uint64_t> smallestGroup{std::uint64_t{8} << 20};

}  // namespace

std::vector<FileList> GroupsForThreads(const FileList& files, unsigned threads) {
  if (threads < 2 || files.size() < 2) {
    return {};
  }
  std::vector<FileFacts> facts;
  for (const std::string& file : files) {
    facts.push_back(FactsOf(file));
  }
  return GroupsForThreads(files, SizesOf(facts), threads);
}

std::vector<FileList> GroupsForThreads(const FileList& files, std::span<const std::uint64_t> sizes,
                                       unsigned threads) {
  if (threads < 2 || files.size() < 2) {
    return {};
  }
  std::uint64_t total = 0;
  for (const std::uint64_t size : sizes) {
    total += size;
  }
  const std::uint64_t count = std::min<std::uint64_t>(
      {threads, kMostTables, files.size(), total / smallestGroup.load(std::memory_order_relaxed)});
  if (count < 2) {
    return {};
  }
  // A new group starts at the file whose middle lies past the next k / count of the bytes.
  std::vector<FileList> groups(1);
  std::uint64_t bytes = 0;
  std::uint64_t groupBytes = 0;
  std::uint64_t largestGroup = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!groups.back().empty() && groups.size() < count &&
        count * (2 * bytes + sizes[i]) > 2 * total * groups.size()) {
      groups.emplace_back();
      groupBytes = 0;
    }
    groups.back().push_back(files[i]);
    bytes += sizes[i];
    groupBytes += sizes[i];
    largestGroup = std::max(largestGroup, groupBytes);
  }
  // A group that holds most of the bytes (one very large file) would keep the other threads
  // idle: one file at a time, a large one cut into pieces, does better.
  if (groups.size() < 2 || 4 * largestGroup > 3 * total) {
    return {};
  }
  return groups;
}

void CountGroupsInParallel(WordTable& table, std::span<const FileList> groups,
                           const CountFiles& countFiles, ReadObserver& observer) {
  std::atomic<bool> stop{false};
  std::vector<GroupCount> counts;
  counts.reserve(groups.size());
  for (std::size_t i = 0; i < groups.size(); ++i) {
    counts.emplace_back(stop);
  }
  ThreadGroup threads;
  CountOnThreads(counts, 1, threads, [&](GroupCount& count, std::size_t i) {
    countFiles(count.table, groups[i], count.heard);
  });
  try {
    countFiles(table, groups.front(), observer);
  } catch (...) {
    stop = true;
    throw;
  }
  threads.JoinAll();
  for (std::size_t index = 1; index < groups.size(); ++index) {
    const FileList& group = groups[index];
    GroupCount& count = counts[index];
    if (CountAgain(table, count)) {
      countFiles(table, group, observer);
      continue;
    }
    // The observer hears what it would have heard, in order; where it stops the count at a file,
    // the files of the group before that one still count.
    std::size_t started = 0;
    try {
      for (const RecordingObserver::Event& event : count.heard.events) {
        switch (event.kind) {
          case RecordingObserver::Event::Kind::kBeforeFile:
            observer.BeforeFile(event.file);
            ++started;
            break;
          case RecordingObserver::Event::Kind::kLinesPassedOver:
            observer.LinesPassedOver(event.file, event.count, event.firstLines);
            break;
          case RecordingObserver::Event::Kind::kFileWarning:
            observer.FileWarning(event.file, event.text);
            break;
        }
      }
    } catch (...) {
      CountingAgainObserver again(observer);
      countFiles(table,
                 FileList(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(started)),
                 again);
      throw;
    }
    AddTable(table, count.table);
    count.table.clear();
  }
}

namespace {

// Below this a piece is not worth a thread and a merge.
std::atomic<std::uint64_t> smallestPiece{std::uint64_t{16} << 20};

}  // namespace

namespace detail {
void SetSmallestPiece(std::uint64_t size) {
  smallestPiece.store(size, std::memory_order_relaxed);
}
void SetSmallestGroup(std::uint64_t size) {
  smallestGroup.store(size, std::memory_order_relaxed);
}
}  // namespace detail

namespace {

std::atomic<std::size_t> textsCountedInShares{0};

}  // namespace

std::vector<std::uint64_t> CutsAfterLineEnds(const std::string& file, std::uint64_t skip,
                                             std::string_view lineEnd, unsigned threads) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  // Only a file's own bytes can be cut at offsets of the file, not what its compression holds.
  if (error || size <= skip || !IsPlainFile(file)) {
    return {};
  }
  const std::uint64_t text = size - skip;
  const std::uint64_t pieces = std::min<std::uint64_t>(
      {threads, kMostTables, text / smallestPiece.load(std::memory_order_relaxed)});
  std::vector<std::uint64_t> cuts;
  for (std::uint64_t k = 1; k < pieces; ++k) {
    const std::uint64_t from = skip + (text * k / pieces) / lineEnd.size() * lineEnd.size();
    const std::optional<std::uint64_t> at = FindUnit(file, from, lineEnd);
    if (!at) {
      break;
    }
    const std::uint64_t cut = *at + lineEnd.size();
    if (cut >= size) {
      break;
    }
    if (cuts.empty() || cut > cuts.back()) {
      cuts.push_back(cut);
    }
  }
  return cuts;
}

namespace {

struct PieceCount {
  WordTable table;
  bool failed = false;
  std::optional<std::uint64_t> endedAtZero;
};

}  // namespace

std::optional<std::uint64_t> CountPiecesInParallel(WordTable& table, ShortWordCounter& shortWords,
                                                   const std::string& file, std::uint64_t skip,
                                                   std::span<const std::uint64_t> cuts,
                                                   const CountPiece& countPiece) {
  constexpr std::uint64_t kToTheEnd = std::numeric_limits<std::uint64_t>::max();
  const auto endOf = [&cuts](std::size_t i) {
    return i + 1 < cuts.size() ? cuts[i + 1] : kToTheEnd;
  };
  std::vector<PieceCount> counts(cuts.size());
  ThreadGroup threads;
  CountOnThreads(counts, 0, threads, [&](PieceCount& count, std::size_t i) {
    ShortWordCounter pieceWords(count.table);
    FileChunks chunks(file, cuts[i], endOf(i));
    count.endedAtZero = countPiece(count.table, pieceWords, chunks);
  });
  std::optional<std::uint64_t> ended;
  {
    FileChunks chunks(file, skip, cuts.front());
    ended = countPiece(table, shortWords, chunks);
  }
  threads.JoinAll();
  for (std::size_t i = 0; i < cuts.size() && !ended; ++i) {
    PieceCount& count = counts[i];
    if (CountAgain(table, count)) {
      FileChunks chunks(file, cuts[i], endOf(i));
      ended = countPiece(table, shortWords, chunks);
    } else {
      AddTable(table, count.table);
      shortWords.TableChangedElsewhere();
      ended = count.endedAtZero;
    }
    count.table.clear();
  }
  return ended;
}

}  // namespace termsift

namespace termsift {

bool CountInShares(const WordTable& sample) {
  Count words = 0;
  for (const WordTable::Entry& entry : sample) {
    words += entry.cell.H;
  }
  // Over a quarter of the words bring a new word type.
  return sample.size() * 4 > words;
}

namespace {

// Batches of words handed to each share's thread, and how many may wait at once: enough to
// keep the reader and the counters from waiting on each other, few enough to stay in the cache.
std::atomic<std::size_t> relayBatchWords{std::size_t{1} << 13};
constexpr std::size_t kRelayCapacity = 8;

// Which share each 64th of the hashes of the word types goes to. The thread that reads the text
// and hands the words on counts the first share: as reading a word costs about a sixth of what
// counting it does, that share is smaller by what keeps the threads about equally busy.
std::array<std::uint8_t, WordShare::kBuckets> BucketShares(unsigned shares) {
  const std::size_t even = WordShare::kBuckets / shares;
  const std::size_t lighter = WordShare::kBuckets * (shares - 1) / (6 * shares);
  const std::size_t first = even - lighter;
  std::array<std::uint8_t, WordShare::kBuckets> buckets{};
  for (std::size_t bucket = first; bucket < buckets.size(); ++bucket) {
    buckets[bucket] = static_cast<std::uint8_t>(1 + (bucket - first) % (shares - 1));
  }
  return buckets;
}

struct ShareCount {
  WordTable table;
  std::vector<std::uint32_t> firstSeen;
  std::optional<std::uint64_t> endedAtZero;
  bool failed = false;
};

// For each word type of the joined table in order, the share it comes from: the shares' word
// types merged by the word at which each first occurs.
std::vector<std::uint8_t> JoinOrder(std::span<const ShareCount> counts) {
  std::size_t total = 0;
  for (const ShareCount& count : counts) {
    total += count.firstSeen.size();
  }
  std::vector<std::uint8_t> from;
  from.reserve(total);
  std::vector<std::size_t> next(counts.size(), 0);
  for (std::size_t i = 0; i < total; ++i) {
    std::size_t earliest = counts.size();
    for (std::size_t share = 0; share < counts.size(); ++share) {
      const std::vector<std::uint32_t>& seen = counts[share].firstSeen;
      if (next[share] < seen.size() &&
          (earliest == counts.size() ||
           seen[next[share]] < counts[earliest].firstSeen[next[earliest]])) {
        earliest = share;
      }
    }
    from.push_back(static_cast<std::uint8_t>(earliest));
    ++next[earliest];
  }
  return from;
}

}  // namespace

SharesCounted CountSharesInParallel(WordTable& table, const std::string& file, std::uint64_t skip,
                                    unsigned threads, const CountShare& countShare) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  const auto shares = static_cast<unsigned>(std::min<std::uint64_t>(threads, kMostTables));
  // Each word is numbered in 32 bits, and a text has fewer words than bytes.
  if (error || size - skip > std::numeric_limits<std::uint32_t>::max() || shares < 2 ||
      !table.empty()) {
    return {};
  }
  std::vector<ShareCount> counts(shares);
  std::vector<std::unique_ptr<WordRelay>> relays;
  std::vector<WordRelay*> relayTo(shares, nullptr);
  for (std::size_t share = 1; share < shares; ++share) {
    relays.push_back(std::make_unique<WordRelay>(kRelayCapacity));
    relayTo[share] = relays.back().get();
  }
  const std::array<std::uint8_t, WordShare::kBuckets> buckets = BucketShares(shares);
  const auto shareOf = [&](std::size_t share) {
    return WordShare{static_cast<unsigned>(share), buckets, &counts[share].firstSeen, relayTo,
                     relayBatchWords.load(std::memory_order_relaxed)};
  };
  const auto giveUp = [&relays] {
    for (const std::unique_ptr<WordRelay>& relay : relays) {
      relay->GiveUp();
    }
  };
  {
    ThreadGroup shareThreads;
    // Every share but the first is counted on a thread of its own from the words handed to it.
    for (std::size_t share = 1; share < shares; ++share) {
      const bool running = shareThreads.Start([&, share] {
        ShareCount& count = counts[share];
        try {
          ShortWordCounter shortWords(count.table);
          ShareSink sink(count.table, shortWords, file, false, shareOf(share));
          WordBatch batch;
          while (relayTo[share]->Take(batch)) {
            sink.Take(batch);
          }
          sink.Finish();
        } catch (...) {
          count.failed = true;
          relayTo[share]->GiveUp();
        }
      });
      if (!running) {
        giveUp();
        return {};
      }
    }
    ShareCount& count = counts.front();
    try {
      ShortWordCounter shortWords(count.table);
      FileChunks chunks(file, skip, std::numeric_limits<std::uint64_t>::max());
      count.endedAtZero = countShare(count.table, shortWords, chunks, shareOf(0));
      for (const std::unique_ptr<WordRelay>& relay : relays) {
        relay->Close();
      }
    } catch (...) {
      count.failed = true;
      giveUp();
    }
  }
  for (const ShareCount& count : counts) {
    if (count.failed) {
      return {};
    }
  }
  const std::vector<std::uint8_t> from = JoinOrder(counts);
  std::vector<WordTable> parts;
  parts.reserve(shares);
  for (ShareCount& count : counts) {
    std::vector<std::uint32_t>().swap(count.firstSeen);
    parts.push_back(std::move(count.table));
  }
  table = WordTable::Interleave(parts, from);
  textsCountedInShares.fetch_add(1, std::memory_order_relaxed);
  return {true, counts.front().endedAtZero};
}

void detail::SetRelayBatchWords(std::size_t words) {
  relayBatchWords.store(words, std::memory_order_relaxed);
}

std::size_t detail::TextsCountedInShares() {
  return textsCountedInShares.load(std::memory_order_relaxed);
}

}  // namespace termsift
