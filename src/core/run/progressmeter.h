#pragma once

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "core/common/error.h"
#include "core/corpus/input/chunkmeter.h"
#include "core/corpus/input/filelist.h"
#include "core/run/runhost.h"
#include "core/run/runmessages.h"

namespace termsift {

// Follows a run step by step and tells its host how far it got (RunHost::Progress), at most
// once in kProgressInterval besides the start and end of each step, and stops the run between
// two chunks or groups once the host asks (RunHost::CancelRequested). Set it as the chunk meter
// of the thread that counts; every thread that counts with it may report.
//   ProgressMeter meter(host);
//   const ChunkMeterScope metered(&meter);
//   meter.StartCounting(kCountingReference, tidiedFiles);
//   zmer(...);  // the observer calls meter.StartFile before each file
//   meter.FinishStep();
class ProgressMeter final : public ChunkMeter {
 public:
  explicit ProgressMeter(RunHost& host) : host_(host) {}

  // A counting step over `files`, whose sizes are taken now. Every text file is read twice,
  // once to learn its encoding and once to count it, so a byte counts half on each reading.
  void StartCounting(std::string step, const FileList& files);
  // The same with the sizes of the files, in order, taken beforehand.
  void StartCounting(std::string step, const FileList& files, std::span<const std::uint64_t> sizes);
  // File `number` (from 1) of the step's list, `name`, is about to be read: what the files
  // before it hold is done, however often they were read.
  void StartFile(std::size_t number, const std::string& name);
  // The next file of the step's list, as reading announces it.
  void NextFile(const std::string& name) { StartFile(fileNumber_ + 1, name); }
  // Throws RunCancelled once the host asks to stop.
  void ChunkRead(std::size_t bytes) override;

  // A statistics step of `groups` frequency groups.
  void StartStatistics(std::uint64_t groups);
  // One group more is done; throws RunCancelled once the host asks to stop.
  void GroupDone();

  // The step is complete: its host hears so.
  void FinishStep();

  // What to say when memory ran out: "Cannot allocate memory. <step>, file \"<file>\"." with the
  // step under way and `file`, or the file being read when `file` is empty.
  std::string OutOfMemoryMessage(const std::string& file);

 private:
  using Clock = std::chrono::steady_clock;

  void Start(std::string step, std::uint64_t total, std::size_t fileCount, bool inBytes);
  // Tells the host unless it was told less than an interval ago (or always, when `always`).
  void Report(bool always);
  void StopIfCancelled();

  RunHost& host_;
  std::mutex mutex_;  // the step's texts and the reports
  std::string step_;
  std::string file_;
  std::size_t fileNumber_ = 0;
  std::size_t fileCount_ = 0;
  std::vector<std::uint64_t> before_;  // the step's work up to each file
  std::uint64_t total_ = 0;            // in the step's unit
  std::uint64_t work_ = 0;             // the step's work in all: twice its bytes, or its groups
  bool inBytes_ = true;
  Clock::time_point started_;
  std::atomic<std::uint64_t> done_{0};  // work done
  std::atomic<Clock::rep> lastReport_{0};
};

// The least time between two reports within a step.
inline constexpr std::chrono::milliseconds kProgressInterval{100};

namespace detail {
// Whether reports within a step wait for the interval (they do unless changed); tests see every
// one.
void ReportEveryChunk(bool every);
}  // namespace detail

// Hands reading's reports on to the host, stopping before a file once the host asks, and tells
// the meter of each file as it comes (unless `files` is false: the caller names the file).
class MeteredReadObserver : public ReadObserver {
 public:
  MeteredReadObserver(RunHost& host, ProgressMeter& meter) : host_(host), meter_(meter) {}
  void BeforeFile(const std::string& name) override;
  void BeforeFileAgain(const std::string& name) override;
  void EntryPassedOver(const std::string& entry, PassOverReason reason) override;
  void LinesPassedOver(const std::string& file, std::size_t count,
                       std::span<const std::size_t> firstLines) override;
  void FileWarning(const std::string& file, const std::string& text) override;
  void SetFilesAnnounced(bool announced) { announced_ = announced; }

 private:
  RunHost& host_;
  ProgressMeter& meter_;
  bool announced_ = true;
};

// Throws RunCancelled once the host asks to stop.
void StopIfCancelled(RunHost& host);

// Runs `body`; memory that runs out in it (std::bad_alloc, or a file that could not be held)
// throws FileError(ENOMEM) with meter.OutOfMemoryMessage, naming the step and the file.
template <typename Body>
decltype(auto) ReportingOutOfMemory(ProgressMeter& meter, Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    throw FileError(meter.OutOfMemoryMessage(""), "", ENOMEM);
  } catch (const FileError& error) {
    if (error.errorNumber() != ENOMEM) throw;
    throw FileError(meter.OutOfMemoryMessage(error.file()), error.file(), ENOMEM);
  }
}

}  // namespace termsift
