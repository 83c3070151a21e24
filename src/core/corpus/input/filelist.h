#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/corpus/input/readobserver.h"

namespace termsift {

// A list of file names, one per entry (UTF-8, as the user typed or chose them).
using FileList = std::vector<std::string>;

// Tidies the list in place: empty entries and names of things that are not existing files are
// removed, each reported to `observer`. A name without an extension that names a regular file
// stays as it is; ".txt" is appended to one that names nothing (or a folder, when the longer
// name names something) before the existence test.
void TidyFileList(FileList& list, ReadObserver& observer = SilentReadObserver());

// What makes two names the same file, through links of either kind: its device and inode.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

// What tidying saw of a file it kept, so that later steps need not look again: its size and its
// identity (device and inode). `found` is false where the name named no regular file then (an
// empty name, standard input).
struct FileFacts {
  bool found = false;
  std::uint64_t size = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  FileIdentity Identity() const { return {device, inode}; }
};

// The FileFacts of `name` as they are now.
FileFacts FactsOf(const std::string& name);

// The name that reading `entry` reads, as tidying finds it: the entry as it stands, or, for a
// name without an extension that names no regular file, the name with ".txt" where that is the
// one (see TidyFileList).
//   NameToLookFor("corpus")  // "corpus.txt" when there is no file "corpus"
std::string NameToLookFor(std::string entry);

// As TidyFileList, giving the facts of each file kept, in the order of the tidied list.
std::vector<FileFacts> TidyFileListSeeing(FileList& list,
                                          ReadObserver& observer = SilentReadObserver());

// The size of each file, in order.
std::vector<std::uint64_t> SizesOf(std::span<const FileFacts> facts);

namespace detail {
// From how many entries on a list is tidied on two threads (2048 unless changed); tests make it
// small.
void SetJudgedOnTwoThreadsFrom(std::size_t entries);
}  // namespace detail

// A list tidied ahead of counting: the list as given, as tidying left it, with what tidying saw
// of each file kept and what it passed over, so that counting it soon after need not look at
// every file again.
struct TidiedList {
  FileList given;
  FileList files;
  std::vector<FileFacts> facts;
  std::vector<std::pair<std::string, PassOverReason>> passedOver;
};

// The list as counting will tidy it, without telling anyone what tidying passes over.
TidiedList Tidied(FileList list);

// When `list` is `ahead.given`, tidies it as `ahead` says, telling `observer` what tidying passed
// over, and returns the facts of the files kept; otherwise tidies it afresh.
std::vector<FileFacts> TidyFileListAsAhead(FileList& list, const TidiedList& ahead,
                                           ReadObserver& observer);

}  // namespace termsift
