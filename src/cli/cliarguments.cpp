/*
 * Turns the command line of a keyword run into a CliArguments, or throws a UsageError that quotes
 * the option or value at fault. ParseArguments hands the words to a Parser, which walks them once:
 * every option takes its values from a shared position and stores them in one result. Rules about
 * combinations of options wait until the walk is over, so they hold in whatever order the options
 * came. Files that list names are read during the walk, so the later checks of standard input and
 * of clashing outputs see the listed names too.
 */
#include "cli/cliarguments.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "cli/outputclash.h"
#include "core/common/error.h"
#include "core/common/numbertext.h"
#include "core/common/textfile.h"
#include "core/common/utf.h"
#include "core/common/visiblename.h"
#include "core/corpus/input/bytesource.h"
#include "core/corpus/input/encodingname.h"
#include "core/corpus/input/namelist.h"
#include "core/run/runhost.h"

namespace termsift::cli {

// Repeats the first line of kHelpText, so the two have to be changed together.
const char* const kUsageLine =
    "Usage: termsift-cli --reference FILE... --explore FILE... [options]";

// A raw string: line breaks and indentation appear as typed, and backslashes such as those of \xHH
// stay as they are. The formats, measures and output formats named here are also spelled out in
// the error messages of the readers below, so a new one has to be added in both places.
const char* const kHelpText =
    R"(Usage: termsift-cli --reference FILE... --explore FILE... [options]
       termsift-cli count [options] FILE...   (see termsift-cli count --help)
       termsift-cli concordance [options] WORD FILE...   (see termsift-cli concordance --help)

Finds the keywords of a text to explore: the word types whose frequency in it differs
significantly from what a reference corpus predicts, scored by the Minimal Ratio (MR).

Input:
  --reference FILE...      files of the reference corpus
  --explore FILE...        files of the text to explore
                           Each FILE is one line of its list; the files run until the next
                           option. A name without extension that names no file gets ".txt";
                           names of missing files are passed over. "-" is standard input,
                           which one command reads once, so in one list only.
                           Files compressed with gzip, xz, zstd or bzip2 (also on standard
                           input) are read as the text they hold, recognised by their first
                           bytes whatever their name.
  --reference-list LIST    the files of the reference corpus named in the file LIST, one
  --explore-list LIST      name a line, and those of the text to explore ("-": standard
                           input); UTF-8, LF or CR LF line ends. Added to the list of
                           --reference or --explore; for more names than a command line takes
  --reference-format N     format of the reference files, 0 to 5 (default 0)
  --explore-format N       format of the files to explore, 0 to 5 (default 0)
                           0 running text, 1 Arabic running text (vocalisation ignored),
                           2 one word per line, 3 words delimited by spaces,
                           4 words delimited by tabs, 5 frequency list (word TAB count)
                           Format 0 follows a byte-order mark; without one it reads valid
                           UTF-8 as UTF-8 and anything else as Windows-1252, and format 5
                           is never case-folded. A blank line adds nothing in format 2, and
                           a format 5 line without a word is passed over.
  --reference-encoding NAME
  --explore-encoding NAME  encoding of the reference files or of the files to explore:
                           auto (default: the rule above, with a warning on standard error
                           for a file read as Windows-1252 that looks like another
                           single-byte encoding) or a name ICU knows, such as utf-8,
                           utf-16le, utf-16be, windows-1250, windows-1251, koi8-r,
                           iso-8859-2. The files are then decoded from it in every format
                           (a byte-order mark of that encoding is skipped); a byte sequence
                           that is not valid in it reads as U+FFFD, which separates words.

Settings:
  --level TEXT             confidence level in per cent (default 95)
  --all                    report every word type, not only the positive keywords
  --contains               the reference corpus already contains the text to explore, so
                           its counts are not added to the reference
  --ignore-case            fold letter case while reading
  --decimal-separator C    decimal separator for the level and the numbers written
                           (default: the one of the current locale); not a digit, "+",
                           "-", "E", "e", a space or a control character

Output:
  (default)                all files to explore form one text; the result file (UTF-8, TAB
                           separated: the two token totals, a header row, then one row per
                           word type sorted by MR, largest first) goes to --output or to
                           standard output
  --batch                  compare every file to explore with the reference on its own and
                           write one block per file (an empty line, the file name, then
                           "word TAB MR" for every MR other than 1) to the batch output file
  --output PATH            where the output goes; "-" is standard output; in batch mode
                           the default is BatchKeywordsOutput.txt in the current directory.
                           A file is replaced only once it is complete (links are followed,
                           its mode is kept); devices and pipes are written as they are.
                           A file name that is not UTF-8 or holds control characters is
                           written in the batch file with \xHH, \t, \n, \r escapes.
  --output-format F        tsv (default): the result file, or with --batch the batch file;
                           csv: one row per word type (with --batch one per file and word
                           type, a "file" column first), UTF-8 without byte-order mark,
                           LF line ends, "." as decimal separator, numbers written to read
                           back exactly, infinities as inf and -inf; columns type, mr,
                           freq_reference, freq_text, lcl, ucl, total_reference,
                           total_text, then the measures asked for. The CSV replaces the
                           result file or the batch file, at --output (with --batch by
                           default BatchKeywords.csv).
                           xlsx: the same table on a sheet "keywords" and the settings of
                           the run on a sheet "settings"; needs --output (with --batch
                           the default is BatchKeywords.xlsx)
  --summary PATH           with --batch: also write a summary of the batch to PATH: a header
                           line naming the columns and the number of files processed, then
                           one line per word type that has a line in some file's block: the
                           word, in how many files its MR is above 1, (with --all) in how
                           many below 1, and its highest MR; most files first, ties in the
                           order of the reference corpus
  --progress               draw the progress line on standard error even when it is not a
                           terminal
  --quiet                  write nothing on standard error but errors
  --help                   show this text
  --version                show the program's name and version

Measures and filters (added after the six columns; with --batch, for csv and xlsx only):
  --measures LIST          a comma-separated subset of pmw, ll, p, log_ratio, pct_diff, bic,
                           simple_maths, range_text, range_reference, dp_text, tdk:
                           frequencies per million (pmw_reference, pmw_text),
                           log-likelihood G2 (ll) and its p (p_ll), Log Ratio, %DIFF, BIC,
                           simple maths; and, counting each file alone as well, the number
                           of files of each side that hold the word type (range_text,
                           range_reference), Gries' DP over the files to explore (dp_text,
                           0 spread evenly, near 1 in one file) and text-dispersion keyness
                           (tdk: G2 of the file counts of both sides). These four are empty
                           with --batch, and for a side read from frequency lists (format 5)
  --smoothing S            the S of simple maths, a number above 0 (default 1)
  --correction C           none (default), bonferroni or sidak: the confidence level is
                           corrected for the word types of the text to explore, and the
                           limits and MR are computed at the corrected level
  --min-freq F             leave out the word types with fewer than F tokens in the text
  --top N                  write at most N rows, the first in the order written
  --hide-mr1               leave out the rows whose MR is 1 (not keywords)

