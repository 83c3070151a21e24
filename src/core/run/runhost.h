#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/corpus/input/readobserver.h"
#include "core/results/resultlist.h"

namespace termsift {

inline constexpr const char* kBatchOutputFileName = "BatchKeywordsOutput.txt";

// Thrown out of a run that stopped because its host asked it to (CancelRequested()). What the
// run finished before stays: an interactive run leaves the results as they were, a batch run
// leaves the batch file with every finished block.
class RunCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "The run was cancelled."; }
};

// How far a run got.
struct ProgressReport {
  std::string_view step;       // what the run is doing, as kCountingReference and the like say
  std::string_view file;       // the file being read; empty when none
  std::size_t fileNumber = 0;  // its number in its list (a batch: the line), from 1; 0 when none
  std::size_t fileCount = 0;   // how many files the list holds
  std::uint64_t done = 0;      // bytes read; in the statistics, frequency groups computed
  std::uint64_t total = 0;     // bytes of the step's files; in the statistics, its groups
  bool inBytes = true;         // done and total count bytes
  double perSecond = 0;        // the rate so far, in done's unit; 0 until it is known
  std::optional<double> secondsLeft;  // estimated, once the step has run about two seconds
};

// What a keyword run needs from the program that hosts it (the window or the command line).
// As a ReadObserver it hears of every file before it is read and of what tidying and the
// frequency-list reader passed over.
class RunHost : public ReadObserver {
 public:
  // A simple message with one OK button; returns when the user has closed it.
  virtual void ShowMessage(std::string_view text) = 0;
  // An interactive run has refilled the result list: present it.
  virtual void ShowResults() = 0;
  // The directory that receives the batch output file.
  virtual std::filesystem::path BatchOutputDirectory() const = 0;
  // Where a batch run writes its output; hosts that let the user name the file override it.
  // Empty: no batch output file (a host that takes the rows through BatchResults instead).
  virtual std::filesystem::path BatchOutputPath() const {
    return BatchOutputDirectory() / kBatchOutputFileName;
  }
  // Where a batch run writes the summary of its keywords; none when empty.
  virtual std::filesystem::path BatchSummaryPath() const { return {}; }
  // Whether a batch run hands the host every row of every scored file (BatchResults).
  virtual bool WantsBatchResults() const { return false; }
  // A batch run scored `file` (its name as the batch output file writes it): `results` holds
  // every reported word type with its record and the totals, in emission order.
  virtual void BatchResults(std::string_view /*file*/, ResultList& /*results*/) {}
  // How far the run got, for hosts that can show it: at the start and end of every step and at
  // most about ten times a second between. Called from any thread of the run, one at a time.
  virtual void Progress(const ProgressReport& /*progress*/) {}
  // Asked by the run before every file and step, after every chunk read and in the statistics,
  // possibly from a worker thread; once it returns true the run throws RunCancelled there.
  virtual bool CancelRequested() { return false; }
  // The confidence level read is below 50 (`level` as the user typed it): true to go on with
  // it. Hosts that cannot ask warn and go on.
  virtual bool ConfirmLowLevel(std::string_view /*level*/) { return true; }
};

}  // namespace termsift
