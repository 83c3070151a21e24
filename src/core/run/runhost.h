#pragma once

#include <filesystem>
#include <string_view>

namespace termsift {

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
  // Progress of a long run, for hosts that can show it; `done` of `total` steps.
  virtual void Progress(std::string_view /*what*/, std::size_t /*done*/, std::size_t /*total*/) {}
};

}  // namespace termsift
