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
  // Open dialog for several existing files, or one folder; empty when cancelled.
  virtual QStringList OpenFiles(QWidget* parent, const QString& title) = 0;
  // Open dialog for one file, which need not exist; nothing when cancelled.
  virtual std::optional<QString> OpenFile(QWidget* parent) = 0;
  // Save dialog without overwrite prompt; nothing when cancelled.
  virtual std::optional<QString> SaveFile(QWidget* parent) = 0;
  // Save dialog for an export, offering CSV and XLSX; nothing when cancelled.
  virtual std::optional<QString> ExportFile(QWidget* parent) { return SaveFile(parent); }
  // Save dialog for a picture, offering PNG and SVG; nothing when cancelled.
  virtual std::optional<QString> ImageFile(QWidget* parent) { return SaveFile(parent); }
};

// The real dialogs of the desktop.
class QtDialogs : public Dialogs {
 public:
  void Message(QWidget* parent, const QString& text) override;
  void Error(QWidget* parent, const QString& text) override;
  bool Confirm(QWidget* parent, const QString& question) override;
  QStringList OpenFiles(QWidget* parent, const QString& title) override;
  std::optional<QString> OpenFile(QWidget* parent) override;
  std::optional<QString> SaveFile(QWidget* parent) override;
  std::optional<QString> ExportFile(QWidget* parent) override;
  std::optional<QString> ImageFile(QWidget* parent) override;
};

// A message box with the application's name as caption and one OK button, wide enough to show
// the caption in full also when its text is short ("Done!").
std::unique_ptr<QMessageBox> NewMessageBox(QMessageBox::Icon icon, const QString& text,
                                           QWidget* parent);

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