Messages go to standard error, among them one line for every listed name that was passed
over (no such file, a directory, not a regular file) and, for frequency lists, how many
lines had no valid count. When standard error is a terminal, one line there shows the
progress of the run (per cent, bytes, rate, time left), redrawn in place and cleared at the
end. A confidence level below 50 gets a warning; the run goes on. Exit status: 0 success, 1 an error or nothing to report (no data,
a text to explore larger than the reference, a batch in which no file got keywords),
2 a usage error.
)";

namespace {

// A lone "-" is no option, so it can stand in a list of files as standard input. A file whose name
// starts with "--" ends the list instead; it can be given as "./--name" or through a list file.
bool IsOption(const std::string& argument) {
  return argument.starts_with("--");
}

char16_t ReadSeparator(const std::string& value) {
  const std::u16string decoded = FromUtf8(value);
  // Counts UTF-16 units, so an empty value, two characters such as ",," and a single character
  // beyond U+FFFF, which takes two units, are all refused. U+FFFD, the usual mark of bytes that
  // could not be decoded, is refused even when typed as such.
  if (decoded.size() != 1 || decoded[0] == u'\uFFFD') {
    throw UsageError("--decimal-separator needs one character, not '" + VisibleName(value) + "'");
  }
  // One that could be taken for part of a number, or that would break a line or a field of the
  // files written, makes numbers that do not read back.
  if (!FitDecimalSeparator(decoded[0])) {
    throw UsageError(
        "--decimal-separator cannot be a digit, a sign, E, e, a space or a control "
        "character, not '" +
        VisibleName(value) + "'");
  }
  return decoded[0];
}

// Looks up the names between commas one by one and stops at the first unknown one. The measures
// become columns only at the end, since one measure can stand for several columns, as pmw does for
// both sides.
std::vector<const MeasureColumn*> ReadMeasures(const std::string& value) {
  std::vector<const Measure*> measures;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = value.find(',', start);
    // For the last name comma is npos, and substr cuts the huge length to what is left. With
    // "pmw,ll" the first round takes 3 characters from 0, the second everything from 4. After a
    // trailing comma start equals the size, which substr accepts, and the empty name is looked up
    // like the others.
    const std::string name = value.substr(start, comma - start);
    const Measure* measure = FindMeasure(name);
    if (measure == nullptr) {
      throw UsageError(
          "--measures takes a comma-separated list of pmw, ll, p, log_ratio, pct_diff, bic, "
          "simple_maths, range_text, range_reference, dp_text and tdk, not '" +
          VisibleName(name) + "'");
    }
    measures.push_back(measure);
    if (comma == std::string::npos) return ColumnsOf(measures);
    start = comma + 1;
  }
}

