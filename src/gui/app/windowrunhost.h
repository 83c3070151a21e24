#pragma once

#include <filesystem>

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

 private:
  Dialogs& dialogs_;
  QWidget& window_;
  TVysledek& results_;
  std::filesystem::path batchDirectory_;
};

}  // namespace termsift::gui
