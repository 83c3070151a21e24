#include "core/run/keywordrun.h"

#include <optional>
#include <string>

#include "core/common/visiblename.h"
#include "core/corpus/counts/tablemerge.h"
#include "core/corpus/zmer.h"
#include "core/run/batchoutput.h"
#include "core/run/confidencelevel.h"
#include "core/run/filespread.h"
#include "core/run/keywordstatistics.h"
#include "core/run/progressmeter.h"
#include "core/run/runchecks.h"
#include "core/run/runcontext.h"

namespace termsift {

namespace {

// Fills an empty table from the files of the list, or with the table counted beforehand.
void CountOrCopy(WordTable& table, const WordTable* counted, FileList& files, int format,
                 bool caseSensitive, ReadObserver& observer, const std::string& encoding,
                 const TidiedList* tidiedAhead = nullptr) {
  if (counted) {
    AddTable(table, *counted);
  } else {
    zmer(table, files, format, caseSensitive, observer, encoding, tidiedAhead);
  }
}

bool HasData(const TRunContext& context) {
  return context.explored.size() >= 2 && context.reference.size() >= 2;
}

// Returns how many texts the statistics reported on: 0 or 1.
std::size_t InteractivePath(TRunContext& context, MeteredReadObserver& observer,
                            ProgressMeter& meter, const TidiedList& exploredFiles) {
  RunSettings& settings = context.settings;
  meter.StartCounting(kCountingExplored, exploredFiles.files, SizesOf(exploredFiles.facts));
  CountOrCopy(context.explored, settings.exploredTable, settings.exploredFiles,
              settings.exploredFormat, settings.caseSensitive, observer, settings.exploredEncoding);
  meter.FinishStep();
  if (!HasData(context)) {
    context.host.ShowMessage(kNoDataMessage);
    return 0;
  }
  StopIfCancelled(context.host);
  if (!settings.referenceContainsExplored) {
    MergeExplored(context);
  }
  std::optional<RunSpread> spread;
  if (settings.countFiles) {
    spread.emplace(CountRunSpread(context, meter, observer));
    context.spread = &*spread;
  }
  return KeywordStatistics(context) ? 1 : 0;
}

// Every line of the explored list is a text of its own, compared with the same reference table.
// Returns how many of them the statistics reported on.
std::size_t BatchPath(TRunContext& context, MeteredReadObserver& observer, ProgressMeter& meter,
                      const TidiedList& exploredFiles, BatchOutputFile* output) {
  RunSettings& settings = context.settings;
  const FileList lines = settings.exploredFiles;
  std::size_t reported = 0;
  // Kept from step to step, so that no step sums the whole reference table.
  context.referenceTotal = SaturatedTokenTotal(context.reference);
  // One bar over the files of all lines; the run names each line's file itself.
  meter.StartCounting(kCountingBatch, exploredFiles.files, SizesOf(exploredFiles.facts));
  observer.SetFilesAnnounced(false);
  for (std::size_t step = 0; step < lines.size(); ++step) {
    StopIfCancelled(context.host);
    meter.StartFile(step + 1, lines[step]);
    context.explored.clear();
    context.currentFiles.clear();
    if (!lines[step].empty()) {
      context.currentFiles.push_back(lines[step]);
    }
    zmer(context.explored, context.currentFiles, settings.exploredFormat, settings.caseSensitive,
         observer, settings.exploredEncoding);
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
    if (output) output->Write(context.batchOutput);
    context.batchOutput.clear();
  }
  if (context.summary) {
    context.summary->Write(context.reference, !settings.positiveOnly, settings.decimalSeparator);
  }
  meter.FinishStep();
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
    // Told before any file is read, so that nobody waits through the counting to learn of it.
    const std::optional<long double> q =
        TailProbabilityBeforeCounting(settings.confidenceLevel, settings.decimalSeparator, host);
    if (!q) {
      return 0;
    }
    // Made before any counting, so that an output that cannot be created is told at once.
    std::optional<BatchOutputFile> output;
    std::optional<BatchSummary> summary;
    if (settings.batchMode) {
      // A host that takes every file's rows instead may name no batch output file.
      if (const std::filesystem::path path = host.BatchOutputPath(); !path.empty()) {
        output.emplace(path);
      }
      if (const std::filesystem::path path = host.BatchSummaryPath(); !path.empty()) {
        summary.emplace(path);
      }
    }
    const TidiedList referenceFiles = Tidied(settings.referenceFiles);
    const TidiedList exploredFiles =
        settings.batchMode ? TidiedLines(settings.exploredFiles) : Tidied(settings.exploredFiles);
    if (!settings.referenceContainsExplored) {
      if (const std::optional<std::string> file = FileInBothLists(exploredFiles, referenceFiles)) {
        host.ShowMessage(CountedTwiceMessage(*file));
      }
    }
    ProgressMeter meter(host);
    const ChunkMeterScope metered(&meter);
    TRunContext context{settings, host, results, {}, {}, {}, {}, {}, nullptr, q, &meter};
    context.summary = summary ? &*summary : nullptr;
    MeteredReadObserver observer(host, meter);
    reported = ReportingOutOfMemory(meter, [&] {
      meter.StartCounting(kCountingReference, referenceFiles.files, SizesOf(referenceFiles.facts));
      // The reference is counted at once, so its files are as tidying just saw them.
      CountOrCopy(context.reference, settings.referenceTable, settings.referenceFiles,
                  settings.referenceFormat, settings.caseSensitive, observer,
                  settings.referenceEncoding, &referenceFiles);
      meter.FinishStep();
      return settings.batchMode
                 ? BatchPath(context, observer, meter, exploredFiles, output ? &*output : nullptr)
                 : InteractivePath(context, observer, meter, exploredFiles);
    });
  }
  if (settings.batchMode) {
    host.ShowMessage(kDoneMessage);
  }
  return reported;
}

}  // namespace termsift
