#include "corpus/zmer.h"

#include <functional>

#include "corpus/parallelcount.h"
#include "corpus/readers.h"

namespace termsift {

namespace {

using Reader = std::function<void(WordTable&, const FileList&, bool, ReadObserver&)>;

Reader ReaderOf(int format) {
  switch (format) {
    case 0:
      return ReadStandardText;
    case 1:
      return ReadArabicText;
    case 2:
      return ReadLineWords;
    case 3:
      return
          [](WordTable& table, const FileList& files, bool caseSensitive, ReadObserver& observer) {
            ReadDelimitedWords(table, files, caseSensitive, u' ', observer);
          };
    case 4:
      return
          [](WordTable& table, const FileList& files, bool caseSensitive, ReadObserver& observer) {
            ReadDelimitedWords(table, files, caseSensitive, u'\t', observer);
          };
    case 5:
      return ReadConcordance;
    default:
      return nullptr;
  }
}

}  // namespace

void zmer(WordTable& Slovnik, FileList& JmenavStupuAktualne, int DruhVstupu, bool caseSensitive,
          ReadObserver& observer) {
  TidyFileList(JmenavStupuAktualne, observer);
  const FileList& files = JmenavStupuAktualne;
  const Reader reader = ReaderOf(DruhVstupu);
  if (!reader) {
    return;
  }
  const unsigned threads = CountingThreads();
  if (!WorthCountingInParallel(files, threads)) {
    reader(Slovnik, files, caseSensitive, observer);
    return;
  }
  // Each file is read by the same reader, alone; the merge keeps the result the same.
  const CountOneFile countOne = [&reader, caseSensitive](WordTable& table, const std::string& file,
                                                         ReadObserver& fileObserver) {
    reader(table, FileList{file}, caseSensitive, fileObserver);
  };
  CountFilesInParallel(Slovnik, files, countOne, observer, threads);
}

}  // namespace termsift
