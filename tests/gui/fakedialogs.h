#pragma once

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

#include "gui/common/dialogs.h"

// Canned answers for every dialog of the windows; records every message, error, dialog title
// and the folders the dialogs start in.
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
  QStringList OpenFiles(QWidget*, const QString& title, const QString& folder) override {
    openTitles.append(title);
    startFolders.append(folder);
    if (openAnswers.empty()) return {};
    QStringList answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
  }
  std::optional<QString> OpenFile(QWidget*, const QString& folder) override {
    ++openCalls;
    startFolders.append(folder);
    return openAnswer;
  }
  std::optional<QString> SaveFile(QWidget*, const QString& title, const QString& start) override {
    ++saveCalls;
    saveTitles.append(title);
    startFolders.append(start);
    return saveAnswer;
  }
  // The export dialog answers as the save dialog does, recorded with the title "Export".
  std::optional<QString> ExportFile(QWidget* parent, const QString& start) override {
    return SaveFile(parent, QStringLiteral("Export"), start);
  }
  // And so does the plot's, recorded with the title "Save plot".
  std::optional<QString> ImageFile(QWidget* parent, const QString& start) override {
    return SaveFile(parent, QStringLiteral("Save plot"), start);
  }
  bool ConfirmOverwrite(QWidget*, const QString& path) override {
    overwriteQuestions.append(path);
    return replaceAnswer;
  }
  bool MessageWithAction(QWidget*, const QString& text, const QString& action) override {
    messages.append(text);
    actions.append(action);
    return actionAnswer;
  }
  void OpenFolder(const QString& folder) override { openedFolders.append(folder); }

  std::deque<QStringList> openAnswers;  // for OpenFiles; an empty answer is a cancelled dialog
  std::optional<QString> openAnswer;    // for OpenFile; nothing: the dialog is cancelled
  std::optional<QString> saveAnswer;
  bool confirmAnswer = true;   // the answer to every Yes/No question
  bool replaceAnswer = false;  // the answer to every overwrite question
  bool actionAnswer = false;   // whether the extra button of a message box is pressed
  int openCalls = 0;
  int saveCalls = 0;
  QStringList messages;
  QStringList errors;
  QStringList questions;
  QStringList openTitles;
  QStringList saveTitles;
  QStringList startFolders;  // of every file dialog, in order
  QStringList overwriteQuestions;
  QStringList actions;
  QStringList openedFolders;
  std::function<void()> onMessage;  // what the user would see behind the message box
};
