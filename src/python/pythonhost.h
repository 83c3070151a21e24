#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/common/utf.h"
#include "core/results/exportrows.h"
#include "core/run/confidencelevel.h"
#include "core/run/passedover.h"
#include "core/run/runchecks.h"
#include "core/run/runhost.h"
#include "core/run/runmessages.h"

namespace termsift::python {

// Hosts counting and keyword runs for Python, while the interpreter lock is released: it only
// keeps what it is told, for the caller to raise or warn about once it holds the lock again.
class PythonHost : public RunHost {
 public:
  void ShowMessage(std::string_view text) override {
    if (EndsRunEarly(text)) {
      endMessage_ = text;
    } else if (text != kDoneMessage) {
      messages_.emplace_back(text);
    }
  }
  void ShowResults() override {}
  // A level below 50 is warned of, as the command line does, and kept.
  bool ConfirmLowLevel(std::string_view level) override {
    messages_.push_back(LowLevelWarning(level));
    return true;
  }
  std::filesystem::path BatchOutputDirectory() const override { return {}; }
  // A batch run writes no file: it hands every scored file's rows, as the batch CSV has them,
  // to the sink given by TakeBatchRows.
  std::filesystem::path BatchOutputPath() const override { return {}; }
  void TakeBatchRows(const TableView& view, ExportSink& sink) {
    batchView_ = &view;
    batchSink_ = &sink;
  }
  bool WantsBatchResults() const override { return batchSink_ != nullptr; }
  void BatchResults(std::string_view file, ResultList& results) override {
    ExportResultRows(results, u'.', *batchView_, FromUtf8(file), *batchSink_);
  }
  void EntryPassedOver(const std::string& entry, PassOverReason reason) override {
    passedOver_.push_back(EntryPassedOverText(entry, reason));
  }
  void LinesPassedOver(const std::string& file, std::size_t count,
                       std::span<const std::size_t> firstLines) override {
    passedOver_.push_back(LinesPassedOverText(file, count, firstLines));
  }
  void FileWarning(const std::string& file, const std::string& text) override {
    passedOver_.push_back(FileWarningText(file, text));
  }

  // What reading passed over or read only in part, in order.
  const std::vector<std::string>& PassedOver() const { return passedOver_; }
  // What the run told along the way (a confidence level it replaced), in order.
  const std::vector<std::string>& Messages() const { return messages_; }
  // The message that ended a run early (no input, no data, ...); empty when none did.
  const std::string& EndMessage() const { return endMessage_; }

 private:
  std::vector<std::string> passedOver_;
  std::vector<std::string> messages_;
  std::string endMessage_;
  const TableView* batchView_ = nullptr;
  ExportSink* batchSink_ = nullptr;
};

}  // namespace termsift::python
