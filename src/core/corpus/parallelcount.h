#pragma once

#include <functional>
#include <string>

#include "corpus/readobserver.h"
#include "corpus/wordtable.h"
#include "corpus/zmer.h"

namespace termsift {

// Counts the one file `file` into `table` as a reader does within a list, keeping nothing from
// one call to the next. It may call observer.BeforeFile, which the callers here ignore.
using CountOneFile =
    std::function<void(WordTable& table, const std::string& file, ReadObserver& observer)>;

// How many threads may count at once: the processors this process may run on.
unsigned CountingThreads();

// Whether counting `files` on `threads` threads is worth the cost of merging their tables: a
// list of several files large enough that counting, not merging, takes the time.
bool WorthCountingInParallel(const FileList& files, unsigned threads);

// Counts `files` into `table` exactly as calling countOne for each file in list order would:
// the same table, entry order and counts, the same reports, the same error at the same point
// (a file that cannot be read, a count that would pass kMaxCount) with the same table then.
// Files are counted on `threads` threads, each into a table of its own, and merged in list
// order on the calling thread, which calls observer.BeforeFile before merging each file.
// A file whose merge could pass kMaxCount, or whose count failed, is counted again from the
// state before it, one token at a time, so that any error and the table are those of a
// sequential count.
void CountFilesInParallel(WordTable& table, const FileList& files, const CountOneFile& countOne,
                          ReadObserver& observer, unsigned threads);

}  // namespace termsift
