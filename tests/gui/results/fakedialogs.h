#pragma once

#include <QStringList>
#include <optional>

#include "gui/common/dialogs.h"

// Canned answers for the results window's file dialogs; records every error and message.
class FakeDialogs : public termsift::gui::Dialogs {
 public:
  void Message(QWidget*, const QString& text) override { messages.append(text); }
  void Error(QWidget*, const QString& text) override { errors.append(text); }
  bool Confirm(QWidget*, const QString&) override { return true; }
  QStringList OpenFiles(QWidget*, const QString&) override { return {}; }
  std::optional<QString> OpenFile(QWidget*) override {
    ++openCalls;
    return openAnswer;
  }
  std::optional<QString> SaveFile(QWidget*) override {
    ++saveCalls;
    return saveAnswer;
  }

  std::optional<QString> openAnswer;  // nothing: the dialog is cancelled
  std::optional<QString> saveAnswer;
  int openCalls = 0;
  int saveCalls = 0;
  QStringList messages;
  QStringList errors;
};