double ReadSmoothing(const std::string& value) {
  double smoothing = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), smoothing);
  // from_chars reads up to the first character that does not fit, so the end has to be compared:
  // "1.5x" and "1,5" both stop early and are refused. It takes "." whatever the locale or
  // --decimal-separator says. It also reads "inf" and "nan", hence the test for a finite number.
  if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(smoothing) ||
      !(smoothing > 0)) {
    throw UsageError("--smoothing needs a number above 0, not '" + VisibleName(value) + "'");
  }
  return smoothing;
}

// Shared by --min-freq and --top, so the option's name is passed in for the message. Zero is
// accepted.
Count ReadCount(const std::string& option, const std::string& value) {
  Count count = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
  // A number too large for Count is reported by from_chars as an error; one that fits but lies
  // above kMaxCount is caught by the last test. Text after the digits, as in "12x", leaves end
  // short of the value's end.
  if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
      count > kMaxCount) {
    throw UsageError(option + " needs a whole number from 0 to " + std::to_string(kMaxCount) +
                     ", not '" + VisibleName(value) + "'");
  }
  return count;
}

// The names are compared exactly, so "CSV" is refused.
OutputFormat ReadOutputFormat(const std::string& value) {
  if (value == "tsv") return OutputFormat::kTsv;
  if (value == "csv") return OutputFormat::kCsv;
  if (value == "xlsx") return OutputFormat::kXlsx;
  throw UsageError("--output-format needs tsv, csv or xlsx, not '" + VisibleName(value) + "'");
}

