#pragma once

#include <QObject>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

#include "core/run/runhost.h"

class QThread;

namespace termsift::gui {

// Runs a keyword run in a thread of its own, so the windows stay responsive. The run reaches
// `display`, the host that shows things, only on the GUI thread: the worker waits until each
// message, question and the results have been dealt with there, so they appear in the run's own
// order and no widget is touched from the worker; progress reports are posted without waiting.
class BackgroundRun : public QObject {
  Q_OBJECT

 public:
  using Body = std::function<void(RunHost& host)>;
  // Called on the GUI thread when the run has ended, with what it threw (null if nothing).
  using Ended = std::function<void(std::exception_ptr error)>;

  explicit BackgroundRun(RunHost& display, QObject* parent = nullptr);
  // Stops a run still under way, waiting for it without showing anything more.
  ~BackgroundRun() override;

  void Start(Body body, Ended ended);
  bool IsRunning() const { return thread_ != nullptr; }
  // The run stops after the chunk, file, step or frequency group under way.
  void RequestCancel() { cancel_ = true; }

 private:
  class WorkerHost;

  // Runs `call` on the GUI thread and waits for it; what it throws is thrown again here.
  void CallOnGuiThread(const std::function<void()>& call);
  void Finish(std::exception_ptr error);

  RunHost& display_;
  std::unique_ptr<WorkerHost> workerHost_;
  std::unique_ptr<QThread> thread_;
  Ended ended_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> closing_{false};
};

}  // namespace termsift::gui
