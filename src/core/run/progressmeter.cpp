/*
 * Turns bytes read and groups computed into progress reports for the host, and ends a run by
 * exception when the host asks. A step begins with StartCounting or StartStatistics, moves on
 * through StartFile, ChunkRead or GroupDone, and closes with FinishStep. Counting threads add to
 * an atomic counter, while a mutex guards the step's texts and lets one report out at a time.
 * MeteredReadObserver stands between the reader and the host and moves the meter on file by file.
 */
#include "core/run/progressmeter.h"

#include <algorithm>
#include <utility>

#include "core/common/visiblename.h"

namespace termsift {

namespace {

// While true, Report skips the interval test, though a report within a step still gives way when
// another thread holds the lock.
std::atomic<bool> everyChunk{false};

// Before this a step's rate says too little to tell the time left.
constexpr std::chrono::seconds kEstimateAfter{2};

}  // namespace

namespace detail {
void ReportEveryChunk(bool every) {
  everyChunk.store(every, std::memory_order_relaxed);
}
}  // namespace detail

void StopIfCancelled(RunHost& host) {
  if (host.CancelRequested()) {
    throw RunCancelled();
  }
}

std::string ProgressMeter::OutOfMemoryMessage(const std::string& file) {
  const std::lock_guard lock(mutex_);
  const std::string& named = file.empty() ? file_ : file;
  return "Cannot allocate memory. " + (step_.empty() ? std::string("Preparing the run") : step_) +
         (named.empty() ? std::string() : ", file \"" + VisibleName(named) + "\"") + ".";
}

void ProgressMeter::Start(std::string step, std::uint64_t total, std::size_t fileCount,
                          bool inBytes) {
  {
    const std::lock_guard lock(mutex_);
    step_ = std::move(step);
    file_.clear();
    fileNumber_ = 0;
    fileCount_ = fileCount;
    total_ = total;
    work_ = inBytes ? 2 * total : total;
    inBytes_ = inBytes;
    started_ = Clock::now();
    done_.store(0, std::memory_order_relaxed);
  }
  // Called after the block has released the mutex, since Report locks it too and one thread cannot
  // lock a std::mutex twice.
  Report(true);
}

void ProgressMeter::StartCounting(std::string step, const FileList& files) {
  std::vector<std::uint64_t> sizes;
  for (const std::string& file : files) {
    sizes.push_back(FactsOf(file).size);
  }
  StartCounting(std::move(step), files, sizes);
}

void ProgressMeter::StartCounting(std::string step, const FileList& files,
                                  std::span<const std::uint64_t> sizes) {
  // Holds one entry more than there are sizes, in units of work: sizes 100 and 300 give 0, 200,
  // 800, so the step's total is 400 bytes and its work 800.
  before_.assign(1, 0);
  for (const std::uint64_t size : sizes) {
    before_.push_back(before_.back() + 2 * size);
  }
  Start(std::move(step), before_.back() / 2, files.size(), true);
}

void ProgressMeter::StartFile(std::size_t number, const std::string& name) {
  {
    const std::lock_guard lock(mutex_);
    fileNumber_ = number;
    file_ = name;
    // A file read once only (a text in UTF-16, or one whose encoding ruled it out) leaves half
    // of its share undone until here.
    const std::uint64_t before = before_[std::min(number - 1, before_.size() - 1)];
    std::uint64_t done = done_.load(std::memory_order_relaxed);
    // Raises the counter but never lowers it: a failed exchange reloads done, and the loop ends
    // once other threads have carried it that far.
    while (done < before && !done_.compare_exchange_weak(done, before)) {
    }
  }
  Report(false);
}

void ProgressMeter::ChunkRead(std::size_t bytes) {
  done_.fetch_add(bytes, std::memory_order_relaxed);
  StopIfCancelled();
  Report(false);
}

void ProgressMeter::StartStatistics(std::uint64_t groups) {
  Start(std::string(kComputingKeywords), groups, 0, false);
}

void ProgressMeter::GroupDone() {
  done_.fetch_add(1, std::memory_order_relaxed);
  StopIfCancelled();
  Report(false);
}

void ProgressMeter::FinishStep() {
  // A last file read only once leaves the counter short of the work, so it is set to the full
  // amount and the closing report shows done equal to total.
  done_.store(work_, std::memory_order_relaxed);
  Report(true);
}

void ProgressMeter::StopIfCancelled() {
  // The qualified name reaches the free function, which this member would otherwise hide.
  termsift::StopIfCancelled(host_);
}

void ProgressMeter::Report(bool always) {
  const Clock::time_point now = Clock::now();
  const Clock::rep last = lastReport_.load(std::memory_order_relaxed);
  const bool due = always || everyChunk.load(std::memory_order_relaxed) ||
                   now.time_since_epoch().count() - last >=
                       std::chrono::duration_cast<Clock::duration>(kProgressInterval).count();
  if (!due) {
    return;
  }
  // A thread that finds another reporting leaves the report to it.
  std::unique_lock lock(mutex_, std::defer_lock);
  // The reports that open and close a step wait for the lock, as dropping one would leave the host
  // with an outdated state; those between may be skipped.
  if (always) {
    lock.lock();
  } else if (!lock.try_lock()) {
    return;
  }
  lastReport_.store(now.time_since_epoch().count(), std::memory_order_relaxed);
  // Reading again what a failed part read can pass the step's work; it never goes back.
  const std::uint64_t work = std::min(done_.load(std::memory_order_relaxed), work_);
  ProgressReport progress;
  progress.step = step_;
  progress.file = file_;
  progress.fileNumber = fileNumber_;
  progress.fileCount = fileCount_;
  progress.done = inBytes_ ? work / 2 : work;
  progress.total = total_;
  progress.inBytes = inBytes_;
  const double seconds = std::chrono::duration<double>(now - started_).count();
  if (seconds > 0 && progress.done > 0) {
    progress.perSecond = static_cast<double>(progress.done) / seconds;
    // With 100 MB of 400 MB done after 4 s, the rate is 25 MB/s and 12 s are left.
    if (now - started_ >= kEstimateAfter) {
      progress.secondsLeft =
          static_cast<double>(progress.total - progress.done) / progress.perSecond;
    }
  }
  // Runs with the mutex held, because the report's texts may be views of step_ and file_, which
  // another call could change meanwhile. A host that called a locking method of this meter from
  // here would block itself.
  host_.Progress(progress);
}

void MeteredReadObserver::BeforeFile(const std::string& name) {
  StopIfCancelled(host_);
  if (announced_) {
    meter_.NextFile(name);
  }
  host_.BeforeFile(name);
}

// Moving the meter on here would take a second reading of the same file for the next file of the
// list.
void MeteredReadObserver::BeforeFileAgain(const std::string& /*name*/) {
  StopIfCancelled(host_);
}

void MeteredReadObserver::EntryPassedOver(const std::string& entry, PassOverReason reason) {
  host_.EntryPassedOver(entry, reason);
}

void MeteredReadObserver::LinesPassedOver(const std::string& file, std::size_t count,
                                          std::span<const std::size_t> firstLines) {
  host_.LinesPassedOver(file, count, firstLines);
}

void MeteredReadObserver::FileWarning(const std::string& file, const std::string& text) {
  host_.FileWarning(file, text);
}

}  // namespace termsift
