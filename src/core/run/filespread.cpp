/*
 * Measures how the word types are spread over the files of a run by counting every file again on
 * its own. CountRunSpread feeds these single-file tables to one counter per side, built over the
 * run's finished tables. SpreadOfResults later looks up each result word in those tables and reads
 * its figures from the counters by position. The tables must therefore stay unchanged between the
 * two calls.
 */
#include "core/run/filespread.h"

#include <algorithm>
#include <set>
#include <string>

#include "core/corpus/zmer.h"
#include "core/run/keywordstatistics.h"
#include "core/run/progressmeter.h"
#include "core/run/runcontext.h"
#include "core/run/runmessages.h"

namespace termsift {

namespace {

constexpr int kFrequencyListFormat = 5;

// Hands on only the announcement of each file; the rest was heard when the file was counted.
class AnnouncingObserver final : public ReadObserver {
 public:
  explicit AnnouncingObserver(ReadObserver& to) : to_(to) {}
  void BeforeFile(const std::string& name) override { to_.BeforeFile(name); }
  void BeforeFileAgain(const std::string& name) override { to_.BeforeFileAgain(name); }

 private:
  ReadObserver& to_;
};

// One table serves all files and is cleared before each, so that AddFile sees the counts of a
// single file.
void CountEachFile(SpreadCounter& spread, const FileList& files, int format, bool caseSensitive,
                   const std::string& encoding, ReadObserver& observer) {
  AnnouncingObserver announcing(observer);
  WordTable file;
  for (const std::string& name : files) {
    file.clear();
    // A fresh list per file, because a run's lists are tidied in place while they are counted and
    // this one is const.
    FileList one{name};
    zmer(file, one, format, caseSensitive, announcing, encoding);
    spread.AddFile(file);
  }
}

// Keeps a side that was not counted apart from one counted over zero files.
double Files(const std::optional<SpreadCounter>& spread) {
  return spread ? static_cast<double>(spread->Files()) : kNotCounted;
}

}  // namespace

RunSpread CountRunSpread(const TRunContext& context, ProgressMeter& meter, ReadObserver& observer) {
  const RunSettings& settings = context.settings;
  RunSpread spread;
  if (settings.referenceTable == nullptr && settings.referenceFormat != kFrequencyListFormat) {
    // A copy, so that leaving out the explored files does not shorten the list in the settings.
    FileList files = settings.referenceFiles;
    if (settings.referenceContainsExplored) {
      // Names are matched as exact strings: a reference list of a, b, c with b explored leaves a
      // and c.
      const std::set<std::string> explored(settings.exploredFiles.begin(),
                                           settings.exploredFiles.end());
      std::erase_if(files,
                    [&explored](const std::string& name) { return explored.contains(name); });
    }
    meter.StartCounting(kCountingReferenceFiles, files);
    // Only the range is wanted here: without a token total the counter leaves DP out.
    CountEachFile(spread.reference.emplace(context.reference, 0), files, settings.referenceFormat,
                  settings.caseSensitive, settings.referenceEncoding, observer);
    meter.FinishStep();
  }
  if (settings.exploredTable == nullptr && settings.exploredFormat != kFrequencyListFormat) {
    meter.StartCounting(kCountingExploredFiles, settings.exploredFiles);
    // The token total is passed here, unlike for the reference, because DP is read for this side.
    CountEachFile(spread.text.emplace(context.explored, SaturatedTokenTotal(context.explored)),
                  settings.exploredFiles, settings.exploredFormat, settings.caseSensitive,
                  settings.exploredEncoding, observer);
    meter.FinishStep();
  }
  return spread;
}

std::shared_ptr<const DispersionTable> SpreadOfResults(const TRunContext& context,
                                                       const RunSpread& spread,
                                                       const ResultData& data) {
  if (!spread.text && !spread.reference) return nullptr;
  auto table = std::make_shared<DispersionTable>(Files(spread.text), Files(spread.reference));
  for (const ResultEntry& entry : data) {
    Dispersion dispersion;
    if (spread.text) {
      // A word type missing from the table gets a position at or past its size, which must not
      // reach the counter. Such a word occurs in 0 files, and its DP is marked as not counted
      // instead of 0.
      const std::size_t at = context.explored.Position(entry.text);
      const bool held = at < context.explored.size();
      dispersion.rangeText = held ? static_cast<double>(spread.text->Range(at)) : 0.0;
      dispersion.dpText = held ? spread.text->Dp(at) : kNotCounted;
    }
    if (spread.reference) {
      // The reference side gets a range but no DP, as its counter was built without a token total.
      const std::size_t at = context.reference.Position(entry.text);
      dispersion.rangeReference =
          at < context.reference.size() ? static_cast<double>(spread.reference->Range(at)) : 0.0;
    }
    table->Add(entry.text, dispersion);
  }
  return table;
}

}  // namespace termsift
