#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/corpus/input/passedover.h"
#include "core/run/runhost.h"
#include "core/run/runmessages.h"

namespace termsift::python {

// Hosts counting and keyword runs for Python, while the interpreter lock is released: it only
// keeps what it is told, for the caller to raise or warn about once it holds the lock again.
class PythonHost : public RunHost {
 public:
  // Batch rows of one file, as BatchFileDone tells them.
  using BatchRows =
      std::function<void(const std::string& name, const ResultList* results, std::string_view)>;

  explicit PythonHost(BatchRows batchRows = {}) : batchRows_(std::move(batchRows)) {}

  void ShowMessage(std::string_view text) override {
    if (EndsRunEarly(text)) {
      endMessage_ = text;
    } else if (text != kDoneMessage) {
      warnings_.emplace_back(text);
    }
  }
  void ShowResults() override {}
  // No batch file: the rows come through BatchFileDone.
  std::filesystem::path BatchOutputDirectory() const override { return {}; }
  std::filesystem::path BatchOutputPath() const override { return {}; }
  bool WantsBatchRows() const override { return static_cast<bool>(batchRows_); }
  void BatchFileDone(const std::string& name, const ResultList* results,
                     std::string_view whyNone) override {
    batchRows_(name, results, whyNone);
  }
  void EntryPassedOver(const std::string& entry, PassOverReason reason) override {
    warnings_.push_back(EntryPassedOverText(entry, reason));
  }
  void LinesPassedOver(const std::string& file, std::size_t count,
                       std::span<const std::size_t> firstLines) override {
    warnings_.push_back(LinesPassedOverText(file, count, firstLines));
  }

  // What was passed over, and messages told along the way, in order.
  std::vector<std::string>& Warnings() { return warnings_; }
  // The message that ended a run early (no input, no data, ...); empty when none did.
  const std::string& EndMessage() const { return endMessage_; }

 private:
  BatchRows batchRows_;
  std::vector<std::string> warnings_;
  std::string endMessage_;
};

}  // namespace termsift::python
