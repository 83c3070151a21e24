/*
 * Runs a body of work on a worker thread and carries its host calls over to the GUI thread. The
 * worker talks to WorkerHost, which passes most calls through CallOnGuiThread and waits, while
 * progress is queued and cancellation is read from an atomic flag. When the body ends, a queued
 * Finish joins the thread and hands any exception to the callback. Once closing_ is set, nothing
 * more is displayed.
 */
#include "gui/app/backgroundrun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <span>
#include <string>
#include <utility>

namespace termsift::gui {

class BackgroundRun::WorkerHost : public RunHost {
 public:
  explicit WorkerHost(BackgroundRun& run) : run_(run) {}

  void ShowMessage(std::string_view text) override {
    run_.CallOnGuiThread([&] { run_.display_.ShowMessage(text); });
  }
  void ShowResults() override {
    run_.CallOnGuiThread([&] { run_.display_.ShowResults(); });
  }
  // The display's paths are fixed when it is made, so the worker may read them directly.
  std::filesystem::path BatchOutputDirectory() const override {
    return run_.display_.BatchOutputDirectory();
  }
  std::filesystem::path BatchOutputPath() const override { return run_.display_.BatchOutputPath(); }
  // Progress comes from any counting thread and must not hold it up: it is posted, not waited
  // for, with copies of its texts.
  void Progress(const ProgressReport& progress) override {
    if (run_.closing_) return;
    QMetaObject::invokeMethod(
        &run_,
        [&run = run_, progress, step = std::string(progress.step),
         file = std::string(progress.file)] {
          // Checked again because closing may begin between posting and delivery.
          if (run.closing_) return;
          ProgressReport shown = progress;
          // The copied report still refers to the sender's texts, so it is pointed at the captured
          // strings.
          shown.step = step;
          shown.file = file;
          run.display_.Progress(shown);
        },
        Qt::QueuedConnection);
  }
  bool ConfirmLowLevel(std::string_view level) override {
    // Stays false, a refusal, when closing skips the question.
    bool confirmed = false;
    run_.CallOnGuiThread([&] { confirmed = run_.display_.ConfirmLowLevel(level); });
    return confirmed;
  }
  void EntryPassedOver(const std::string& entry, PassOverReason reason) override {
    run_.CallOnGuiThread([&] { run_.display_.EntryPassedOver(entry, reason); });
  }
  void LinesPassedOver(const std::string& file, std::size_t count,
                       std::span<const std::size_t> firstLines) override {
    run_.CallOnGuiThread([&] { run_.display_.LinesPassedOver(file, count, firstLines); });
  }
  void FileWarning(const std::string& file, const std::string& text) override {
    run_.CallOnGuiThread([&] { run_.display_.FileWarning(file, text); });
  }
  bool CancelRequested() override { return run_.cancel_; }

 private:
  BackgroundRun& run_;
};

BackgroundRun::BackgroundRun(RunHost& display, QObject* parent)
    : QObject(parent), display_(display), workerHost_(std::make_unique<WorkerHost>(*this)) {}

BackgroundRun::~BackgroundRun() {
  if (!thread_) return;
  closing_ = true;
  cancel_ = true;
  // A call the worker waits for must still be taken off the queue, or it would wait forever.
  while (thread_ && !thread_->wait(QDeadlineTimer(20))) {
    // This may deliver the queued Finish, which resets thread_, so the loop tests the pointer
    // before each wait.
    QCoreApplication::sendPostedEvents(this);
  }
}

void BackgroundRun::Start(Body body, Ended ended) {
  // Clears a request left from an earlier run. That run must have ended, since replacing thread_
  // destroys its QThread.
  cancel_ = false;
  ended_ = std::move(ended);
  thread_.reset(QThread::create([this, body = std::move(body)] {
    std::exception_ptr error;
    try {
      body(*workerHost_);
    } catch (...) {
      error = std::current_exception();
    }
    QMetaObject::invokeMethod(
        this, [this, error] { Finish(error); }, Qt::QueuedConnection);
  }));
  thread_->start();
}

void BackgroundRun::CallOnGuiThread(const std::function<void()>& call) {
  if (closing_) return;
  std::exception_ptr error;
  QMetaObject::invokeMethod(
      this,
      [&] {
        if (closing_) return;
        try {
          call();
        } catch (...) {
          error = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  // The exception is caught on the GUI side and rethrown here, so it unwinds the worker's body and
  // not Qt's event loop.
  if (error) std::rethrow_exception(error);
}

void BackgroundRun::Finish(std::exception_ptr error) {
  // The worker posts this call just before its function returns, so it may still be finishing.
  thread_->wait();
  thread_.reset();
  if (closing_) return;
  // Moved out first, with thread_ already empty, so that the callback can start another run.
  Ended ended = std::move(ended_);
  ended_ = nullptr;
  if (ended) ended(error);
}

}  // namespace termsift::gui