// Walks the arguments; file-list options take every argument up to the next option.
class Parser {
 public:
  explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  CliArguments Parse() {
    while (position_ < arguments_.size()) {
      // The position moves past the option before Option runs, so Value and Files start at the
      // first argument after it.
      const std::string& argument = arguments_[position_++];
      // Reached by a word at the very start or after an option that has taken all it needs, as
      // FILE in "--all FILE". After --reference or --explore a plain word belongs to the file list
      // and does not come here.
      if (!IsOption(argument)) {
        throw UsageError("unexpected argument '" + VisibleName(argument) + "'");
      }
      Option(argument);
    }
    // A list file that names nothing is a list given: the run then says it has no data.
    const bool noReference = result_.settings.referenceFiles.empty() && !referenceListed_;
    const bool noExplored = result_.settings.exploredFiles.empty() && !exploredListed_;
    // Help and version are answered without files. They do not end the walk, though: an unknown
    // option or a missing value elsewhere on the line has already thrown by now.
    if (!result_.help && !result_.version && (noReference || noExplored)) {
      throw UsageError(noReference && noExplored ? "--reference and --explore are needed"
                       : noReference             ? "--reference is needed"
                                                 : "--explore is needed");
    }
    // The list files count as readers too: "--reference-list - --explore -" would need standard
    // input twice and is refused. A "-" written inside a list file counts as well, because its
    // names are already in the two file lists.
    CheckStandardInputOnce(
        {&result_.settings.referenceFiles, &result_.settings.exploredFiles, &listFiles_});
    // Tested here and not in Option, because --batch may follow --summary on the line.
    if (result_.summary && !result_.settings.batchMode) {
      throw UsageError("--summary needs --batch");
    }
    const TableView& view = result_.view;
    // The batch text file has a fixed form, word and MR, with no room for further columns. The
    // filter is compared with a default one, so an option that merely repeats a default value does
    // not count as a filter.
    if (result_.settings.batchMode && result_.format == OutputFormat::kTsv &&
        (!view.measures.empty() || view.filter != RowFilter{})) {
      throw UsageError(
          "with --batch, --measures, --min-freq, --top and --hide-mr1 need --output-format csv "
          "or xlsx");
    }
    // Catches only an explicit "-": an output that was not given compares unequal to every name
    // and is left to the next check.
    if (result_.format == OutputFormat::kXlsx && result_.output == kStandardOutputName) {
      throw UsageError("--output-format xlsx needs a file to write, not standard output");
    }
    // Batch mode is exempt because it has a default file name.
    if (result_.format == OutputFormat::kXlsx && !result_.settings.batchMode && !result_.output) {
      throw UsageError("--output-format xlsx needs --output");
    }
    if (!result_.help) RefuseClashes();
    return result_;
  }

 private:
  // Gathers the names this run would write and all names it reads, and leaves the comparison to
  // RefuseClashingOutputs. Each output goes with its option's name. The list files are included
  // although they have been read by now, since writing over them would destroy the user's lists.
  void RefuseClashes() const {
    std::vector<NamedOutput> outputs;
    // Outside batch mode a missing --output means standard output, so there is no name to compare.
    if (result_.output || result_.settings.batchMode) {
      outputs.emplace_back("--output", result_.output.value_or(kBatchOutputFileName));
    }
    if (result_.summary) outputs.emplace_back("--summary", *result_.summary);
    // A copy, because the other names are appended to it and the settings must keep the reference
    // files alone.
    std::vector<std::string> inputs = result_.settings.referenceFiles;
    inputs.insert(inputs.end(), result_.settings.exploredFiles.begin(),
                  result_.settings.exploredFiles.end());
    inputs.insert(inputs.end(), listFiles_.begin(), listFiles_.end());
    RefuseClashingOutputs(outputs, inputs);
  }

