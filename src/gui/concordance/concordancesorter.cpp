/*
 * Sorts a shared list of hits away from the GUI thread and hands back hit numbers in the new
 * order. The job owns what it needs by value and keeps the hit list alive through its shared
 * pointer. Its signals go through Post and PostEnd, so they are emitted on the GUI thread, and
 * those of a sort since replaced are dropped.
 */
#include "gui/concordance/concordancesorter.h"

#include <QCollator>
#include <QLocale>
#include <QStringView>
#include <exception>
#include <utility>

namespace termsift::gui {

namespace {

// Tells the GUI thread how far the sort has read every so many hits.
constexpr std::size_t kProgressStep = std::size_t{1} << 16;

}  // namespace

void ConcordanceSorter::Start(std::shared_ptr<const HitList> hits, int format, bool caseSensitive,
                              std::string encoding, ConcordanceOrder order) {
  Run([this, hits = std::move(hits), format, caseSensitive, encoding = std::move(encoding), order,
       locale = QLocale()](std::uint64_t job, const std::atomic<bool>& cancel) {
    // A collator of this thread's own: a collator is not shared between threads.
    QCollator collator{locale};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const WordLess less = [&collator](std::u16string_view a, std::u16string_view b) {
      return collator.compare(QStringView(a.data(), static_cast<qsizetype>(a.size())),
                              QStringView(b.data(), static_cast<qsizetype>(b.size()))) < 0;
    };
    // Held by a shared pointer so that a long result passes through the queued call and the signal
    // without being copied.
    auto shown = std::make_shared<std::vector<std::uint32_t>>();
    QString error;
    const std::size_t total = hits->size();
    try {
      *shown = SortHits(*hits, format, caseSensitive, order, less, encoding,
                        [this, job, total, &cancel](std::size_t read) {
                          // Only multiples of 65536 are passed on, which keeps the GUI thread's
                          // event queue short.
                          if (read % kProgressStep == 0) {
                            Post(job, [this, read, total] { emit Progress(read, total); });
                          }
                          return !cancel;
                        });
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
    }
    // An error wins over a cancel, and a cancel that comes just after the sort completed still
    // counts as one.
    const bool cancelled = cancel && error.isEmpty();
    PostEnd(job, [this, hits, order, shown, error, cancelled] {
      emit Finished(hits, order, shown, error, cancelled);
    });
  });
}

}  // namespace termsift::gui
