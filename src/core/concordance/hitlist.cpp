/*
 * Collects hits file by file into one numbered list and finds the file of a hit again from
 * firstHit, the count of hits held when each file was added.
 */
#include "core/concordance/hitlist.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/corpus/hits/findhits.h"
#include "core/corpus/input/listencoding.h"

namespace termsift {

void HitList::AddFile(std::string name, std::uint64_t size) {
  files_.push_back(File{std::move(name), std::nullopt, size, size_});
}

std::size_t HitList::FileOf(std::size_t index) const {
  // Files without hits share firstHit with the next one, and the search passes over them: with 0,
  // 5, 5, hit 5 belongs to file 2 and hit 4 to file 0.
  const auto after =
      std::upper_bound(files_.begin(), files_.end(), index,
                       [](std::size_t hit, const File& file) { return hit < file.firstHit; });
  return static_cast<std::size_t>(after - files_.begin()) - 1;
}

std::size_t HitList::HitsIn(std::size_t file) const {
  const std::size_t end = file + 1 < files_.size() ? files_[file + 1].firstHit : size_;
  return end - files_[file].firstHit;
}

void FindHits(const FileList& files, int format, bool caseSensitive, std::u16string_view wordType,
              HitList& hits, ReadObserver& observer, const std::string& encoding) {
  CheckEncodingName(encoding);
  const ListEncodingScope encoded(encoding);
  for (const std::string& file : files) {
    observer.BeforeFile(file);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // A size that cannot be had is kept as 0. The file must be added before its hits, as SetLayout
    // writes to the last one.
    hits.AddFile(file, error ? 0 : size);
    hits.SetLayout(FindWordHits(file, format, caseSensitive, wordType,
                                [&hits](const WordHit& hit) { hits.Add(hit); }));
  }
}

}  // namespace termsift
