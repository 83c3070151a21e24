#include "core/corpus/input/filelist.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <optional>

#include "core/corpus/input/bytesource.h"
#include "core/corpus/parallel/onthreads.h"
#include "core/corpus/parallel/parallelcount.h"

namespace termsift {

namespace {

// The extension runs from the last "." to the end, unless a path separator or drive colon follows.
bool HasExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos && name.find_first_of("\\:/", dot + 1) == std::string::npos;
}

FileFacts FactsFrom(const struct stat& status) {
  return {true, static_cast<std::uint64_t>(status.st_size),
          static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// Only regular files (links followed) count: a directory cannot be read, and a FIFO or device
// could block the read or never end. Returns why any other name is passed over; `facts` holds
// those of a regular file.
std::optional<PassOverReason> WhyNotAFile(const std::string& name, FileFacts* facts = nullptr) {
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0) {
    return errno == ENAMETOOLONG ? PassOverReason::kNameTooLong : PassOverReason::kNoSuchFile;
  }
  if (S_ISREG(status.st_mode)) {
    if (facts) {
      *facts = FactsFrom(status);
    }
    return std::nullopt;
  }
  if (S_ISDIR(status.st_mode)) {
    return PassOverReason::kDirectory;
  }
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
    return PassOverReason::kDevice;
  }
  return S_ISFIFO(status.st_mode) ? PassOverReason::kFifo : PassOverReason::kNotRegularFile;
}

// What tidying makes of one non-empty entry: what it saw of the file the entry names, or why it
// passes the entry over.
struct Verdict {
  FileFacts facts;
  std::optional<PassOverReason> passedOver;
};

// Judges `entry`, which becomes the name looked for (".txt" added where that is the one).
Verdict Judge(std::string& entry) {
  Verdict verdict;
  if (IsStandardInput(entry)) {
    verdict.facts = FactsOf(entry);
    return verdict;
  }
  entry = NameToLookFor(std::move(entry));
  verdict.passedOver = WhyNotAFile(entry, &verdict.facts);
  return verdict;
}

// From this many entries on, a second thread judges the second half of a list: each entry is a
// look at the file system, apart from every other.
std::atomic<std::size_t> judgedOnTwoThreadsFrom{2048};

// The verdict on each entry of `list`, in order (none on an empty one), each entry becoming the
// name looked for.
std::vector<Verdict> JudgeEntries(FileList& list) {
  std::vector<Verdict> verdicts(list.size());
  const bool twoThreads = list.size() >= judgedOnTwoThreadsFrom.load(std::memory_order_relaxed) &&
                          CountingThreads() >= 2;
  const std::size_t parts = twoThreads ? 2 : 1;
  OnThreads(parts, [&list, &verdicts, parts](std::size_t part) {
    const std::size_t end = list.size() * (part + 1) / parts;
    for (std::size_t i = list.size() * part / parts; i < end; ++i) {
      if (!list[i].empty()) {
        verdicts[i] = Judge(list[i]);
      }
    }
  });
  return verdicts;
}

}  // namespace

FileFacts FactsOf(const std::string& name) {
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return {};
  }
  return FactsFrom(status);
}

// Standard input and a name with an extension stand as given. A name without one: kept as given
// when it names a regular file (Linux files often have no extension) or something else while the
// longer name names nothing; otherwise the name with ".txt", so that "corpus" finds corpus.txt.
std::string NameToLookFor(std::string entry) {
  if (IsStandardInput(entry) || HasExtension(entry)) {
    return entry;
  }
  const std::optional<PassOverReason> asGiven = WhyNotAFile(entry);
  if (!asGiven || *asGiven == PassOverReason::kNameTooLong) {
    return entry;
  }
  std::string longer = entry + ".txt";
  if (*asGiven != PassOverReason::kNoSuchFile &&
      WhyNotAFile(longer) == PassOverReason::kNoSuchFile) {
    return entry;
  }
  return longer;
}

void TidyFileList(FileList& list, ReadObserver& observer) {
  TidyFileListSeeing(list, observer);
}

std::vector<FileFacts> TidyFileListSeeing(FileList& list, ReadObserver& observer) {
  const std::vector<Verdict> verdicts = JudgeEntries(list);
  std::vector<FileFacts> facts;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string& entry = list[i];
    if (entry.empty()) {
      continue;
    }
    if (verdicts[i].passedOver) {
      observer.EntryPassedOver(entry, *verdicts[i].passedOver);
      continue;
    }
    if (kept != i) {
      list[kept] = std::move(entry);
    }
    facts.push_back(verdicts[i].facts);
    ++kept;
  }
  list.resize(kept);
  return facts;
}

namespace detail {
void SetJudgedOnTwoThreadsFrom(std::size_t entries) {
  judgedOnTwoThreadsFrom.store(entries, std::memory_order_relaxed);
}
}  // namespace detail

TidiedList Tidied(FileList list) {
  class Recording : public ReadObserver {
   public:
    explicit Recording(TidiedList& tidied) : tidied_(tidied) {}
    void EntryPassedOver(const std::string& entry, PassOverReason reason) override {
      tidied_.passedOver.emplace_back(entry, reason);
    }

   private:
    TidiedList& tidied_;
  };
  TidiedList tidied{list, std::move(list), {}, {}};
  Recording recording(tidied);
  tidied.facts = TidyFileListSeeing(tidied.files, recording);
  return tidied;
}

std::vector<FileFacts> TidyFileListAsAhead(FileList& list, const TidiedList& ahead,
                                           ReadObserver& observer) {
  if (list != ahead.given) {
    return TidyFileListSeeing(list, observer);
  }
  for (const auto& [entry, reason] : ahead.passedOver) {
    observer.EntryPassedOver(entry, reason);
  }
  list = ahead.files;
  return ahead.facts;
}

std::vector<std::uint64_t> SizesOf(std::span<const FileFacts> facts) {
  std::vector<std::uint64_t> sizes;
  sizes.reserve(facts.size());
  for (const FileFacts& file : facts) {
    sizes.push_back(file.size);
  }
  return sizes;
}

}  // namespace termsift
