#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "core/run/runhost.h"

namespace termsift::cli {

// What a command tells on standard error besides its errors.
enum class Chatter {
  kQuiet,         // errors only
  kMessages,      // every message, no progress
  kWithProgress,  // every message, and one progress line redrawn in place
};

// --quiet wins over --progress, which draws the progress line also when standard error is not a
// terminal; without either it is drawn only on a terminal, so that logs and pipes stay clean.
Chatter ChatterFor(bool quiet, bool progress, bool messagesToTerminal);

// Hosts a keyword run on the command line: messages go to `messages` (standard error), progress
// too when asked, and the batch output goes to a file the user may name. Its members may be
// called from several threads of a run; what they write never interleaves.
class TerminalHost : public RunHost {
 public:
  TerminalHost(std::ostream& messages, Chatter chatter, std::filesystem::path batchOutput);
  ~TerminalHost() override;

  // Messages that end the run early are errors and always shown; the others not when quiet.
  void ShowMessage(std::string_view text) override;
  // The command line writes the result file once the run has returned.
  void ShowResults() override {}
  std::filesystem::path BatchOutputDirectory() const override;
  std::filesystem::path BatchOutputPath() const override { return batchOutput_; }
  void Progress(const ProgressReport& progress) override;
  // Warns, unless quiet, and goes on.
  bool ConfirmLowLevel(std::string_view level) override;
  // One line on `messages` for every entry and every frequency list with lines passed over, and
  // for every file counted only in part.
  void EntryPassedOver(const std::string& entry, PassOverReason reason) override;
  void LinesPassedOver(const std::string& file, std::size_t count,
                       std::span<const std::size_t> firstLines) override;
  void FileWarning(const std::string& file, const std::string& text) override;
  std::filesystem::path BatchSummaryPath() const override { return batchSummary_; }
  void SetBatchSummaryPath(std::filesystem::path path) { batchSummary_ = std::move(path); }

  // With a handler, a batch run hands it the rows of every scored file (the CSV or XLSX output).
  void SetBatchResults(std::function<void(std::string_view, ResultList&)> handler) {
    batchResults_ = std::move(handler);
  }
  bool WantsBatchResults() const override { return static_cast<bool>(batchResults_); }
  void BatchResults(std::string_view file, ResultList& results) override {
    batchResults_(file, results);
  }

  // A message that means the run had nothing to deliver (no input, no data, too large a text).
  bool RunEndedEarly() const { return endedEarly_; }

 private:
  void ClearProgress();
  bool Quiet() const { return chatter_ == Chatter::kQuiet; }

  std::mutex mutex_;  // the stream
  std::ostream& messages_;
  Chatter chatter_;
  bool progressShown_ = false;
  std::filesystem::path batchOutput_;
  std::filesystem::path batchSummary_;
  bool endedEarly_ = false;
  std::function<void(std::string_view, ResultList&)> batchResults_;
};

}  // namespace termsift::cli
