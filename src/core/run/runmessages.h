#pragma once

#include <string_view>

namespace termsift {

// The texts a keyword run shows, or writes into the batch output in place of a file's block.
inline constexpr const char* kNoInputMessage =
    "Use the \"Load input files\" button to determine input files.";
inline constexpr const char* kNoDataMessage =
    "No data to process. Perhaps the input is in unexpected formating.";
inline constexpr const char* kExploredLargerMessage =
    "The text to explore is larger than the reference corpus.";
inline constexpr const char* kDoneMessage = "Done!";

// Whether a message the run shows means that the run had nothing to deliver (no input, no data,
// too large a text to explore), rather than telling something along the way.
inline bool EndsRunEarly(std::string_view message) {
  return message == kNoInputMessage || message == kNoDataMessage ||
         message == kExploredLargerMessage;
}

}  // namespace termsift
