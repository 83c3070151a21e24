#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "core/run/runhost.h"

namespace termsift::cli {

// Hosts a keyword run on the command line: messages go to `messages` (standard error), progress
// too when `showProgress`, and the batch output goes to a file the user may name.
class TerminalHost : public RunHost {
 public:
  TerminalHost(std::ostream& messages, bool showProgress, std::filesystem::path batchOutput);
  ~TerminalHost() override;

  void ShowMessage(std::string_view text) override;
  // The command line writes the result file once the run has returned.
  void ShowResults() override {}
  std::filesystem::path BatchOutputDirectory() const override;
  std::filesystem::path BatchOutputPath() const override { return batchOutput_; }
  void Progress(std::string_view what, std::size_t done, std::size_t total) override;
  // One line on `messages` for every entry and every frequency list with lines passed over, and
  // for every file counted only in part.
  void EntryPassedOver(const std::string& entry, PassOverReason reason) override;
  void LinesPassedOver(const std::string& file, std::size_t count,
                       std::span<const std::size_t> firstLines) override;
  void FileWarning(const std::string& file, const std::string& text) override;
  std::filesystem::path BatchSummaryPath() const override { return batchSummary_; }
  void SetBatchSummaryPath(std::filesystem::path path) { batchSummary_ = std::move(path); }

  // A message that means the run had nothing to deliver (no input, no data, too large a text).
  bool RunEndedEarly() const { return endedEarly_; }

 private:
  void ClearProgress();

  std::ostream& messages_;
  bool showProgress_;
  bool progressShown_ = false;
  std::filesystem::path batchOutput_;
  std::filesystem::path batchSummary_;
  bool endedEarly_ = false;
};

}  // namespace termsift::cli
