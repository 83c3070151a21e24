// Usage: termsift-count-bench FILE|@LIST [FORMAT [CASE_SENSITIVE [PROGRESS]]]
// Counts FILE, or every file named in LIST (one name a line) as one list, as a keyword run would
// (format 0, case sensitive, by default) and prints the number of word types, of tokens, and the
// peak resident memory of the process. With PROGRESS 1 a run's progress meter follows the count,
// as in a keyword run, and the number of reports it made is printed too.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "core/common/error.h"
#include "core/corpus/zmer.h"
#include "core/run/progressmeter.h"
#include "core/run/runmessages.h"

namespace {

// Takes the reports as a window would, without showing them.
class CountingHost : public termsift::RunHost {
 public:
  void ShowMessage(std::string_view /*text*/) override {}
  void ShowResults() override {}
  std::filesystem::path BatchOutputDirectory() const override { return {}; }
  void Progress(const termsift::ProgressReport& /*progress*/) override { ++reports; }
  int reports = 0;
};

std::string PeakResidentMemory() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) {
      return line.substr(line.find_first_not_of(" \t", 6));
    }
  }
  return "unknown";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: " << argv[0] << " FILE|@LIST [FORMAT [CASE_SENSITIVE]]\n";
    return 2;
  }
  const int format = argc > 2 ? std::atoi(argv[2]) : 0;
  const bool caseSensitive = argc > 3 ? std::atoi(argv[3]) != 0 : true;
  const bool progress = argc > 4 && std::atoi(argv[4]) != 0;
  termsift::FileList files;
  if (argv[1][0] == '@') {
    std::ifstream list(argv[1] + 1);
    for (std::string name; std::getline(list, name);) {
      files.push_back(name);
    }
  } else {
    files.push_back(argv[1]);
  }
  termsift::WordTable table;
  CountingHost host;
  try {
    if (progress) {
      termsift::ProgressMeter meter(host);
      const termsift::ChunkMeterScope metered(&meter);
      termsift::MeteredReadObserver observer(host, meter);
      meter.StartCounting(termsift::kCountingReference, files);
      termsift::zmer(table, files, format, caseSensitive, observer);
      meter.FinishStep();
    } else {
      termsift::zmer(table, files, format, caseSensitive);
    }
  } catch (const termsift::Error& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  std::uint64_t tokens = 0;
  for (const termsift::WordTable::Entry& entry : table) {
    tokens += entry.cell.H;
  }
  std::cout << "types " << table.size() << " tokens " << tokens << " peak " << PeakResidentMemory();
  if (progress) {
    std::cout << " reports " << host.reports;
  }
  std::cout << '\n';
  return 0;
}
