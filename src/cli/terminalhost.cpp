/*
 * Puts what a run reports on one stream, together with a progress line that is redrawn in place.
 * Members that print a message take mutex_, erase the progress line and then write, so the text
 * starts on a clean line and the next Progress call draws the line anew. ShowMessage also records
 * whether a message ended the run.
 */
#include "cli/terminalhost.h"

#include "core/run/confidencelevel.h"
#include "core/run/passedover.h"
#include "core/run/progresstext.h"
#include "core/run/runchecks.h"
#include "core/run/runmessages.h"

namespace termsift::cli {

Chatter ChatterFor(bool quiet, bool progress, bool messagesToTerminal) {
  if (quiet) {
    return Chatter::kQuiet;
  }
  return progress || messagesToTerminal ? Chatter::kWithProgress : Chatter::kMessages;
}

TerminalHost::TerminalHost(std::ostream& messages, Chatter chatter,
                           std::filesystem::path batchOutput)
    : messages_(messages), chatter_(chatter), batchOutput_(std::move(batchOutput)) {}

TerminalHost::~TerminalHost() {
  ClearProgress();
}

void TerminalHost::ShowMessage(std::string_view text) {
  const bool endsRun = EndsRunEarly(text);
  const std::lock_guard lock(mutex_);
  // Recorded before the quiet check and never reset here, so a later ordinary message cannot hide
  // an early end.
  endedEarly_ = endedEarly_ || endsRun;
  if (Quiet() && !endsRun) {
    return;
  }
  ClearProgress();
  messages_ << text << '\n' << std::flush;
}

std::filesystem::path TerminalHost::BatchOutputDirectory() const {
  // A bare name such as "out.csv" has no parent, which gives an empty path.
  return batchOutput_.parent_path();
}

void TerminalHost::Progress(const ProgressReport& progress) {
  // chatter_ is set only in the constructor, so it can be read before the lock is taken.
  if (chatter_ != Chatter::kWithProgress) {
    return;
  }
  const std::lock_guard lock(mutex_);
  // Rewrites one line of the terminal: carriage return, then erase to the end of the line.
  messages_ << "\r\x1b[K" << ProgressLine(progress) << std::flush;
  progressShown_ = true;
}

bool TerminalHost::ConfirmLowLevel(std::string_view level) {
  if (!Quiet()) {
    const std::lock_guard lock(mutex_);
    ClearProgress();
    messages_ << LowLevelWarning(level) << '\n' << std::flush;
  }
  return true;
}

void TerminalHost::EntryPassedOver(const std::string& entry, PassOverReason reason) {
  if (Quiet()) {
    return;
  }
  const std::lock_guard lock(mutex_);
  ClearProgress();
  messages_ << EntryPassedOverText(entry, reason) << '\n' << std::flush;
}

void TerminalHost::LinesPassedOver(const std::string& file, std::size_t count,
                                   std::span<const std::size_t> firstLines) {
  if (Quiet()) {
    return;
  }
  const std::lock_guard lock(mutex_);
  ClearProgress();
  messages_ << LinesPassedOverText(file, count, firstLines) << '\n' << std::flush;
}

void TerminalHost::FileWarning(const std::string& file, const std::string& text) {
  if (Quiet()) {
    return;
  }
  const std::lock_guard lock(mutex_);
  ClearProgress();
  messages_ << FileWarningText(file, text) << '\n' << std::flush;
}

// The printing members call this with mutex_ held, so it must not lock again. Without a progress
// line on show it writes nothing, which keeps escape codes out of logs.
void TerminalHost::ClearProgress() {
  if (progressShown_) {
    messages_ << "\r\x1b[K" << std::flush;
    progressShown_ = false;
  }
}

}  // namespace termsift::cli