  // Handles one option and takes its values from the arguments. An option with a single value
  // replaces an earlier one, so "--level 95 --level 99" leaves 99. The four options that name
  // files add to their list instead, in the order of the line: "--reference a --reference-list L
  // --reference b" gives a, the names in L, then b.
  void Option(const std::string& option) {
    RunSettings& settings = result_.settings;
    if (option == "--reference") {
      Files(option, settings.referenceFiles);
    } else if (option == "--explore") {
      Files(option, settings.exploredFiles);
    } else if (option == "--reference-list") {
      ListedFiles(Value(option), settings.referenceFiles);
      // Set apart from the list itself, which stays empty when the list file names nothing.
      referenceListed_ = true;
    } else if (option == "--explore-list") {
      ListedFiles(Value(option), settings.exploredFiles);
      exploredListed_ = true;
    } else if (option == "--reference-format") {
      settings.referenceFormat = ReadFormat(option, Value(option));
    } else if (option == "--explore-format") {
      settings.exploredFormat = ReadFormat(option, Value(option));
    } else if (option == "--reference-encoding") {
      settings.referenceEncoding = ReadEncoding(option, Value(option));
    } else if (option == "--explore-encoding") {
      settings.exploredEncoding = ReadEncoding(option, Value(option));
    } else if (option == "--level") {
      // Kept as text, because a --decimal-separator that decides how it reads may still follow.
      settings.confidenceLevel = Value(option);
    } else if (option == "--all") {
      // The setting says the opposite of the option, so the option clears it; --ignore-case does
      // the same with caseSensitive.
      settings.positiveOnly = false;
    } else if (option == "--contains") {
      settings.referenceContainsExplored = true;
    } else if (option == "--ignore-case") {
      settings.caseSensitive = false;
    } else if (option == "--batch") {
      settings.batchMode = true;
    } else if (option == "--output") {
      result_.output = Value(option);
      // An empty argument is a value like any other to Value, for example from a quoted shell
      // variable that is not set, so it has to be refused here.
      if (result_.output->empty()) {
        throw UsageError("--output needs a file name");
      }
    } else if (option == "--summary") {
      result_.summary = Value(option);
      if (result_.summary->empty()) {
        throw UsageError("--summary needs a file name");
      }
    } else if (option == "--output-format") {
      result_.format = ReadOutputFormat(Value(option));
    } else if (option == "--measures") {
      result_.view.measures = ReadMeasures(Value(option));
      // Derived from the columns just stored and set in the same step, so that a second --measures
      // replaces both and the files are not counted for columns no longer asked for.
      settings.countFiles = NeedFiles(result_.view.measures);
    } else if (option == "--smoothing") {
      settings.measures.smoothing = ReadSmoothing(Value(option));
    } else if (option == "--correction") {
      const std::string& value = Value(option);
      const std::optional<Correction> correction = ReadCorrection(value);
      // ReadCorrection reports an unknown name by an empty result, so the message is made here.
      if (!correction) {
        throw UsageError("--correction needs none, bonferroni or sidak, not '" +
                         VisibleName(value) + "'");
      }
      settings.correction = *correction;
    } else if (option == "--min-freq") {
      result_.view.filter.minimumFrequency = ReadCount(option, Value(option));
    } else if (option == "--top") {
      // ReadCount has already held the number to kMaxCount when it is converted.
      result_.view.filter.top = static_cast<std::size_t>(ReadCount(option, Value(option)));
    } else if (option == "--hide-mr1") {
      result_.view.filter.hideMrOne = true;
    } else if (option == "--decimal-separator") {
      result_.decimalSeparator = ReadSeparator(Value(option));
    } else if (option == "--progress") {
      result_.progress = true;
    } else if (option == "--quiet") {
      result_.quiet = true;
    } else if (option == "--help") {
      result_.help = true;
    } else if (option == "--version") {
      result_.version = true;
    } else {
      // The whole argument is compared, so "--level=95" ends here as well: a value has to be an
      // argument of its own.
      throw UsageError("unknown option '" + VisibleName(option) + "'");
    }
  }

  // The value is taken as it stands, even when it starts with "--".
  const std::string& Value(const std::string& option) {
    // Equality is enough, as the position only moves forward after a check that an argument is
    // left. The reference returned points into the caller's vector, not into the Parser.
    if (position_ == arguments_.size()) {
      throw UsageError(option + " needs a value");
    }
    return arguments_[position_++];
  }

