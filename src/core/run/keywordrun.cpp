#include "run/keywordrun.h"

#include <string>

#include "corpus/zmer.h"
#include "run/batchoutput.h"
#include "run/runcontext.h"
#include "stats/keywordstatistics.h"

namespace termsift {

namespace {

bool HasData(const TRunContext& context) {
  return context.explored.size() >= 2 && context.reference.size() >= 2;
}

void InteractivePath(TRunContext& context) {
  RunSettings& settings = context.settings;
  context.host.Progress("Counting the text to explore", 1, 3);
  zmer(context.explored, settings.exploredFiles, settings.exploredFormat, settings.caseSensitive);
  if (!HasData(context)) {
    context.host.ShowMessage(kNoDataMessage);
    return;
  }
  context.host.Progress("Computing the keywords", 2, 3);
  if (!settings.referenceContainsExplored) {
    MergeExplored(context);
  }
  KeywordStatistics(context);
  context.host.Progress("Computing the keywords", 3, 3);
}

// Every line of the explored list is a text of its own, compared with the same reference table.
void BatchPath(TRunContext& context) {
  RunSettings& settings = context.settings;
  const FileList lines = settings.exploredFiles;
  const std::filesystem::path outputPath = context.host.BatchOutputPath();
  for (std::size_t step = 0; step < lines.size(); ++step) {
    context.host.Progress(lines[step], step + 1, lines.size() + 1);
    context.explored.clear();
    context.currentFiles.clear();
    if (!lines[step].empty()) {
      context.currentFiles.push_back(lines[step]);
    }
    zmer(context.explored, context.currentFiles, settings.exploredFormat, settings.caseSensitive);
    if (!HasData(context)) {
      context.batchOutput.emplace_back(kNoDataMessage);
    } else {
      if (!settings.referenceContainsExplored) {
        MergeExplored(context);
      }
      KeywordStatistics(context);
    }
    // Rewritten after every step, so the file always holds every finished step.
    WriteBatchOutput(outputPath, context.batchOutput);
  }
  context.host.Progress("Done", lines.size() + 1, lines.size() + 1);
}

}  // namespace

void KeywordRun(RunSettings& settings, ResultList& results, RunHost& host) {
  results.Ensure();
  if (settings.exploredFiles.empty() || settings.referenceFiles.empty()) {
    host.ShowMessage(kNoInputMessage);
  } else {
    TRunContext context{settings, host, results, {}, {}, {}, {}};
    const std::size_t steps = settings.batchMode ? settings.exploredFiles.size() + 1 : 3;
    host.Progress("Counting the reference corpus", 0, steps);
    zmer(context.reference, settings.referenceFiles, settings.referenceFormat,
         settings.caseSensitive);
    if (settings.batchMode) {
      BatchPath(context);
    } else {
      InteractivePath(context);
    }
  }
  if (settings.batchMode) {
    host.ShowMessage(kDoneMessage);
  }
}

}  // namespace termsift
