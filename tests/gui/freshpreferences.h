#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "gui/common/preferences.h"

namespace termsift::testing {

// What the windows remember, in a settings file of the test's own; Reset empties it, so that
// every test starts from what a first start of the program would know.
class FreshPreferences {
 public:
  void Reset() {
    const QString file = dir_.filePath(QStringLiteral("termsift.conf"));
    preferences_.reset();
    QFile::remove(file);
    preferences_ = std::make_unique<gui::Preferences>(file);
  }
  gui::Preferences& Get() { return *preferences_; }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<gui::Preferences> preferences_;
};

}  // namespace termsift::testing
