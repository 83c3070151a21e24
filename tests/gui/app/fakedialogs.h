#pragma once

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>

#include "gui/common/dialogs.h"

// Canned answers for the open dialog; records every message, error and dialog title.
class FakeDialogs : public termsift::gui::Dialogs {
 public:
  void Message(QWidget*, const QString& text) override {
    messages.append(text);
    if (onMessage) onMessage();
  }
  void Error(QWidget*, const QString& text) override { errors.append(text); }
  bool Confirm(QWidget*, const QString& question) override {
    questions.append(question);
    return confirmAnswer;
  }
  QStringList OpenFiles(QWidget*, const QString& title) override {
    openTitles.append(title);
    if (openAnswers.empty()) return {};
    QStringList answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
  }
  std::optional<QString> OpenFile(QWidget*) override { return std::nullopt; }
  std::optional<QString> SaveFile(QWidget*) override { return std::nullopt; }

  std::deque<QStringList> openAnswers;  // an empty answer is a cancelled dialog
  QStringList messages;
  QStringList errors;
  QStringList questions;
  bool confirmAnswer = true;
  QStringList openTitles;
  std::function<void()> onMessage;  // what the user would see behind the message box
};
