#include "gui/common/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QSpacerItem>

namespace termsift::gui {

namespace {

// What a title bar needs besides the caption: the window's icon and its buttons.
constexpr int kTitleBarRoom = 150;

}  // namespace

std::unique_ptr<QMessageBox> NewMessageBox(QMessageBox::Icon icon, const QString& text,
                                           QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(icon, QApplication::applicationDisplayName(), text,
                                           QMessageBox::Ok, parent);
  QFont captionFont = box->font();
  captionFont.setBold(true);
  const int width = QFontMetrics(captionFont).horizontalAdvance(box->windowTitle()) + kTitleBarRoom;
  // The box sizes itself from its layout, so the width goes in as a spacer across the grid.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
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
  box->setDefaultButton(QMessageBox::No);
  return box->exec() == QMessageBox::Yes;
}

namespace {

// The dialog's own one, but "Open" on a selected folder chooses that folder rather than entering
// it (a double click still enters it).
class FilesOrFolderDialog : public QFileDialog {
 public:
  FilesOrFolderDialog(QWidget* parent, const QString& title) : QFileDialog(parent, title) {
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
  }

  void accept() override {
    const QStringList chosen = selectedFiles();
    if (chosen.size() == 1 && QFileInfo(chosen.front()).isDir() &&
        QDir(chosen.front()) != directory()) {
      QDialog::accept();
      return;
    }
    QFileDialog::accept();
  }
};

}  // namespace

QStringList QtDialogs::OpenFiles(QWidget* parent, const QString& title) {
  FilesOrFolderDialog dialog(parent, title);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

std::optional<QString> QtDialogs::OpenFile(QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::SaveFile(QWidget* parent) {
  const QString path = QFileDialog::getSaveFileName(parent, QString(), QString(), QString(),
                                                    nullptr, QFileDialog::DontConfirmOverwrite);
  if (path.isEmpty()) return std::nullopt;
  return path;
}

namespace {

// A save dialog offering file types such as "PNG image (*.png)"; a name without an extension
// takes that of the chosen type.
std::optional<QString> SaveFileOfType(QWidget* parent, const QString& title, const QString& types) {
  QString type;
  QString path = QFileDialog::getSaveFileName(parent, title, QString(), types, &type);
  if (path.isEmpty()) return std::nullopt;
  if (QFileInfo(path).suffix().isEmpty()) {
    const qsizetype start = type.indexOf(QStringLiteral("(*"));
    if (start >= 0) path += type.mid(start + 2).chopped(1);
  }
  return path;
}

}  // namespace

std::optional<QString> QtDialogs::ExportFile(QWidget* parent) {
  return SaveFileOfType(parent, QStringLiteral("Export"),
                        QStringLiteral("CSV (*.csv);;Excel workbook (*.xlsx)"));
}

std::optional<QString> QtDialogs::ImageFile(QWidget* parent) {
  return SaveFileOfType(parent, QStringLiteral("Save plot"),
                        QStringLiteral("PNG image (*.png);;SVG image (*.svg)"));
}

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
  return message;
}

}  // namespace termsift::gui
