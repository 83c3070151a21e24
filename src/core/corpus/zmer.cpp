#include "corpus/zmer.h"

#include "corpus/readers.h"

namespace termsift {

void zmer(WordTable& Slovnik, FileList& JmenavStupuAktualne, int DruhVstupu, bool caseSensitive,
          ReadObserver& observer) {
  TidyFileList(JmenavStupuAktualne, observer);
  const FileList& files = JmenavStupuAktualne;
  switch (DruhVstupu) {
    case 0:
      ReadStandardText(Slovnik, files, caseSensitive, observer);
      break;
    case 1:
      ReadArabicText(Slovnik, files, caseSensitive, observer);
      break;
    case 2:
      ReadLineWords(Slovnik, files, caseSensitive, observer);
      break;
    case 3:
      ReadDelimitedWords(Slovnik, files, caseSensitive, u' ', observer);
      break;
    case 4:
      ReadDelimitedWords(Slovnik, files, caseSensitive, u'\t', observer);
      break;
    case 5:
      ReadConcordance(Slovnik, files, caseSensitive, observer);
      break;
    default:
      break;
  }
}

}  // namespace termsift
