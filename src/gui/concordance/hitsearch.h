#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/corpus/hits/hitsink.h"
#include "core/corpus/input/filelist.h"
#include "gui/concordance/backgroundwork.h"

namespace termsift::gui {

// Finds the hits of a word type in a list of files on a thread of its own and hands them to the
// GUI thread in batches, file by file, so a long search fills its window as it goes and can be
// cancelled between two chunks of a file.
class HitSearch : public BackgroundWork {
  Q_OBJECT

 public:
  explicit HitSearch(QObject* parent = nullptr) : BackgroundWork(parent) {}

  // Cancels the search under way, if any, and starts one for `wordType` (as the run's table
  // holds it) in the tidied list, read in `encoding` as the run read it.
  void Start(FileList files, int format, bool caseSensitive, std::string encoding,
             std::u16string wordType);

 signals:
  void FileStarted(const std::string& name, std::uint64_t size);
  void HitsFound(const std::vector<WordHit>& hits);
  void FileDone(std::optional<TextLayout> layout);
  // The search ended: `error` is empty when it read every file, "cancelled" never shows.
  void Finished(const QString& error, bool cancelled);
};

}  // namespace termsift::gui
