#pragma once

#include <string>

#include "core/corpus/counts/wordtable.h"
#include "core/corpus/input/encodingname.h"
#include "core/corpus/input/filelist.h"
#include "core/stats/correction.h"
#include "core/stats/measures.h"

namespace termsift {

// What a keyword run reads from the main window's controls.
struct RunSettings {
  FileList exploredFiles;   // lines of the explored list; tidied in place by an interactive run
  int exploredFormat = 0;   // format index 0 to 5
  FileList referenceFiles;  // lines of the reference list; tidied in place by every run
  int referenceFormat = 0;
  // The encodings the two lists are read in: kAutoEncoding (each format's own rule) or a name
  // ICU knows, such as "windows-1251".
  std::string exploredEncoding{kAutoEncoding};
  std::string referenceEncoding{kAutoEncoding};
  bool caseSensitive = true;
  std::string confidenceLevel = "95";  // text of the confidence-level edit, UTF-8
  bool positiveOnly = true;
  bool referenceContainsExplored = false;
  bool batchMode = false;
  char16_t decimalSeparator = u'.';
  Correction correction = Correction::kNone;  // for the word types of the text to explore
  MeasureOptions measures;
  // Counts each file alone too, after the lists, for the measures of spread over the files
  // (NeedFiles); an interactive run only.
  bool countFiles = false;
  // Tables counted beforehand (frequency lists held in memory), read in place of the files of
  // their list, which then stays as it is; the run copies them. A batch run reads its explored
  // files and ignores `exploredTable`.
  const WordTable* referenceTable = nullptr;
  const WordTable* exploredTable = nullptr;
};

}  // namespace termsift
