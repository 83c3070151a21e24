#include "corpus/zmer.h"

#include "corpus/readers.h"

namespace termsift {

void zmer(WordTable& Slovnik, FileList& JmenavStupuAktualne, int DruhVstupu, bool caseSensitive) {
  TidyFileList(JmenavStupuAktualne);
  const FileList& files = JmenavStupuAktualne;
  switch (DruhVstupu) {
    case 0:
      ReadStandardText(Slovnik, files, caseSensitive);
      break;
    case 1:
      ReadArabicText(Slovnik, files, caseSensitive);
      break;
    case 2:
      ReadLineWords(Slovnik, files, caseSensitive);
      break;
    case 3:
      ReadDelimitedWords(Slovnik, files, caseSensitive, u' ');
      break;
    case 4:
      ReadDelimitedWords(Slovnik, files, caseSensitive, u'\t');
      break;
    case 5:
      ReadConcordance(Slovnik, files, caseSensitive);
      break;
    default:
      break;
  }
}

}  // namespace termsift
