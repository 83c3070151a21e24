#pragma once

#include <string>
#include <vector>

#include "corpus/wordtable.h"
#include "corpus/zmer.h"
#include "results/resultlist.h"
#include "run/runhost.h"
#include "run/runsettings.h"

namespace termsift {

// The state one keyword run shares with the steps it calls.
struct TRunContext {
  RunSettings& settings;
  RunHost& host;
  ResultList& results;
  WordTable explored;
  WordTable reference;
  std::vector<std::string> batchOutput;  // lines of the batch output file, UTF-8
  FileList currentFiles;                 // batch run: the explored line being processed
};

}  // namespace termsift
