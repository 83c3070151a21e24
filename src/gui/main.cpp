#include <QApplication>
#include <QLocale>

#include "gui/app/ttermsift.h"
#include "gui/common/dialogs.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The application's name, not a display name: that would be added to every window caption.
  QApplication::setApplicationName(QStringLiteral("Termsift"));

  const QString decimalPoint = QLocale::system().decimalPoint();
  const char16_t decimalSeparator = decimalPoint.isEmpty() ? u'.' : decimalPoint.front().unicode();

  termsift::gui::QtDialogs dialogs;
  termsift::gui::TTermsift Termsift(
      dialogs, QCoreApplication::applicationDirPath().toStdU16String(), decimalSeparator);
  Termsift.show();
  return QApplication::exec();
}
