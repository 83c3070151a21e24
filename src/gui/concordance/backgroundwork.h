#pragma once

#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace termsift::gui {

// One piece of work at a time on a thread of its own, handing what it finds to the GUI thread
// through Post. Starting a newer piece, or Abandon, drops whatever an older one still posts, so a
// window never sees the results of work it has moved on from.
//   Run([this](std::uint64_t job, const std::atomic<bool>& cancel) {
//     ... Post(job, [this, part] { emit Found(part); }); ...
//     PostEnd(job, [this] { emit Finished(); });
//   });
class BackgroundWork : public QObject {
 public:
  explicit BackgroundWork(QObject* parent = nullptr) : QObject(parent) {}
  // Cancels the work under way and waits for its thread.
  ~BackgroundWork() override;

  // Asks the work under way to stop; it still posts its end.
  void Cancel();
  // Cancels the work under way and drops whatever it has still to hand over.
  void Abandon();
  bool IsRunning() const { return thread_.joinable() && !finished_; }

 protected:
  // What a piece of work does: `job` names it for Post, `cancel` turns true once it should stop.
  using Work = std::function<void(std::uint64_t job, const std::atomic<bool>& cancel)>;

  // Cancels the work under way, if any, waits for it, and starts `work`.
  void Run(Work work);

  // Runs `call` on the GUI thread unless newer work has started by then.
  template <class Call>
  void Post(std::uint64_t job, Call call) {
    QMetaObject::invokeMethod(
        this,
        [this, job, call = std::move(call)]() mutable {
          if (job == job_) call();
        },
        Qt::QueuedConnection);
  }
  // As Post, for the work's last call: IsRunning is false when `call` runs.
  template <class Call>
  void PostEnd(std::uint64_t job, Call call) {
    Post(job, [this, call = std::move(call)]() mutable {
      finished_ = true;
      call();
    });
  }

 private:
  void Stop();

  std::thread thread_;
  std::shared_ptr<std::atomic<bool>> cancel_;
  std::uint64_t job_ = 0;  // the newest work; posts of older ones are dropped
  bool finished_ = true;
};

}  // namespace termsift::gui
