#pragma once

#include <filesystem>
#include <functional>
#include <utility>

#include "run/runhost.h"

class QWidget;

namespace termsift::gui {

class Dialogs;
class TVysledek;

// How a keyword run started from the main window talks to the user: messages in message boxes
// over the main window, results in the results window, the batch file in a fixed directory.
class WindowRunHost : public RunHost {
 public:
  WindowRunHost(Dialogs& dialogs, QWidget& window, TVysledek& results,
                std::filesystem::path batchDirectory);

  void ShowMessage(std::string_view text) override;
  void ShowResults() override;
  std::filesystem::path BatchOutputDirectory() const override;

  // Runs before every message and before the results are shown, so that the window can show
  // what the run has changed so far; empty between runs.
  void SetBeforeShowing(std::function<void()> beforeShowing) {
    beforeShowing_ = std::move(beforeShowing);
  }

 private:
  void BeforeShowing() const {
    if (beforeShowing_) beforeShowing_();
  }

  std::function<void()> beforeShowing_;
  Dialogs& dialogs_;
  QWidget& window_;
  TVysledek& results_;
  std::filesystem::path batchDirectory_;
};

}  // namespace termsift::gui
