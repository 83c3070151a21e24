/*
 * Turns what a keyword run reports into message boxes over the main window and into the results
 * window. Entries, lines and warnings passed over during reading are only gathered; they come out
 * together ahead of a closing message or the results. SetBatchPath stores the path that
 * BatchOutputPath later hands to the run, and the closing message names the file only if the run
 * asked for it.
 */
#include "gui/app/windowrunhost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <utility>

#include "core/run/confidencelevel.h"
#include "core/run/runmessages.h"
#include "gui/common/dialogs.h"
#include "gui/results/tvysledek.h"

namespace termsift::gui {

WindowRunHost::WindowRunHost(Dialogs& dialogs, QWidget& window, TVysledek& results)
    : dialogs_(dialogs), window_(window), results_(results) {}

void WindowRunHost::ShowMessage(std::string_view text) {
  // These end the run: what it passed over comes first, as it may be why.
  if (text == kNoDataMessage || text == kExploredLargerMessage || text == kDoneMessage) {
    ShowPassedOver();
  }
  // When ShowPassedOver has just shown a box, the hook runs a second time here, so it must bear
  // being repeated.
  BeforeShowing();
  const QString message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (text != kDoneMessage || !batchFileMade_) {
    dialogs_.Message(&window_, message);
    return;
  }
  const QString path = QFile::decodeName(batchPath_.c_str());
  if (dialogs_.MessageWithAction(&window_, BatchDoneText(path), QStringLiteral("Open folder"))) {
    dialogs_.OpenFolder(QFileInfo(path).absolutePath());
  }
}

void WindowRunHost::ShowResults() {
  ShowPassedOver();
  BeforeShowing();
  // takeResults goes first, so that the results window has this run's results when it is
  // presented.
  if (view_.takeResults) view_.takeResults();
  results_.PresentResults();
}

std::filesystem::path WindowRunHost::BatchOutputDirectory() const {
  return batchPath_.parent_path();
}

std::filesystem::path WindowRunHost::BatchOutputPath() const {
  // Written in a const method, hence mutable, and possibly while ShowMessage reads it on another
  // thread, hence atomic.
  batchFileMade_ = true;
  return batchPath_;
}

void WindowRunHost::SetBatchPath(std::filesystem::path path) {
  batchPath_ = std::move(path);
  batchFileMade_ = false;
}

QString BatchDoneText(const QString& path) {
  // Both values go in through one arg call, which replaces them in a single pass, so a path that
  // contains "%1" stays as it is.
  return QStringLiteral("%1\n\nThe keywords are in\n%2")
      .arg(QString::fromLatin1(kDoneMessage), QDir::toNativeSeparators(path));
}

void WindowRunHost::Progress(const ProgressReport& progress) {
  if (view_.progress) view_.progress(progress);
}

bool WindowRunHost::ConfirmLowLevel(std::string_view level) {
  BeforeShowing();
  return dialogs_.Confirm(&window_, QString::fromStdString(LowLevelQuestion(level)));
}

void WindowRunHost::SetRunView(RunView view) {
  view_ = std::move(view);
}

void WindowRunHost::EntryPassedOver(const std::string& entry, PassOverReason reason) {
  passedOver_.EntryPassedOver(entry, reason);
}

void WindowRunHost::LinesPassedOver(const std::string& file, std::size_t count,
                                    std::span<const std::size_t> firstLines) {
  passedOver_.LinesPassedOver(file, count, firstLines);
}

void WindowRunHost::FileWarning(const std::string& file, const std::string& text) {
  passedOver_.FileWarning(file, text);
}

void WindowRunHost::ShowPassedOver() {
  if (passedOver_.empty()) return;
  BeforeShowing();
  dialogs_.Message(&window_, QString::fromStdString(passedOver_.TakeMessage()));
}

}  // namespace termsift::gui
