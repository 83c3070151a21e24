#include "stats/keywordstatistics.h"

#include <cstdint>
#include <limits>
#include <string>

#include "common/error.h"
#include "common/numbertext.h"
#include "common/utf.h"
#include "common/wordfield.h"
#include "run/runmessages.h"
#include "stats/confidencelevel.h"
#include "stats/confidencelimits.h"
#include "stats/groupmap.h"
#include "stats/minimalratio.h"

namespace termsift {

namespace {

const char* const kMergedTooLarge =
    "The reference corpus and the text to explore hold more than 4294967295 tokens together.";
const char* const kReferenceTooLarge = "The reference corpus holds more than 4294967295 tokens.";
const char* const kExploredTooLarge = "The text to explore holds more than 4294967295 tokens.";

// The sum of every count, saturated at the largest 64-bit value so that it never wraps.
std::uint64_t TokenTotal(const WordTable& table) {
  constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t total = 0;
  for (const WordTable::Entry& entry : table) {
    total = entry.cell.H > kSaturated - total ? kSaturated : total + entry.cell.H;
  }
  return total;
}

void EmitBatchBlock(TRunContext& context, const GroupMap& groups, Count N, Count n, long double q) {
  std::vector<std::string>& lines = context.batchOutput;
  const char16_t separator = context.settings.decimalSeparator;
  for (const TPoleVystupni& group : groups) {
    const ConfidenceInterval limits = ConfidenceLimits(N, n, group.FreqCelk, q);
    for (const TVystupni& member : group.Typ) {
      const double mr = MinimalRatio(member.FreqVyber, limits.LCL, limits.UCL);
      if (mr != 1.0) {
        lines.push_back(ToUtf8(WordTypeAsField(member.Typ)) + '\t' + FormatReal(mr, separator));
      }
    }
  }
}

void EmitResults(ResultData& data, const GroupMap& groups, Count N, Count n, long double q) {
  data.reserve(groups.MemberCount());
  for (const TPoleVystupni& group : groups) {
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

void MergeExplored(TRunContext& context) {
  for (const WordTable::Entry& entry : context.explored) {
    if (!context.reference.AddCount(entry.word, entry.cell.H)) {
      throw Error(kMergedTooLarge);
    }
  }
}

bool KeywordStatistics(TRunContext& context) {
  const RunSettings& settings = context.settings;
  const bool merged = !settings.referenceContainsExplored;
  const std::uint64_t n = TokenTotal(context.explored);
  if (n > kMaxCount) {
    throw Error(kExploredTooLarge);
  }
  const std::uint64_t N = TokenTotal(context.reference);
  if (N > kMaxCount) {
    // A reference corpus too large on its own is named as such, merged or not.
    throw Error(!merged || N - n > kMaxCount ? kReferenceTooLarge : kMergedTooLarge);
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

  const long double q =
      ReadTailProbability(settings.confidenceLevel, settings.decimalSeparator, context.host);
  const GroupMap groups =
      BuildGroupMap(context.reference, context.explored, N, n, settings.positiveOnly);

  context.results.D = N;
  context.results.Subd = n;
  // A fresh list, so that a batch pass does not keep the memory of an earlier interactive one.
  ResultData& data = context.results.Data.emplace();
  if (settings.batchMode) {
    EmitBatchBlock(context, groups, N, n, q);
  } else {
    EmitResults(data, groups, N, n, q);
    context.host.ShowResults();
  }
  return true;
}

}  // namespace termsift
