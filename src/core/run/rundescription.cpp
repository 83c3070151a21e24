/*
 * Describes a run or a result list as rows of names and values for an export, and the texts
 * compared as a single line. DescribeRun takes its rows from the run's settings, DescribeResults
 * from the settings stored with the results. Both end with the rows of AddFiltersTotalsAndVersion,
 * so filters, totals and version read the same in either. The order in which rows are added is
 * their order in the description.
 */
#include "core/run/rundescription.h"

#include "core/common/numbertext.h"

namespace termsift {

namespace {

// The newline goes before a name and only once there is text, so the value has no trailing line
// break and an empty list gives an empty value.
std::string Joined(const FileList& files) {
  std::string text;
  for (const std::string& file : files) {
    if (!text.empty()) text += '\n';
    text += file;
  }
  return text;
}

std::string YesNo(bool value) {
  return value ? "yes" : "no";
}

// The number counts the files after the first: three files give "a.txt and 2 more files (running
// text)", and two take the singular. An empty list gives "no file" but still names the format.
std::string FirstAndMore(const FileList& files, int format) {
  std::string text = files.empty() ? std::string("no file") : files.front();
  if (files.size() == 2) text += " and 1 more file";
  if (files.size() > 2) text += " and " + std::to_string(files.size() - 1) + " more files";
  return text + " (" + FormatName(format) + ")";
}

// The rows every description ends with.
void AddFiltersTotalsAndVersion(RunDescription& rows, const TableView& view,
                                const ResultList* results) {
  // Without results the two totals are left out rather than shown as zero; an unset top limit
  // reads "all".
  rows.emplace_back("minimum frequency", FormatCount(view.filter.minimumFrequency));
  rows.emplace_back("top rows", view.filter.top ? FormatCount(*view.filter.top) : "all");
  rows.emplace_back("hide MR = 1", YesNo(view.filter.hideMrOne));
  if (results) {
    rows.emplace_back("total of the reference (N)", FormatCount(results->D));
    rows.emplace_back("total of the text to explore (n)", FormatCount(results->Subd));
  }
  rows.emplace_back("program version", TERMSIFT_VERSION);
}

}  // namespace

RunDescription DescribeResults(const ResultList& results, const TableView& view) {
  // Source, correction, m and smoothing come from the list itself, so no RunSettings are needed;
  // only the filters depend on the view.
  const ResultSettings& about = results.settings;
  RunDescription rows = {
      {"texts", about.source},
      {"correction", std::string(CorrectionName(about.correction))},
      {"word types tested (m)", FormatCount(about.testedTypes)},
      {"smoothing of simple maths", FormatReal(about.measures.smoothing, u'.')},
  };
  AddFiltersTotalsAndVersion(rows, view, &results);
  return rows;
}

std::string DescribeTexts(const RunSettings& settings) {
  return FirstAndMore(settings.exploredFiles, settings.exploredFormat) + " against " +
         FirstAndMore(settings.referenceFiles, settings.referenceFormat) + ", level " +
         settings.confidenceLevel + " %";
}

// An index outside the table comes back as its number, so 6 gives "6". A new name needs the bound
// 6 raised with it, or it would not be reached.
std::string FormatName(int format) {
  static const char* const kNames[] = {"running text",
                                       "Arabic running text, vocalisation ignored",
                                       "one word per line",
                                       "words delimited by spaces",
                                       "words delimited by tabs",
                                       "frequency list"};
  return format >= 0 && format < 6 ? kNames[format] : std::to_string(format);
}

RunDescription DescribeRun(const RunSettings& settings, const TableView& view,
                           const ResultList* results) {
  RunDescription rows = {
      {"reference files", Joined(settings.referenceFiles)},
      {"reference format", FormatName(settings.referenceFormat)},
      {"files to explore", Joined(settings.exploredFiles)},
      {"format of the files to explore", FormatName(settings.exploredFormat)},
      {"batch mode", YesNo(settings.batchMode)},
      {"confidence level", settings.confidenceLevel},
      {"positive keywords only", YesNo(settings.positiveOnly)},
      {"reference contains the text to explore", YesNo(settings.referenceContainsExplored)},
      {"case sensitive", YesNo(settings.caseSensitive)},
      {"correction", std::string(CorrectionName(settings.correction))},
  };
  // The number of types tested is known only from results, so this row is added after the fixed
  // ones, where it directly follows the correction it belongs to.
  if (results) {
    rows.emplace_back("word types tested (m)", FormatCount(results->settings.testedTypes));
  }
  rows.emplace_back("smoothing of simple maths", FormatReal(settings.measures.smoothing, u'.'));
  AddFiltersTotalsAndVersion(rows, view, results);
  return rows;
}

}  // namespace termsift
