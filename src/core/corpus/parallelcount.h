#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corpus/filebytes.h"
#include "corpus/readobserver.h"
#include "corpus/shortwordcounter.h"
#include "corpus/wordtable.h"
#include "corpus/zmer.h"

namespace termsift {

// Counts the one file `file` into `table` as a reader does within a list, keeping nothing from
// one call to the next. It may call observer.BeforeFile, which the callers here ignore.
using CountOneFile =
    std::function<void(WordTable& table, const std::string& file, ReadObserver& observer)>;

// Counts one piece of a file, read through `chunks`, into `table` through `shortWords`, as a
// reader counts a whole file; true when the text ended within the piece (at a zero code unit),
// so that nothing after it counts.
using CountPiece =
    std::function<bool(WordTable& table, ShortWordCounter& shortWords, FileChunks& chunks)>;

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

// Where a large text may be cut into `threads` pieces of about equal size for counting them at
// once: the offsets just past a line end (`lineEnd`, one code unit) near the points that divide
// the file after its first `skip` bytes. Empty when the file is too small for that to pay.
std::vector<std::uint64_t> CutsAfterLineEnds(const std::string& file, std::uint64_t skip,
                                             std::string_view lineEnd, unsigned threads);

// Counts the pieces of `file` from `skip` to the first cut, between the cuts, and from the last
// cut to the end exactly as counting them one after the other through `shortWords` would: the
// first here, every other on a thread of its own into a table of its own, merged in order. A
// piece whose count failed, or whose merge could pass kMaxCount, is counted again here from the
// state before it, so that any error and the table are those of counting front to back.
void CountPiecesInParallel(WordTable& table, ShortWordCounter& shortWords, const std::string& file,
                           std::uint64_t skip, std::span<const std::uint64_t> cuts,
                           const CountPiece& countPiece);

namespace detail {
// The smallest piece CutsAfterLineEnds makes (16 MiB unless changed); tests make it small.
void SetSmallestPiece(std::uint64_t size);
}  // namespace detail

}  // namespace termsift
