/*
 * Implements the program's dialogs on top of Qt's message boxes and file dialogs. The message
 * boxes start in NewMessageBox, which gives them the caption, an OK button and a minimum width;
 * the callers then swap or add buttons and run the box modally. The save dialogs leave existing
 * files alone and return only a path, so a caller passes that path through ReplaceAllowed before
 * writing.
 */
#include "gui/common/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QUrl>

namespace termsift::gui {

namespace {

// What a title bar needs besides the caption: the window's icon and its buttons.
constexpr int kTitleBarRoom = 150;

}  // namespace

std::unique_ptr<QMessageBox> NewMessageBox(QMessageBox::Icon icon, const QString& text,
                                           QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(icon, QApplication::applicationDisplayName(), text,
                                           QMessageBox::Ok, parent);
  // The caption is measured in bold, which leaves room for title bars that draw it so. A caption
  // 200 pixels wide gives a width of 200 + 150 = 350.
  QFont captionFont = box->font();
  captionFont.setBold(true);
  const int width = QFontMetrics(captionFont).horizontalAdvance(box->windowTitle()) + kTitleBarRoom;
  // The box sizes itself from its layout, so the width goes in as a spacer across the grid.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    // The spacer goes into a new row below the existing ones and spans all columns, so it widens
    // the whole box and has no height of its own. The grid takes ownership of it.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  return box;
}

void QtDialogs::Message(QWidget* parent, const QString& text) {
  NewMessageBox(QMessageBox::NoIcon, text, parent)->exec();
}

void QtDialogs::Error(QWidget* parent, const QString& text) {
  NewMessageBox(QMessageBox::Critical, text, parent)->exec();
}

bool QtDialogs::Confirm(QWidget* parent, const QString& question) {
  const std::unique_ptr<QMessageBox> box = NewMessageBox(QMessageBox::Question, question, parent);
  box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  // No also answers for Escape, as it is the only button with a "no" role, so dismissing the
  // question counts as refusal.
  box->setDefaultButton(QMessageBox::No);
  return box->exec() == QMessageBox::Yes;
}

namespace {

// The dialog's own one, but "Open" on a selected folder chooses that folder rather than entering
// it (a double click still enters it).
class FilesOrFolderDialog : public QFileDialog {
 public:
  FilesOrFolderDialog(QWidget* parent, const QString& title) : QFileDialog(parent, title) {
    // The accept override needs Qt's own dialog, since a native one decides for itself what "Open"
    // does.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
  }

  void accept() override {
    const QStringList chosen = selectedFiles();
    // QFileDialog::accept would enter the selected folder, so QDialog::accept is called directly
    // to close the dialog with it. With "/texts" on show and "a" selected in it, the result is
    // "/texts/a". Several selected entries, a file, or the folder on show itself take the usual
    // path.
    if (chosen.size() == 1 && QFileInfo(chosen.front()).isDir() &&
        QDir(chosen.front()) != directory()) {
      QDialog::accept();
      return;
    }
    QFileDialog::accept();
  }
};

}  // namespace

QStringList QtDialogs::OpenFiles(QWidget* parent, const QString& title, const QString& folder) {
  FilesOrFolderDialog dialog(parent, title);
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

std::optional<QString> QtDialogs::OpenFile(QWidget* parent, const QString& folder) {
  QFileDialog dialog(parent, QString(), folder);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::SaveFile(QWidget* parent, const QString& title,
                                           const QString& start) {
  // Without DontConfirmOverwrite the dialog would ask about an existing file, and ReplaceAllowed
  // would then ask again.
  const QString path = QFileDialog::getSaveFileName(parent, title, start, QString(), nullptr,
                                                    QFileDialog::DontConfirmOverwrite);
  if (path.isEmpty()) return std::nullopt;
  return path;
}

bool QtDialogs::ConfirmOverwrite(QWidget* parent, const QString& path) {
  const std::unique_ptr<QMessageBox> box =
      NewMessageBox(QMessageBox::Warning, OverwriteQuestion(path), parent);
  box->setStandardButtons(QMessageBox::Cancel);
  QPushButton* replace = box->addButton(QStringLiteral("Replace"), QMessageBox::AcceptRole);
  box->setDefaultButton(QMessageBox::Cancel);
  box->exec();
  // The result of exec says nothing usable about a button added with a text of its own, so the
  // clicked button is compared instead. Cancel and Escape both give false.
  return box->clickedButton() == replace;
}

bool QtDialogs::MessageWithAction(QWidget* parent, const QString& text, const QString& action) {
  const std::unique_ptr<QMessageBox> box = NewMessageBox(QMessageBox::NoIcon, text, parent);
  QPushButton* button = box->addButton(action, QMessageBox::ActionRole);
  box->setDefaultButton(QMessageBox::Ok);
  box->exec();
  return box->clickedButton() == button;
}

void QtDialogs::OpenFolder(const QString& folder) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

namespace {

// A save dialog starting at `start` and offering file types such as "PNG image (*.png)"; a name
// without an extension takes that of the chosen type. Replacing a file is asked elsewhere
// (ReplaceAllowed), also for the name the extension completed.
std::optional<QString> SaveFileOfType(QWidget* parent, const QString& title, const QString& start,
                                      const QString& types) {
  QString type;
  QString path = QFileDialog::getSaveFileName(parent, title, start, types, &type,
                                              QFileDialog::DontConfirmOverwrite);
  if (path.isEmpty()) return std::nullopt;
  // For the type "PNG image (*.png)" the "(*" is at 10, mid(12) gives ".png)" and chopping one
  // character leaves ".png", so "plot" becomes "plot.png". A name such as "plot.v2" already has a
  // suffix and is kept. This works only while each type lists a single pattern.
  if (QFileInfo(path).suffix().isEmpty()) {
    const qsizetype at = type.indexOf(QStringLiteral("(*"));
    if (at >= 0) path += type.mid(at + 2).chopped(1);
  }
  return path;
}

}  // namespace

std::optional<QString> QtDialogs::ExportFile(QWidget* parent, const QString& start) {
  return SaveFileOfType(parent, QStringLiteral("Export"), start,
                        QStringLiteral("CSV (*.csv);;Excel workbook (*.xlsx)"));
}

std::optional<QString> QtDialogs::ImageFile(QWidget* parent, const QString& start) {
  return SaveFileOfType(parent, QStringLiteral("Save plot"), start,
                        QStringLiteral("PNG image (*.png);;SVG image (*.svg)"));
}

std::optional<QString> ReplaceAllowed(Dialogs& dialogs, QWidget* parent,
                                      std::optional<QString> path) {
  // The question is asked only for a path that exists; a cancelled dialog's empty optional passes
  // straight through.
  if (path && QFileInfo::exists(*path) && !dialogs.ConfirmOverwrite(parent, *path)) {
    return std::nullopt;
  }
  return path;
}

QString OverwriteQuestion(const QString& path) {
  return QStringLiteral("\"%1\" already exists.\nDo you want to replace it?")
      .arg(QDir::toNativeSeparators(path));
}

QString ErrorBoxText(const QString& message) {
  // The empty check must come first, as back() needs a character. Letters and digits come after
  // "." and get a full stop, while a closing ")" comes before it and gets none.
  if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
  return message;
}

}  // namespace termsift::gui
