#include "app/windowrunhost.h"

#include <QString>
#include <utility>

#include "common/dialogs.h"
#include "results/tvysledek.h"

namespace termsift::gui {

WindowRunHost::WindowRunHost(Dialogs& dialogs, QWidget& window, TVysledek& results,
                             std::filesystem::path batchDirectory)
    : dialogs_(dialogs),
      window_(window),
      results_(results),
      batchDirectory_(std::move(batchDirectory)) {}

void WindowRunHost::ShowMessage(std::string_view text) {
  BeforeShowing();
  dialogs_.Message(&window_, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void WindowRunHost::ShowResults() {
  BeforeShowing();
  results_.PresentResults();
}

std::filesystem::path WindowRunHost::BatchOutputDirectory() const {
  return batchDirectory_;
}

}  // namespace termsift::gui
