/*
 * Reads files one after another on a background thread and reports each as FileStarted, its hits
 * in batches, then FileDone. A cancel noticed during the reading is thrown as an exception, which
 * leaves the nested calls at once. Finished is posted last, whether the search completed, was
 * cancelled or failed with a standard exception.
 */
#include "gui/concordance/hitsearch.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "core/corpus/hits/findhits.h"
#include "core/corpus/input/chunkmeter.h"
#include "core/corpus/input/encodingname.h"
#include "core/corpus/input/listencoding.h"

namespace termsift::gui {

namespace {

constexpr std::size_t kBatch = 1 << 14;

// Not derived from std::exception, so a handler for errors does not take a cancel for one.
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

void HitSearch::Start(FileList files, int format, bool caseSensitive, std::string encoding,
                      std::u16string wordType) {
  Run([this, files = std::move(files), format, caseSensitive, encoding = std::move(encoding),
       wordType = std::move(wordType)](std::uint64_t search, const std::atomic<bool>& cancel) {
    CancelMeter meter(cancel);
    const ChunkMeterScope metered(&meter);
    QString error;
    bool cancelled = false;
    try {
      CheckEncodingName(encoding);
      const ListEncodingScope encoded(encoding);
      for (const std::string& file : files) {
        if (cancel) throw Cancelled{};
        std::error_code sizeError;
        const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
        // A size that cannot be read is given as 0 and does not end the search here.
        Post(search, [this, file, size = sizeError ? 0 : size] { emit FileStarted(file, size); });
        std::vector<WordHit> batch;
        const std::optional<TextLayout> layout =
            FindWordHits(file, format, caseSensitive, wordType, [&](const WordHit& hit) {
              batch.push_back(hit);
              if (batch.size() >= kBatch) {
                Post(search, [this, hits = std::move(batch)] { emit HitsFound(hits); });
                // A moved-from vector has unspecified contents, so a new one is put in place
                // before more hits are added.
                batch = {};
                if (cancel) throw Cancelled{};
              }
            });
        // The hits left over, possibly none, must go out before FileDone, while this file is still
        // the receiver's latest.
        Post(search, [this, hits = std::move(batch)] { emit HitsFound(hits); });
        Post(search, [this, layout] { emit FileDone(layout); });
      }
    } catch (const Cancelled&) {
      cancelled = true;
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
    }
    PostEnd(search, [this, error, cancelled] { emit Finished(error, cancelled); });
  });
}

}  // namespace termsift::gui
