#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/concordance/concordancesort.h"
#include "core/concordance/hitlist.h"
#include "gui/concordance/backgroundwork.h"

namespace termsift::gui {

// Sorts the lines of a concordance on a thread of its own, telling how many it has read, so that
// sorting millions of lines leaves the window free and can be cancelled. Context words compare
// as the results table compares words: in the user's language, letter case ignored.
class ConcordanceSorter : public BackgroundWork {
  Q_OBJECT

 public:
  explicit ConcordanceSorter(QObject* parent = nullptr) : BackgroundWork(parent) {}

  // Cancels the sort under way, if any, and sorts `hits` (found with `format`, the case setting
  // and `encoding`; they must not change meanwhile) in `order`.
  void Start(std::shared_ptr<const HitList> hits, int format, bool caseSensitive,
             std::string encoding, ConcordanceOrder order);

 signals:
  void Progress(std::size_t read, std::size_t total);
  // The sort of `hits` ended: `shown` holds them in `order`, unless the sort failed (`error`) or
  // was cancelled.
  void Finished(const std::shared_ptr<const HitList>& hits, ConcordanceOrder order,
                const std::shared_ptr<std::vector<std::uint32_t>>& shown, const QString& error,
                bool cancelled);
};

}  // namespace termsift::gui
