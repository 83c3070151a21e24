// Usage: termsift-hits-bench WORD FILE [FORMAT [CASE_SENSITIVE]]
// Finds every hit of WORD in FILE as a concordance does (format 0, case sensitive, by default)
// and prints the number of hits, the peak resident memory of the process, and that memory less
// its base, per hit. The base is the peak after a search for the empty word type, which no text
// holds: the program with its reading buffers, but no hits.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "core/common/error.h"
#include "core/common/utf.h"
#include "core/concordance/hitlist.h"
#include "core/corpus/hits/findhits.h"

namespace {

long PeakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) {
      return std::atol(line.c_str() + 6);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: " << argv[0] << " WORD FILE [FORMAT [CASE_SENSITIVE]]\n";
    return 2;
  }
  const int format = argc > 3 ? std::atoi(argv[3]) : 0;
  const bool caseSensitive = argc > 4 ? std::atoi(argv[4]) != 0 : true;
  termsift::HitList hits;
  try {
    termsift::HitList none;
    termsift::FindHits({argv[2]}, format, caseSensitive, u"", none);
  } catch (const termsift::Error& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  const long base = PeakResidentKilobytes();
  try {
    termsift::FindHits(
        {argv[2]}, format, caseSensitive,
        termsift::SearchedWordType(termsift::FromUtf8(argv[1]), format, caseSensitive), hits);
  } catch (const termsift::Error& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  const long peak = PeakResidentKilobytes();
  std::cout << "hits " << hits.size() << "\npeak " << peak << " kB\nbytes per hit "
            << (hits.empty()
                    ? 0.0
                    : 1024.0 * static_cast<double>(peak - base) / static_cast<double>(hits.size()))
            << '\n';
  return 0;
}
