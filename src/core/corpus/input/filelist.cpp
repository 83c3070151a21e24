#include "core/corpus/input/filelist.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "core/corpus/input/bytesource.h"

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

// A name without an extension: kept as given when it names a regular file (Linux files often
// have no extension) or something else while the longer name names nothing; otherwise the name
// with ".txt", so that "corpus" finds corpus.txt.
std::string NameToLookFor(std::string name) {
  const std::optional<PassOverReason> asGiven = WhyNotAFile(name);
  if (!asGiven || *asGiven == PassOverReason::kNameTooLong) {
    return name;
  }
  std::string longer = name + ".txt";
  if (*asGiven != PassOverReason::kNoSuchFile &&
      WhyNotAFile(longer) == PassOverReason::kNoSuchFile) {
    return name;
  }
  return longer;
}

}  // namespace

FileFacts FactsOf(const std::string& name) {
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return {};
  }
  return FactsFrom(status);
}

void TidyFileList(FileList& list, ReadObserver& observer) {
  TidyFileListSeeing(list, observer);
}

std::vector<FileFacts> TidyFileListSeeing(FileList& list, ReadObserver& observer) {
  std::vector<FileFacts> facts;
  std::size_t kept = 0;
  for (std::string& entry : list) {
    if (entry.empty()) {
      continue;
    }
    FileFacts seen;
    if (IsStandardInput(entry)) {
      seen = FactsOf(entry);
    } else {
      if (!HasExtension(entry)) {
        entry = NameToLookFor(std::move(entry));
      }
      if (const std::optional<PassOverReason> reason = WhyNotAFile(entry, &seen)) {
        observer.EntryPassedOver(entry, *reason);
        continue;
      }
    }
    if (&list[kept] != &entry) {
      list[kept] = std::move(entry);
    }
    facts.push_back(seen);
    ++kept;
  }
  list.resize(kept);
  return facts;
}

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
