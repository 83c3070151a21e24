#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/run/passedover.h"
#include "core/run/runhost.h"

class QString;
class QWidget;

namespace termsift::gui {

class Dialogs;
class TVysledek;

// How a keyword run started from the main window talks to the user: messages in message boxes
// over the main window, results in the results window, the batch file where the user chose; the
// closing "Done!" of a batch names that file and offers to open its folder. Used on the GUI
// thread only, but for BatchOutputPath, which the run may ask from its own thread.
class WindowRunHost : public RunHost {
 public:
  // What the main window does for the run under way; any member may be empty.
  struct RunView {
    // Runs before every message and before the results are shown, so that the window can show
    // what the run has changed so far.
    std::function<void()> beforeShowing;
    // Hands the results the run has made to the results window, right before they are shown.
    std::function<void()> takeResults;
    std::function<void(const ProgressReport& progress)> progress;
  };

  WindowRunHost(Dialogs& dialogs, QWidget& window, TVysledek& results);

  void ShowMessage(std::string_view text) override;
  void ShowResults() override;
  std::filesystem::path BatchOutputDirectory() const override;
  std::filesystem::path BatchOutputPath() const override;
  void Progress(const ProgressReport& progress) override;
  // Asks in a question box over the main window.
  bool ConfirmLowLevel(std::string_view level) override;
  // What reading passed over is gathered and shown once, in one message: before the run's
  // last message or its results, or when the run has ended (ShowPassedOver).
  void EntryPassedOver(const std::string& entry, PassOverReason reason) override;
  void LinesPassedOver(const std::string& file, std::size_t count,
                       std::span<const std::size_t> firstLines) override;
  void FileWarning(const std::string& file, const std::string& text) override;
  // Shows what was passed over and not shown yet, if anything.
  void ShowPassedOver();

  // Empty between runs.
  void SetRunView(RunView view);
  // The batch file of the run about to start; set before it starts.
  void SetBatchPath(std::filesystem::path path);

 private:
  void BeforeShowing() const {
    if (view_.beforeShowing) view_.beforeShowing();
  }

  RunView view_;
  PassedOverList passedOver_;
  Dialogs& dialogs_;
  QWidget& window_;
  TVysledek& results_;
  std::filesystem::path batchPath_;
  // The run has asked for the batch file, so it made it: its "Done!" can point to it.
  mutable std::atomic<bool> batchFileMade_{false};
};

// The closing message of a batch run that wrote the file at `path`.
QString BatchDoneText(const QString& path);

}  // namespace termsift::gui
