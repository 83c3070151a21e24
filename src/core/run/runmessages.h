#pragma once

namespace termsift {

// The texts a keyword run shows, or writes into the batch output in place of a file's block.
inline constexpr const char* kNoInputMessage =
    "Use the \"Load input files\" button to determine input files.";
inline constexpr const char* kNoDataMessage =
    "No data to process. Perhaps the input is in unexpected formating.";
inline constexpr const char* kExploredLargerMessage =
    "The text to explore is larger than the reference corpus.";
inline constexpr const char* kDoneMessage = "Done!";
// A batch run in which no file to explore got keywords, said where no batch file tells it.
inline constexpr const char* kNoBatchKeywordsMessage = "No file to explore got keywords.";

// What a run says it is doing while it shows its progress.
inline constexpr const char* kCountingReference = "Counting the reference corpus";
inline constexpr const char* kCountingExplored = "Counting the text to explore";
inline constexpr const char* kCountingBatch = "Counting the texts to explore";
inline constexpr const char* kComputingKeywords = "Computing the keywords";
inline constexpr const char* kCountingFiles = "Counting the files";
inline constexpr const char* kCountingReferenceFiles = "Counting each file of the reference corpus";
inline constexpr const char* kCountingExploredFiles = "Counting each file of the text to explore";

}  // namespace termsift