  // Takes arguments until the next option or the end of the line. In "--reference a b --explore c"
  // it starts at 1 and leaves the position at 3, on --explore, for Parse to read next.
  void Files(const std::string& option, FileList& list) {
    const std::size_t first = position_;
    while (position_ < arguments_.size() && !IsOption(arguments_[position_])) {
      list.push_back(arguments_[position_++]);
    }
    // Compares positions instead of asking whether the list is empty, because the list may hold
    // names from an earlier option.
    if (position_ == first) {
      throw UsageError(option + " needs at least one FILE");
    }
  }

  void ListedFiles(const std::string& listFile, FileList& list) {
    // Remembered for the checks at the end of Parse, which treat a list file as an input like the
    // files it names.
    listFiles_.push_back(listFile);
    AddListedFiles(listFile, list);
  }

  // Only a reference: the vector has to outlive the Parser and stay unchanged while it works.
  const std::vector<std::string>& arguments_;
  // Index of the next argument not yet taken, at most the number of arguments.
  std::size_t position_ = 0;
  CliArguments result_;
  FileList listFiles_;  // the files that list file names, read already
  bool referenceListed_ = false;
  bool exploredListed_ = false;
};

}  // namespace

// Adds up the "-" entries of all the lists together, since standard input can be read through only
// once: two in one list are refused just like one in each of two lists. The comparison is exact,
// so "./-" is an ordinary file name.
void CheckStandardInputOnce(std::initializer_list<const FileList*> lists) {
  std::size_t readers = 0;
  for (const FileList* list : lists) {
    readers += static_cast<std::size_t>(std::count(list->begin(), list->end(), kStandardInputName));
  }
  if (readers > 1) {
    throw UsageError("standard input ('-') can be listed only once");
  }
}

void AddListedFiles(const std::string& listFile, FileList& list) {
  if (listFile.empty()) {
    throw UsageError("a list of files needs a file name");
  }
  // The names are read in full before the first is added, so if reading throws, the caller's list
  // is unchanged.
  const FileList names = ReadNameList(listFile);
  list.insert(list.end(), names.begin(), names.end());
}

// Expects the arguments without the program's name, which Parse would refuse as an unexpected
// argument. The temporary Parser refers to the vector only until this statement ends.
CliArguments ParseArguments(const std::vector<std::string>& arguments) {
  return Parser(arguments).Parse();
}

int ReadFormat(const std::string& option, const std::string& value) {
  // The length is tested first, so an empty value never has its first character read. Demanding
  // exactly one character also refuses "05" and "+3".
  if (value.size() != 1 || value[0] < '0' || value[0] > '5') {
    throw UsageError(option + " needs a format from 0 to 5, not '" + VisibleName(value) + "'");
  }
  // Digits have consecutive codes, so '3' - '0' is 3.
  return value[0] - '0';
}

// Gives the name back exactly as typed once CheckEncodingName has accepted it.
std::string ReadEncoding(const std::string& option, const std::string& value) {
  try {
    CheckEncodingName(value);
  } catch (const Error&) {
    // The general Error becomes a UsageError, so that a mistyped encoding counts as a mistake on
    // the command line and the message names the option it came from.
    throw UsageError(option + " names an encoding that is not known: '" + VisibleName(value) + "'");
  }
  return value;
}

// For callers that walk the arguments with an index of their own. On entry at is the option's
// index, which must be inside the vector; on return it is that of the value, so the caller's next
// step reaches the following argument. With {"--format", "3"} and at 0 it returns "3" and leaves
// at 1. Parser::Value differs in that its position is already past the option.
const std::string& OptionValue(const std::vector<std::string>& arguments, std::size_t& at) {
  if (at + 1 == arguments.size()) {
    throw UsageError(arguments[at] + " needs a value");
  }
  return arguments[++at];
}

}  // namespace termsift::cli
