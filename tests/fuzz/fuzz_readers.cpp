// The six readers behind file-list tidying: the first byte chooses the format (low bits) and
// case folding (top bit), the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/common/error.h"
#include "core/corpus/letters/isletter.h"
#include "core/corpus/zmer.h"
#include "tests/fuzz/fuzzsupport.h"

namespace {

using namespace termsift;
using fuzz::Check;

// Keeps what zmer reports, in the order of the calls, so the checks after the run can compare
// whole lists. The line numbers are checked on arrival, as they are not stored.
class Recorder : public ReadObserver {
 public:
  void BeforeFile(const std::string& name) override { files.push_back(name); }
  void EntryPassedOver(const std::string& entry, PassOverReason reason) override {
    passedOver.emplace_back(entry, reason);
  }
  void LinesPassedOver(const std::string&, std::size_t count,
                       std::span<const std::size_t> firstLines) override {
    linesPassedOver += count;
    // The span may hold fewer numbers than `count`, as a sample of the first lines, but never none
    // and never more.
    Check(!firstLines.empty() && firstLines.size() <= count, "first line numbers fit the count");
    for (std::size_t i = 1; i < firstLines.size(); ++i) {
      Check(firstLines[i - 1] < firstLines[i], "line numbers rise");
    }
  }
  std::vector<std::string> files;
  std::vector<std::pair<std::string, PassOverReason>> passedOver;
  std::size_t linesPassedOver = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The remainder is taken of the whole byte, top bit included: 0x85 is 133, which gives format
  // 133 % 6 = 1 with case folded.
  const int format = data[0] % 6;
  const bool caseSensitive = (data[0] & 0x80) == 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string file = fuzz::WriteInput("input.txt", bytes);
  const std::string missing = (fuzz::WorkDirectory() / "missing.txt").string();
  const std::string folder = (fuzz::WorkDirectory() / "folder.d").string();
  // Inputs of one process share the work directory, so the folder mostly exists already;
  // create_directory then returns false and does not throw.
  std::filesystem::create_directory(folder);

  // Four kinds of entry: an empty name, the file with its last four characters (".txt") cut off, a
  // name that does not exist and a directory. The empty name has to vanish without a report, as
  // the expected list below has no entry for it.
  FileList list = {"", file.substr(0, file.size() - 4), missing, folder};
  WordTable table;
  Recorder recorder;
  try {
    zmer(table, list, format, caseSensitive, recorder);
  } catch (const Error&) {
    return 0;  // a count past the limit
  }
  // zmer rewrites the list it is given, so from here on `list` holds just the full path of the one
  // file.
  Check(list == FileList{file}, "tidying keeps the file and adds .txt");
  Check(recorder.files == FileList{file}, "the file is announced once");
  Check(recorder.passedOver ==
            std::vector<std::pair<std::string, PassOverReason>>{
                {missing, PassOverReason::kNoSuchFile}, {folder, PassOverReason::kDirectory}},
        "the missing name and the directory are reported");
  Check(format == 5 || recorder.linesPassedOver == 0, "only frequency lists pass lines over");

  for (const WordTable::Entry& entry : table) {
    Check(entry.cell.H >= 1, "every count is at least 1");
    Check(entry.word.find(u'\0') == std::u16string_view::npos, "no word holds U+0000");
    if (format <= 2 || format == 5) {
      Check(entry.word.find_first_of(u"\r\n") == std::u16string_view::npos,
            "line-based formats keep line ends out of words");
    }
    // The conditions overlap on purpose of the formats: 0 and 1 also pass the line-end check
    // above, while 3 and 4 are held to their own separator, a space or a TAB.
    if (format <= 1) {
      Check(!entry.word.empty(), "running-text words are not empty");
      for (const char16_t unit : entry.word) Check(IsLetter(unit), "running text is letters");
    }
    if (format == 3 || format == 4) {
      Check(!entry.word.empty(), "delimited words are not empty");
      Check(entry.word.find(format == 3 ? u' ' : u'\t') == std::u16string_view::npos,
            "no word holds its separator");
    }
    if (format == 5) {
      Check(entry.word.find(u'\t') == std::u16string_view::npos, "no listed word holds a TAB");
    }
  }

  // The same list read twice into a fresh table gives every count twice, in the same order.
  WordTable twice;
  // A copy of the list as already tidied, so both readings start from the same single file.
  FileList again = list;
  try {
    zmer(twice, again, format, caseSensitive);
    zmer(twice, again, format, caseSensitive);
  } catch (const Error&) {
    // Doubling can pass the count limit although one reading stayed below it, so an error here
    // ends the input without a failure.
    return 0;
  }
  Check(twice.size() == table.size(), "a second reading finds no other word types");
  // Comparing by index tests the order of the entries along with their counts; the equal sizes
  // checked above keep twice[i] in range.
  for (std::size_t i = 0; i < table.size(); ++i) {
    Check(twice[i].word == table[i].word && twice[i].cell.H == 2 * table[i].cell.H,
          "reading twice doubles every count");
  }
  return 0;
}
