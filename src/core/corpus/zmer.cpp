/*
 * Counts the words of a list of files into one table, in one of six input formats. The encoding
 * name is checked first, then the list is tidied in place, and the file sizes that tidying yields
 * decide how the work is split. Either one reader goes through the whole list and may spread a
 * large file over several threads, or groups of files are counted in parallel with a
 * single-threaded reader for each.
 */
#include "core/corpus/zmer.h"

#include <functional>

#include "core/corpus/formats/readers.h"
#include "core/corpus/input/listencoding.h"
#include "core/corpus/parallel/parallelcount.h"

namespace termsift {

namespace {

using Reader = std::function<void(WordTable&, const FileList&, bool, ReadObserver&)>;

// `threads`: how many threads one large file of running text may be counted on.
Reader ReaderOf(int format, unsigned threads) {
  switch (format) {
    case 0:
      return [threads](WordTable& table, const FileList& files, bool caseSensitive,
                       ReadObserver& observer) {
        ReadStandardText(table, files, caseSensitive, observer, threads);
      };
    case 1:
      return [threads](WordTable& table, const FileList& files, bool caseSensitive,
                       ReadObserver& observer) {
        ReadArabicText(table, files, caseSensitive, observer, threads);
      };
    case 2:
      // Formats 2 to 5 take no thread count, so `threads` has no effect on them.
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
    // An empty function tests false, which is how the caller notices an unknown format.
    default:
      return nullptr;
  }
}

}  // namespace

void zmer(WordTable& Slovnik, FileList& JmenavStupuAktualne, int DruhVstupu, bool caseSensitive,
          ReadObserver& observer, const std::string& encoding, const TidiedList* tidiedAhead) {
  CheckEncodingName(encoding);
  // Named so that it lives until the function returns; a temporary would be destroyed at the end
  // of this statement, before any file is read.
  const ListEncodingScope encoded(encoding);
  const std::vector<FileFacts> facts =
      tidiedAhead ? TidyFileListAsAhead(JmenavStupuAktualne, *tidiedAhead, observer)
                  : TidyFileListSeeing(JmenavStupuAktualne, observer);
  const FileList& files = JmenavStupuAktualne;
  const unsigned threads = CountingThreads();
  const std::vector<FileList> groups = GroupsForThreads(files, SizesOf(facts), threads);
  if (groups.empty()) {
    // One file at a time, each large one on every thread.
    if (const Reader reader = ReaderOf(DruhVstupu, threads)) {
      reader(Slovnik, files, caseSensitive, observer);
    }
    return;
  }
  // The groups already run side by side, so each reader gets one thread.
  const Reader reader = ReaderOf(DruhVstupu, 1);
  if (!reader) {
    return;
  }
  // Each group is read by the same reader, alone; the merge keeps the result the same.
  const CountFiles countFiles = [&reader, caseSensitive](WordTable& table, const FileList& group,
                                                         ReadObserver& groupObserver) {
    reader(table, group, caseSensitive, groupObserver);
  };
  // `countFiles` holds `reader` by reference, so the counting must be over when this call returns.
  CountGroupsInParallel(Slovnik, groups, countFiles, observer);
}

}  // namespace termsift
