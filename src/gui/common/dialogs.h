#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <optional>

class QWidget;

namespace termsift::gui {

// Every message box and file dialog of the program goes through this interface, so tests can
// replace it with canned answers.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A simple modal message box with one OK button.
  virtual void Message(QWidget* parent, const QString& text) = 0;
  // The error box: the application's title as caption, an error icon, one OK button.
  virtual void Error(QWidget* parent, const QString& text) = 0;
  // A modal question with the buttons Yes and No, No the default; true for Yes.
  virtual bool Confirm(QWidget* parent, const QString& question) = 0;
  // Open dialog for several existing files, or one folder, starting in `folder` (the dialog's own
  // choice when empty); empty when cancelled.
  virtual QStringList OpenFiles(QWidget* parent, const QString& title, const QString& folder) = 0;
  // Open dialog for one file, which need not exist, starting in `folder`; nothing when cancelled.
  virtual std::optional<QString> OpenFile(QWidget* parent, const QString& folder) = 0;
  // Save dialog starting at `start`, a folder or a file name to propose; it does not ask about
  // replacing a file itself (ReplaceAllowed does). Nothing when cancelled.
  virtual std::optional<QString> SaveFile(QWidget* parent, const QString& title,
                                          const QString& start) = 0;
  // Asks whether the existing file `path` may be replaced; true when the user agrees.
  virtual bool ConfirmOverwrite(QWidget* parent, const QString& path) = 0;
  // A message box with OK and one more button named `action`; true when that one was pressed.
  virtual bool MessageWithAction(QWidget* parent, const QString& text, const QString& action) = 0;
  // Shows `folder` in the desktop's file manager.
  virtual void OpenFolder(const QString& folder) = 0;
  // Save dialog for an export starting at `start`, offering CSV and XLSX; a name without an
  // extension takes that of the chosen type. It does not ask about replacing a file itself.
  virtual std::optional<QString> ExportFile(QWidget* parent, const QString& start) = 0;
  // Save dialog for a picture starting at `start`, offering PNG and SVG; as ExportFile.
  virtual std::optional<QString> ImageFile(QWidget* parent, const QString& start) = 0;
};

// The real dialogs of the desktop.
class QtDialogs : public Dialogs {
 public:
  void Message(QWidget* parent, const QString& text) override;
  void Error(QWidget* parent, const QString& text) override;
  bool Confirm(QWidget* parent, const QString& question) override;
  QStringList OpenFiles(QWidget* parent, const QString& title, const QString& folder) override;
  std::optional<QString> OpenFile(QWidget* parent, const QString& folder) override;
  std::optional<QString> SaveFile(QWidget* parent, const QString& title,
                                  const QString& start) override;
  bool ConfirmOverwrite(QWidget* parent, const QString& path) override;
  bool MessageWithAction(QWidget* parent, const QString& text, const QString& action) override;
  void OpenFolder(const QString& folder) override;
  std::optional<QString> ExportFile(QWidget* parent, const QString& start) override;
  std::optional<QString> ImageFile(QWidget* parent, const QString& start) override;
};

// `path` as chosen in a save dialog, unless it names an existing file the user does not agree to
// replace; nothing when either was cancelled.
std::optional<QString> ReplaceAllowed(Dialogs& dialogs, QWidget* parent,
                                      std::optional<QString> path);

// A message box with the application's name as caption and one OK button, wide enough to show
// the caption in full also when its text is short ("Done!").
std::unique_ptr<QMessageBox> NewMessageBox(QMessageBox::Icon icon, const QString& text,
                                           QWidget* parent);

// The question asked before the file `path` is replaced.
QString OverwriteQuestion(const QString& path);

// The error box's text: a full stop is added when the last character comes after "." in code
// order ("Disk full" gets one, "Done!" and "Done." do not).
QString ErrorBoxText(const QString& message);

// Runs an event handler's body; an error it raises ends the handler and is shown in the error
// box, and the program goes on.
template <class Body>
void RunHandler(Dialogs& dialogs, QWidget* parent, Body&& body) {
  try {
    body();
  } catch (const std::exception& error) {
    dialogs.Error(parent, ErrorBoxText(QString::fromUtf8(error.what())));
  }
}

}  // namespace termsift::gui
