#pragma once

#include <exception>
#include <filesystem>
#include <string_view>

#include "core/corpus/input/readobserver.h"

namespace termsift {

inline constexpr const char* kBatchOutputFileName = "BatchKeywordsOutput.txt";

// Thrown out of a run that stopped because its host asked it to (CancelRequested()). What the
// run finished before stays: an interactive run leaves the results as they were, a batch run
// leaves the batch file with every finished block.
class RunCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "The run was cancelled."; }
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
  virtual std::filesystem::path BatchOutputPath() const {
    return BatchOutputDirectory() / kBatchOutputFileName;
  }
  // Where a batch run writes the summary of its keywords; none when empty.
  virtual std::filesystem::path BatchSummaryPath() const { return {}; }
  // Progress of a long run, for hosts that can show it; `done` of `total` steps.
  virtual void Progress(std::string_view /*what*/, std::size_t /*done*/, std::size_t /*total*/) {}
  // Asked by the run before every file and every step, possibly from a worker thread; once it
  // returns true the run throws RunCancelled there.
  virtual bool CancelRequested() { return false; }
};

}  // namespace termsift
