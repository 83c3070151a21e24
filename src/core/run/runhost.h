#pragma once

#include <filesystem>
#include <string_view>

namespace termsift {

inline constexpr const char* kBatchOutputFileName = "BatchKeywordsOutput.txt";

// What a keyword run needs from the program that hosts it (the window or the command line).
class RunHost {
 public:
  virtual ~RunHost() = default;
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
  // Progress of a long run, for hosts that can show it; `done` of `total` steps.
  virtual void Progress(std::string_view /*what*/, std::size_t /*done*/, std::size_t /*total*/) {}
};

}  // namespace termsift
