/*
 * Reads the command line of a concordance, finds each occurrence of one word type in the files and
 * writes one line a hit. Parsing only fills the settings and throws UsageError; the run then works
 * on those settings. It goes in two passes over the files: the first collects the hits, the second
 * reads the text around them again while the lines are written. So the files must be readable
 * twice, with the same encoding both times. Nothing goes to the output until at least one hit is
 * known.
 */
#include "cli/concordancecommand.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <numeric>

#include "cli/cliarguments.h"
#include "cli/clirun.h"
#include "cli/exitstatus.h"
#include "cli/terminalhost.h"
#include "core/common/rowtext.h"
#include "core/common/textfile.h"
#include "core/common/utf.h"
#include "core/concordance/concordancetable.h"
#include "core/concordance/contexts.h"
#include "core/concordance/hitlist.h"
#include "core/corpus/hits/findhits.h"
#include "core/corpus/input/bytesource.h"

namespace termsift::cli {

// The defaults told here (format 0, encoding auto, 50 characters, position order) are set in
// ConcordanceArguments; change both together.
const char* const kConcordanceHelpText =
    R"(Usage: termsift-cli concordance [--format N] [--encoding NAME] [--ignore-case]
                                [--context C] [--sort position|1L|2L|3L|1R|2R|3R] WORD FILE...

Writes every occurrence of the word type WORD in the files, as a keyword run with the same
format, encoding and case setting counts it, one line a hit: TSV with the header line
"file TAB line TAB left TAB node TAB right", UTF-8 with byte-order mark and CR LF line ends. The
file name is written as the batch file writes it; TAB, CR and LF inside the texts become the
control pictures U+2409, U+240D and U+240A. The number of lines after the header is the count
of WORD that `termsift-cli count` gives with the same options.

  --format N       format of the files, 0 to 4 (default 0); a frequency list (5) holds no text
  --encoding NAME  encoding of the files, as for --reference-encoding (default auto); the
                   contexts are read back in it too
  --ignore-case    fold letter case as a run with --ignore-case: every case variant is a hit,
                   and WORD is lower-cased too
  --context C      characters (UTF-16 code units) of context on each side (default 50)
  --sort ORDER     position: by file and position (default); 1L, 2L, 3L: by the first, second
                   or third word left of the node; 1R, 2R, 3R: right of it. Words compare with
                   letter case ignored, code unit by code unit; ties keep their position order
  --help           show this text

In Arabic text (format 1) WORD matches as the reader makes word types: alef forms unified,
tatweel and vowel marks left out; the node is shown as written.
Exit status: 0 hits written, 1 no hit or an error, 2 a usage error.
)";

namespace {

// The whole text must be one plain number: "50x" is refused because from_chars stops before the x,
// "-1" because an unsigned type takes no sign, and a number too large for size_t through the error
// code. 100000 passes, 100001 does not.
std::size_t ContextWidth(const std::string& text) {
  std::size_t width = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), width);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || width > 100000) {
    throw UsageError("--context needs a number of characters from 0 to 100000, not '" + text + "'");
  }
  return width;
}

}  // namespace

// Options may stand before, between or after the names. The first argument without "--" is WORD
// and later ones are files: {"Haus", "--context", "20", "a.txt"} gives the word Haus, width 20 and
// one file. A lone "-" counts as a name here.
ConcordanceArguments ParseConcordanceArguments(const std::vector<std::string>& arguments) {
  ConcordanceArguments result;
  bool haveWord = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    // Each call moves `at` onto the next argument, so a branch calls it once; the loop's ++at then
    // steps past the value. `argument` was bound before the move and still names the option.
    const auto value = [&]() -> const std::string& { return OptionValue(arguments, at); };
    if (!argument.starts_with("--")) {
      if (haveWord) {
        result.files.push_back(argument);
      } else {
        result.word = argument;
        haveWord = true;
      }
    } else if (argument == "--format") {
      result.format = ReadFormat(argument, value());
    } else if (argument == "--encoding") {
      result.encoding = ReadEncoding(argument, value());
    } else if (argument == "--ignore-case") {
      result.caseSensitive = false;
    } else if (argument == "--context") {
      result.context = ContextWidth(value());
    } else if (argument == "--sort") {
      // Kept in a variable because the message needs it too; a second value() would take the
      // argument after it.
      const std::string& name = value();
      const std::optional<ConcordanceOrder> order = ConcordanceOrderNamed(name);
      if (!order) {
        throw UsageError("--sort takes position, 1L, 2L, 3L, 1R, 2R or 3R, not '" + name + "'");
      }
      result.order = *order;
    } else if (argument == "--help") {
      result.help = true;
    } else {
      throw UsageError("unknown option '" + argument + "'");
    }
  }
  // Checked after the loop, since --help may come last and lifts the need for a word and files.
  if (!result.help && (!haveWord || result.files.empty())) {
    throw UsageError("concordance needs a WORD and at least one FILE");
  }
  return result;
}

int RunConcordance(const ConcordanceArguments& arguments, std::ostream& out, std::ostream& messages,
                   bool showProgress) {
  return ExitStatusOf(messages, [&] {
    // ReadFormat lets 5 through, so a frequency list is turned away here, before a file is
    // searched.
    if (!FormatHoldsText(arguments.format)) {
      throw Error("A frequency list holds no text to show.");
    }
    for (const std::string& file : arguments.files) {
      if (IsStandardInput(file)) {
        throw Error(
            "A concordance reads its files again for the text around each hit and "
            "cannot take standard input.");
      }
    }
    // This command has no --quiet or --progress, so showProgress alone decides about the progress
    // line; the path is empty because no batch file is written.
    TerminalHost host(messages, ChatterFor(false, false, showProgress), std::filesystem::path());
    // A copy, because tidying changes the list and may leave it empty even though the parser asked
    // for a file.
    FileList files = arguments.files;
    TidyFileList(files, host);
    if (files.empty()) {
      messages << "None of the files exists.\n";
      return kExitFailure;
    }
    // The typed word is brought into the form in which the reader makes word types. It needs the
    // same format and case setting as FindHits below, or the two would not match.
    const std::u16string word =
        SearchedWordType(FromUtf8(arguments.word), arguments.format, arguments.caseSensitive);
    HitList hits;
    FindHits(files, arguments.format, arguments.caseSensitive, word, hits, host,
             arguments.encoding);
    if (hits.empty()) {
      messages << "The word type \"" << ToUtf8(word) << "\" occurs in none of the files.\n";
      return kExitFailure;
    }
    // The order is a separate list of numbers, which WriteConcordance takes along with the hits.
    const std::vector<std::uint32_t> order =
        SortHits(hits, arguments.format, arguments.caseSensitive, arguments.order, PlainWordLess,
                 arguments.encoding);
    // Lines in position order go forward through each file; sorted ones jump about.
    ContextReader reader(arguments.encoding, arguments.order == ConcordanceOrder::kPosition
                                                 ? ReadPattern::kForward
                                                 : ReadPattern::kAnywhere);
    // Cleared so that a value left by the reading above is not taken for the cause of a failed
    // write.
    errno = 0;
    out << kUtf8ByteOrderMark;
    WriteConcordance(hits, order, reader, ContextSettings{arguments.context, false},
                     RowFormat::kTsv, [&out](std::string_view line) { out << line << kLineEnd; });
    // Comes before the success status, because a buffered stream may show a failed write only once
    // it is flushed.
    FinishStandardOutput(out);
    return kExitSuccess;
  });
}

}  // namespace termsift::cli
