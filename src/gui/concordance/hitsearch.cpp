#include "gui/concordance/hitsearch.h"

#include <QMetaObject>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/corpus/hits/findhits.h"
#include "core/corpus/input/chunkmeter.h"

namespace termsift::gui {

namespace {

constexpr std::size_t kBatch = 1 << 14;

struct Cancelled {};

// Stops the reading between two chunks once the search is cancelled.
class CancelMeter final : public ChunkMeter {
 public:
  explicit CancelMeter(const std::atomic<bool>& cancel) : cancel_(cancel) {}
  void ChunkRead(std::size_t) override {
    if (cancel_) throw Cancelled{};
  }

 private:
  const std::atomic<bool>& cancel_;
};

}  // namespace

HitSearch::HitSearch(QObject* parent) : QObject(parent) {}

HitSearch::~HitSearch() {
  Stop();
}

void HitSearch::Stop() {
  if (cancel_) *cancel_ = true;
  if (thread_.joinable()) thread_.join();
}

void HitSearch::Cancel() {
  if (cancel_) *cancel_ = true;
}

void HitSearch::Abandon() {
  Cancel();
  ++search_;
  finished_ = true;
}

template <class Call>
void HitSearch::Post(std::uint64_t search, Call call) {
  QMetaObject::invokeMethod(
      this,
      [this, search, call = std::move(call)]() mutable {
        if (search == search_) call();
      },
      Qt::QueuedConnection);
}

void HitSearch::Start(FileList files, int format, bool caseSensitive, std::u16string wordType) {
  Stop();
  const std::uint64_t search = ++search_;
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  finished_ = false;
  thread_ = std::thread([this, search, cancel = cancel_, files = std::move(files), format,
                         caseSensitive, wordType = std::move(wordType)] {
    CancelMeter meter(*cancel);
    const ChunkMeterScope metered(&meter);
    QString error;
    bool cancelled = false;
    try {
      for (const std::string& file : files) {
        if (*cancel) throw Cancelled{};
        std::error_code sizeError;
        const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
        Post(search, [this, file, size = sizeError ? 0 : size] { emit FileStarted(file, size); });
        std::vector<WordHit> batch;
        const std::optional<TextLayout> layout =
            FindWordHits(file, format, caseSensitive, wordType, [&](const WordHit& hit) {
              batch.push_back(hit);
              if (batch.size() >= kBatch) {
                Post(search, [this, hits = std::move(batch)] { emit HitsFound(hits); });
                batch = {};
                if (*cancel) throw Cancelled{};
              }
            });
        Post(search, [this, hits = std::move(batch)] { emit HitsFound(hits); });
        Post(search, [this, layout] { emit FileDone(layout); });
      }
    } catch (const Cancelled&) {
      cancelled = true;
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
    }
    Post(search, [this, error, cancelled] {
      finished_ = true;
      emit Finished(error, cancelled);
    });
  });
}

}  // namespace termsift::gui
