#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/corpus/hits/hitsink.h"
#include "core/corpus/input/filelist.h"

namespace termsift::gui {

// Finds the hits of a word type in a list of files on a thread of its own and hands them to the
// GUI thread in batches, file by file, so a long search fills its window as it goes and can be
// cancelled between two chunks of a file.
class HitSearch : public QObject {
  Q_OBJECT

 public:
  explicit HitSearch(QObject* parent = nullptr);
  // Cancels a search under way and waits for its thread.
  ~HitSearch() override;

  // Cancels the search under way, if any, and starts one for `wordType` (as the run's table
  // holds it) in the tidied list.
  void Start(FileList files, int format, bool caseSensitive, std::u16string wordType);
  void Cancel();
  // Cancels the search under way and drops whatever it has still to hand over.
  void Abandon();
  bool IsRunning() const { return thread_.joinable() && !finished_; }

 signals:
  void FileStarted(const std::string& name, std::uint64_t size);
  void HitsFound(const std::vector<WordHit>& hits);
  void FileDone(std::optional<TextLayout> layout);
  // The search ended: `error` is empty when it read every file, "cancelled" never shows.
  void Finished(const QString& error, bool cancelled);

 private:
  void Stop();
  // Runs `call` on the GUI thread unless a newer search has started by then.
  template <class Call>
  void Post(std::uint64_t search, Call call);

  std::thread thread_;
  std::shared_ptr<std::atomic<bool>> cancel_;
  std::uint64_t search_ = 0;  // the newest search; posts of older ones are dropped
  bool finished_ = true;
};

}  // namespace termsift::gui
