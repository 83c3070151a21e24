/*
 * Runs one job at a time on a thread that is joined before the next starts: the shared flag asks a
 * job to end, while the job number decides whether its queued calls still run.
 */
#include "gui/concordance/backgroundwork.h"

namespace termsift::gui {

BackgroundWork::~BackgroundWork() {
  Stop();
}

void BackgroundWork::Stop() {
  if (cancel_) *cancel_ = true;
  if (thread_.joinable()) thread_.join();
}

void BackgroundWork::Cancel() {
  if (cancel_) *cancel_ = true;
}

void BackgroundWork::Abandon() {
  Cancel();
  // No job carries the new number, so calls already queued are dropped too, the one that would set
  // finished_ included; hence it is set here.
  ++job_;
  finished_ = true;
}

void BackgroundWork::Run(Work work) {
  Stop();
  const std::uint64_t job = ++job_;
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  finished_ = false;
  thread_ = std::thread([work = std::move(work), job, cancel = cancel_] { work(job, *cancel); });
}

}  // namespace termsift::gui
