#include "gui/app/windowrunhost.h"

#include <QString>
#include <utility>

#include "gui/common/dialogs.h"
#include "gui/results/tvysledek.h"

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
  if (view_.takeResults) view_.takeResults();
  results_.PresentResults();
}

std::filesystem::path WindowRunHost::BatchOutputDirectory() const {
  return batchDirectory_;
}

void WindowRunHost::Progress(std::string_view what, std::size_t done, std::size_t total) {
  if (view_.progress) view_.progress(what, done, total);
}

void WindowRunHost::SetRunView(RunView view) {
  view_ = std::move(view);
}

void WindowRunHost::BeforeFile(const std::string& name) {
  if (view_.beforeFile) view_.beforeFile(name);
}

}  // namespace termsift::gui
