#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/run/runhost.h"

namespace termsift::testing {

// A host that answers every message at once and remembers what the run asked of it.
class RecordingHost : public RunHost {
 public:
  RecordingHost() = default;
  explicit RecordingHost(std::filesystem::path batchDirectory)
      : directory(std::move(batchDirectory)) {}

  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  void ShowResults() override { ++resultsShown; }
  std::filesystem::path BatchOutputDirectory() const override { return directory; }

  std::vector<std::string> messages;
  int resultsShown = 0;
  std::filesystem::path directory;
};

}  // namespace termsift::testing
