#include "core/run/keywordstatistics.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/common/error.h"
#include "core/common/numbertext.h"
#include "core/common/rowtext.h"
#include "core/common/utf.h"
#include "core/common/visiblename.h"
#include "core/common/wordfield.h"
#include "core/corpus/counts/tablemerge.h"
#include "core/run/confidencelevel.h"
#include "core/run/filespread.h"
#include "core/run/runchecks.h"
#include "core/run/rundescription.h"
#include "core/run/runmessages.h"
#include "core/stats/confidencelimits.h"
#include "core/stats/groupmap.h"
#include "core/stats/minimalratio.h"

namespace termsift {

std::string ReferenceTooLarge() {
  return "The reference corpus holds more than " + std::to_string(kMaxCount) + " tokens.";
}

namespace {

std::string MergedTooLarge() {
  return "The reference corpus and the text to explore hold more than " +
         std::to_string(kMaxCount) + " tokens together.";
}

std::string ExploredTooLarge() {
  return "The text to explore holds more than " + std::to_string(kMaxCount) + " tokens.";
}

// Adds without wrapping: a sum past the 64-bit range stays at its largest value.
std::uint64_t SaturatedSum(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();
  return b > kSaturated - a ? kSaturated : a + b;
}

// After each group: a batch shows the progress of its files, not of each file's statistics.
void GroupDone(TRunContext& context) {
  if (context.meter && !context.settings.batchMode) {
    context.meter->GroupDone();
  } else {
    StopIfCancelled(context.host);
  }
}

// One word line of a batch block: the word type, TAB, its MR.
void AddBatchLine(TRunContext& context, std::u16string_view word, double mr) {
  // The batch file's writer ends the line.
  AppendRow(context.batchOutput.emplace_back(),
            {WordField(word), FormatReal(mr, context.settings.decimalSeparator)}, "");
  if (context.summary) {
    context.summary->Record(word, mr);
  }
}

void EmitBatchBlock(TRunContext& context, const GroupMap& groups, Count N, Count n, long double q) {
  for (const TPoleVystupni& group : groups) {
    GroupDone(context);
    const ConfidenceInterval limits = ConfidenceLimits(N, n, group.FreqCelk, q);
    for (const TVystupni& member : group.Typ) {
      const double mr = MinimalRatio(member.FreqVyber, limits.LCL, limits.UCL);
      if (mr != 1.0) AddBatchLine(context, member.Typ, mr);
    }
  }
}

void EmitResults(TRunContext& context, ResultData& data, const GroupMap& groups, Count N, Count n,
                 long double q) {
  data.reserve(groups.MemberCount());
  for (const TPoleVystupni& group : groups) {
    GroupDone(context);
    const Count K = group.FreqCelk;
    const ConfidenceInterval limits = ConfidenceLimits(N, n, K, q);
    for (const TVystupni& member : group.Typ) {
      const Count k = member.FreqVyber;
      TDatova record;
      record.LPR = MinimalRatio(k, limits.LCL, limits.UCL);
      // Without a merge the explored count can exceed the reference count; the reference
      // corpus without the explored text then holds none of it.
      record.F = k > K ? 0 : K - k;
      record.FSub = k;
      record.LCL = limits.LCL;
      record.UCL = limits.UCL;
      data.push_back(ResultEntry{std::u16string(member.Typ), record});
    }
  }
}

}  // namespace

std::uint64_t SaturatedTokenTotal(const WordTable& table) {
  std::uint64_t total = 0;
  for (const WordTable::Entry& entry : table) {
    total = SaturatedSum(total, entry.cell.H);
  }
  return total;
}

void MergeExplored(TRunContext& context) {
  if (AddTable(context.reference, context.explored, &context.exploredPositions) <
      context.explored.size()) {
    throw Error(MergedTooLarge());
  }
  if (context.referenceTotal) {
    context.referenceTotal =
        SaturatedSum(*context.referenceTotal, SaturatedTokenTotal(context.explored));
  }
}

bool KeywordStatistics(TRunContext& context) {
  const RunSettings& settings = context.settings;
  const bool merged = !settings.referenceContainsExplored;
  const std::uint64_t n = SaturatedTokenTotal(context.explored);
  if (n > kMaxCount) {
    throw Error(ExploredTooLarge());
  }
  const std::uint64_t N =
      context.referenceTotal ? *context.referenceTotal : SaturatedTokenTotal(context.reference);
  if (N > kMaxCount) {
    // A reference corpus too large on its own is named as such, merged or not.
    throw Error(!merged || N - n > kMaxCount ? ReferenceTooLarge() : MergedTooLarge());
  }

  // A sample cannot be larger than the corpus it is drawn from.
  if (n > N) {
    if (settings.batchMode) {
      context.batchOutput.emplace_back(kExploredLargerMessage);
    } else {
      context.host.ShowMessage(kExploredLargerMessage);
    }
    return false;
  }

  // Counts of a text that the reference contains cannot exceed the reference's.
  if (!merged) {
    if (const std::optional<WordNotContained> word =
            FirstWordNotContained(context.explored, context.reference)) {
      if (settings.batchMode) {
        context.batchOutput.push_back(NotContainedMessage(*word));
      } else {
        context.host.ShowMessage(NotContainedMessage(*word));
      }
      return false;
    }
  }

  // Every word type of the text to explore is one test; the limits use the corrected level.
  const Count tested = context.explored.size();
  const long double q = CorrectedTailProbability(
      context.tailProbability
          ? *context.tailProbability
          : ReadTailProbability(settings.confidenceLevel, settings.decimalSeparator, context.host),
      settings.correction, tested);
  std::vector<std::uint32_t> positions = std::move(context.exploredPositions);
  context.exploredPositions.clear();
  if (positions.size() != context.explored.size()) {
    positions = PositionsIn(context.reference, context.explored);
  }
  const GroupMap groups =
      BuildGroupMap(context.reference, context.explored, positions, N, n, settings.positiveOnly);
  if (context.meter && !settings.batchMode) {
    context.meter->StartStatistics(groups.size());
  }

  context.results.D = N;
  context.results.Subd = n;
  context.results.settings = {settings.correction, tested, settings.measures,
                              settings.batchMode ? std::string() : DescribeTexts(settings)};
  context.results.dispersion = nullptr;
  context.results.texts = nullptr;
  // A fresh list, so that a batch pass does not keep the memory of an earlier interactive one.
  ResultData& data = context.results.Data.emplace();
  if (settings.batchMode) {
    if (context.summary) context.summary->FileProcessed();
    EmitBatchBlock(context, groups, N, n, q);
    if (context.host.WantsBatchResults()) {
      EmitResults(context, data, groups, N, n, q);
      context.host.BatchResults(
          context.currentFiles.empty() ? std::string() : VisibleName(context.currentFiles.front()),
          context.results);
      context.results.Data.emplace();
    }
  } else {
    EmitResults(context, data, groups, N, n, q);
    if (context.spread) {
      context.results.dispersion = SpreadOfResults(context, *context.spread, data);
    }
    context.results.texts = std::make_shared<const ResultTexts>(ResultTexts{
        settings.exploredTable ? FileList{} : settings.exploredFiles, settings.exploredFormat,
        settings.referenceTable ? FileList{} : settings.referenceFiles, settings.referenceFormat,
        settings.caseSensitive, settings.exploredEncoding, settings.referenceEncoding});
    if (context.meter) {
      context.meter->FinishStep();
    }
    context.host.ShowResults();
  }
  return true;
}

}  // namespace termsift
