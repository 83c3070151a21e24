#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/run/runhost.h"

class QWidget;

namespace termsift::gui {

class Dialogs;
class TVysledek;

// How a keyword run started from the main window talks to the user: messages in message boxes
// over the main window, results in the results window, the batch file in a fixed directory.
// Used on the GUI thread only.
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

  WindowRunHost(Dialogs& dialogs, QWidget& window, TVysledek& results,
                std::filesystem::path batchDirectory);

  void ShowMessage(std::string_view text) override;
  void ShowResults() override;
  std::filesystem::path BatchOutputDirectory() const override;
  void Progress(const ProgressReport& progress) override;
  // Asks in a question box over the main window.
  bool ConfirmLowLevel(std::string_view level) override;

  // Empty between runs.
  void SetRunView(RunView view);

 private:
  void BeforeShowing() const {
    if (view_.beforeShowing) view_.beforeShowing();
  }

  RunView view_;
  Dialogs& dialogs_;
  QWidget& window_;
  TVysledek& results_;
  const std::filesystem::path batchDirectory_;
};

}  // namespace termsift::gui
