#include "core/run/keywordrun.h"

#include <optional>
#include <string>

#include "core/common/visiblename.h"
#include "core/corpus/counts/tablemerge.h"
#include "core/corpus/zmer.h"
#include "core/run/batchoutput.h"
#include "core/run/keywordstatistics.h"
#include "core/run/runcontext.h"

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
  void BeforeFileAgain(const std::string& /*name*/) override { StopIfCancelled(host_); }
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

// Fills an empty table from the files of the list, or with the table counted beforehand.
void CountOrCopy(WordTable& table, const WordTable* counted, FileList& files, int format,
                 bool caseSensitive, ReadObserver& observer) {
  if (counted) {
    AddTable(table, *counted);
  } else {
    zmer(table, files, format, caseSensitive, observer);
  }
}

bool HasData(const TRunContext& context) {
  return context.explored.size() >= 2 && context.reference.size() >= 2;
}

// Returns how many texts the statistics reported on: 0 or 1.
std::size_t InteractivePath(TRunContext& context, ReadObserver& observer) {
  RunSettings& settings = context.settings;
  context.host.Progress("Counting the text to explore", 1, 3);
  CountOrCopy(context.explored, settings.exploredTable, settings.exploredFiles,
              settings.exploredFormat, settings.caseSensitive, observer);
  if (!HasData(context)) {
    context.host.ShowMessage(kNoDataMessage);
    return 0;
  }
  StopIfCancelled(context.host);
  context.host.Progress("Computing the keywords", 2, 3);
  if (!settings.referenceContainsExplored) {
    MergeExplored(context);
  }
  const bool reported = KeywordStatistics(context);
  context.host.Progress("Computing the keywords", 3, 3);
  return reported ? 1 : 0;
}

// Every line of the explored list is a text of its own, compared with the same reference table.
// Returns how many of them the statistics reported on.
std::size_t BatchPath(TRunContext& context, ReadObserver& observer, BatchOutputFile& output) {
  RunSettings& settings = context.settings;
  const FileList lines = settings.exploredFiles;
  std::size_t reported = 0;
  // Kept from step to step, so that no step sums the whole reference table.
  context.referenceTotal = SaturatedTokenTotal(context.reference);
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
    // Every block starts alike, so that each line of the file belongs to a named text.
    context.batchOutput.emplace_back();
    context.batchOutput.push_back(
        VisibleName(context.currentFiles.empty() ? lines[step] : context.currentFiles.front()));
    if (!HasData(context)) {
      context.batchOutput.emplace_back(kNoDataMessage);
    } else {
      if (!settings.referenceContainsExplored) {
        MergeExplored(context);
      }
      reported += KeywordStatistics(context) ? 1 : 0;
    }
    // Only the step's own lines are kept: the file holds the others.
    output.Write(context.batchOutput);
    context.batchOutput.clear();
  }
  if (context.summary) {
    context.summary->Write(context.reference, !settings.positiveOnly, settings.decimalSeparator);
  }
  context.host.Progress("Done", lines.size() + 1, lines.size() + 1);
  return reported;
}

}  // namespace

std::size_t KeywordRun(RunSettings& settings, ResultList& results, RunHost& host) {
  results.Ensure();
  std::size_t reported = 0;
  const bool noExplored =
      settings.exploredFiles.empty() && (settings.batchMode || settings.exploredTable == nullptr);
  if (noExplored || (settings.referenceFiles.empty() && settings.referenceTable == nullptr)) {
    host.ShowMessage(kNoInputMessage);
  } else {
    // Made before any counting, so that an output that cannot be created is told at once.
    std::optional<BatchOutputFile> output;
    std::optional<BatchSummary> summary;
    if (settings.batchMode) {
      output.emplace(host.BatchOutputPath());
      if (const std::filesystem::path path = host.BatchSummaryPath(); !path.empty()) {
        summary.emplace(path);
      }
    }
    TRunContext context{settings, host, results, {}, {}, {}, {}, {}, nullptr};
    context.summary = summary ? &*summary : nullptr;
    HostReadObserver observer(host);
    const std::size_t steps = settings.batchMode ? settings.exploredFiles.size() + 1 : 3;
    host.Progress("Counting the reference corpus", 0, steps);
    CountOrCopy(context.reference, settings.referenceTable, settings.referenceFiles,
                settings.referenceFormat, settings.caseSensitive, observer);
    if (settings.batchMode) {
      reported = BatchPath(context, observer, *output);
    } else {
      reported = InteractivePath(context, observer);
    }
  }
  if (settings.batchMode) {
    host.ShowMessage(kDoneMessage);
  }
  return reported;
}

}  // namespace termsift
