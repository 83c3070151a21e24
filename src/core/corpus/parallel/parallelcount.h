#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/corpus/counts/shortwordcounter.h"
#include "core/corpus/counts/sharehandoff.h"
#include "core/corpus/counts/wordtable.h"
#include "core/corpus/input/filebytes.h"
#include "core/corpus/input/readobserver.h"
#include "core/corpus/zmer.h"

namespace termsift {

// Counts the files of a group into `table`, in order, as a reader counts a list, telling
// `observer` of each file before it is opened.
using CountFiles =
    std::function<void(WordTable& table, const FileList& files, ReadObserver& observer)>;

// Counts one piece of a file, read through `chunks`, into `table` through `shortWords`, as a
// reader counts a whole file; the file offset of the zero code unit when the text ended within
// the piece there, so that nothing after it counts.
using CountPiece = std::function<std::optional<std::uint64_t>(
    WordTable& table, ShortWordCounter& shortWords, FileChunks& chunks)>;

// Reads a file's text through `chunks` from its start and counts the word types of `share` into
// `table` through `shortWords`, handing the words of the other shares on, as a reader counts a
// whole file; the file offset of the zero code unit when the text ended there.
using CountShare = std::function<std::optional<std::uint64_t>(
    WordTable& table, ShortWordCounter& shortWords, FileChunks& chunks, const WordShare& share)>;

// How many threads may count at once: the processors this process may run on.
unsigned CountingThreads();

// The files of a list in as many groups of consecutive files as there are threads (at most
// four), of about equal size in bytes: the units that threads count at once. Empty when the list is
// not worth counting on several threads: one thread, one file, less than 8 MiB a group, or a
// group that holds more than three quarters of the bytes.
std::vector<FileList> GroupsForThreads(const FileList& files, unsigned threads);
// The same with the sizes of the files, in order, taken beforehand.
std::vector<FileList> GroupsForThreads(const FileList& files, std::span<const std::uint64_t> sizes,
                                       unsigned threads);

// Counts the groups into `table` exactly as calling countFiles for each group in list order
// would: the same table, entry order and counts, the same observer calls in the same order, the
// same error at the same point (a file that cannot be read, a count that would pass kMaxCount,
// the observer stopping the count before a file) with the same table then. The first group is
// counted on the calling thread, into `table` and telling `observer` as it goes; each other on a
// thread of its own into a table of its own, which is merged in list order afterwards, when the
// observer hears what the group's count told it. A group whose merge could pass kMaxCount, or
// whose count failed, is counted again from the state before it, so that any error and the
// table are those of a sequential count. Where the observer stops the count as it hears of a
// group's file, the files of the group before that one are counted again, each announced by
// observer.BeforeFileAgain.
void CountGroupsInParallel(WordTable& table, std::span<const FileList> groups,
                           const CountFiles& countFiles, ReadObserver& observer);

// Where a large text may be cut into `threads` pieces (at most four) of about equal size for
// counting them at once: the offsets just past a line end (`lineEnd`, one code unit) near the
// points that divide the file after its first `skip` bytes. Empty when the file is too small for
// that to pay.
std::vector<std::uint64_t> CutsAfterLineEnds(const std::string& file, std::uint64_t skip,
                                             std::string_view lineEnd, unsigned threads);

// Counts the pieces of `file` from `skip` to the first cut, between the cuts, and from the last
// cut to the end exactly as counting them one after the other through `shortWords` would: the
// first here, every other on a thread of its own into a table of its own, merged in order. A
// piece whose count failed, or whose merge could pass kMaxCount, is counted again here from the
// state before it, so that any error and the table are those of counting front to back. Returns
// the offset of the zero code unit that ended the text, if one did.
std::optional<std::uint64_t> CountPiecesInParallel(WordTable& table, ShortWordCounter& shortWords,
                                                   const std::string& file, std::uint64_t skip,
                                                   std::span<const std::uint64_t> cuts,
                                                   const CountPiece& countPiece);

// Whether counting a text in shares of its word types (CountSharesInParallel) beats counting it in
// pieces: when `sample`, a table of the first words of the text, shows that new word types keep
// coming, as the pieces would each make a table nearly as large as the whole and take long to
// merge.
bool CountInShares(const WordTable& sample);

// What CountSharesInParallel did: whether it counted the text, and where a zero code unit ended
// it.
struct SharesCounted {
  bool counted = false;
  std::optional<std::uint64_t> endedAtZero;
};

// Counts the text of `file` from `skip` on `threads` threads at once (at most four), each
// counting the word types of its own share into a table of its own, and joins the tables into
// `table`, which must be empty, in the order in which the word types first occur: the table of
// counting the text front to back, with one thread's memory. The calling thread alone reads the
// text, telling the chunk meter of the chunks read, counts the first share and hands the words of
// the others on to their threads, in order (`countShare` reads it through a ShareSink). Counts
// nothing and leaves the table empty when a count failed or was stopped, or the text is too long
// for it, so that the caller counts the text itself and meets the failure in its place.
SharesCounted CountSharesInParallel(WordTable& table, const std::string& file, std::uint64_t skip,
                                    unsigned threads, const CountShare& countShare);

namespace detail {
// The smallest piece CutsAfterLineEnds makes (16 MiB unless changed), and the smallest group
// GroupsForThreads makes (8 MiB); tests make them small.
void SetSmallestPiece(std::uint64_t size);
void SetSmallestGroup(std::uint64_t size);
// How many words CountSharesInParallel hands on to a share's thread at a time (4096 unless
// changed); tests make it small.
void SetRelayBatchWords(std::size_t words);
// How many texts CountSharesInParallel counted so far, so that tests see which way was taken.
std::size_t TextsCountedInShares();
}  // namespace detail

}  // namespace termsift
