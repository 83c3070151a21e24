#include "run/keywordrun.h"

#include <span>
#include <string>

#include "corpus/zmer.h"
#include "run/batchoutput.h"
#include "run/runcontext.h"
#include "stats/keywordstatistics.h"

namespace termsift {

namespace {

// Stops the run before a step once the host asks for it.
void StopIfCancelled(RunHost& host) {
  if (host.CancelRequested()) {
    throw RunCancelled();
  }
}

// Passes reading's reports on to the host, stopping before a file once the host asks.
class HostReadObserver : public ReadObserver {
 public:
  explicit HostReadObserver(RunHost& host) : host_(host) {}
  void BeforeFile(const std::string& name) override {
    StopIfCancelled(host_);
    host_.BeforeFile(name);
  }
  void EntryPassedOver(const std::string& entry, PassOverReason reason) override {
    host_.EntryPassedOver(entry, reason);
  }
  void LinesPassedOver(const std::string& file, std::size_t count,
                       std::span<const std::size_t> firstLines) override {
    host_.LinesPassedOver(file, count, firstLines);
  }

 private:
  RunHost& host_;
};

bool HasData(const TRunContext& context) {
  return context.explored.size() >= 2 && context.reference.size() >= 2;
}

void InteractivePath(TRunContext& context, ReadObserver& observer) {
  RunSettings& settings = context.settings;
  context.host.Progress("Counting the text to explore", 1, 3);
  zmer(context.explored, settings.exploredFiles, settings.exploredFormat, settings.caseSensitive,
       observer);
  if (!HasData(context)) {
    context.host.ShowMessage(kNoDataMessage);
    return;
  }
  StopIfCancelled(context.host);
  context.host.Progress("Computing the keywords", 2, 3);
  if (!settings.referenceContainsExplored) {
    MergeExplored(context);
  }
  KeywordStatistics(context);
  context.host.Progress("Computing the keywords", 3, 3);
}

// Every line of the explored list is a text of its own, compared with the same reference table.
void BatchPath(TRunContext& context, ReadObserver& observer) {
  RunSettings& settings = context.settings;
  const FileList lines = settings.exploredFiles;
  BatchOutputFile output(context.host.BatchOutputPath());
  const std::filesystem::path summaryPath = context.host.BatchSummaryPath();
  BatchSummary summary;
  if (!summaryPath.empty()) {
    context.summary = &summary;
  }
  // Kept from step to step, so that no step sums the whole reference table.
  context.referenceTotal = CappedTokenTotal(context.reference);
  std::size_t written = 0;
  for (std::size_t step = 0; step < lines.size(); ++step) {
    StopIfCancelled(context.host);
    context.host.Progress(lines[step], step + 1, lines.size() + 1);
    context.explored.clear();
    context.currentFiles.clear();
    if (!lines[step].empty()) {
      context.currentFiles.push_back(lines[step]);
    }
    zmer(context.explored, context.currentFiles, settings.exploredFormat, settings.caseSensitive,
         observer);
    StopIfCancelled(context.host);
    if (!HasData(context)) {
      context.batchOutput.emplace_back(kNoDataMessage);
    } else {
      if (!settings.referenceContainsExplored) {
        MergeExplored(context);
      }
      KeywordStatistics(context);
    }
    // Every finished step is on disk before the next one starts.
    output.Append(std::span(context.batchOutput).subspan(written));
    written = context.batchOutput.size();
  }
  if (context.summary) {
    summary.Write(summaryPath, context.reference, !settings.positiveOnly,
                  settings.decimalSeparator);
    context.summary = nullptr;
  }
  context.host.Progress("Done", lines.size() + 1, lines.size() + 1);
}

}  // namespace

void KeywordRun(RunSettings& settings, ResultList& results, RunHost& host) {
  results.Ensure();
  if (settings.exploredFiles.empty() || settings.referenceFiles.empty()) {
    host.ShowMessage(kNoInputMessage);
  } else {
    TRunContext context{settings, host, results, {}, {}, {}, {}, {}, nullptr};
    HostReadObserver observer(host);
    const std::size_t steps = settings.batchMode ? settings.exploredFiles.size() + 1 : 3;
    host.Progress("Counting the reference corpus", 0, steps);
    zmer(context.reference, settings.referenceFiles, settings.referenceFormat,
         settings.caseSensitive, observer);
    if (settings.batchMode) {
      BatchPath(context, observer);
    } else {
      InteractivePath(context, observer);
    }
  }
  if (settings.batchMode) {
    host.ShowMessage(kDoneMessage);
  }
}

}  // namespace termsift
