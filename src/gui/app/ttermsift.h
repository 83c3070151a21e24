#pragma once

#include <QPointer>
#include <QWidget>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/run/runhost.h"
#include "core/run/runsettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace termsift::gui {

class BackgroundRun;
class Dialogs;
class Preferences;
struct MainChoices;
class FileListMemo;
class TfrmInfo;
class TVysledek;
class WindowRunHost;

// The main window "Termsift": the two file lists with their formats, the run settings and the
// buttons that start a keyword run and show the other windows. It creates the results window
// and the information window, which live as long as it does. A keyword run works in a thread of
// its own; meanwhile the controls that make up the run are disabled and its progress shows,
// with a button that cancels it.
class TTermsift : public QWidget {
  Q_OBJECT

 public:
  // The window starts with the choices kept in `preferences`; the batch file goes to
  // `defaultBatchPath` until the user chooses another. `decimalSeparator` is the user's.
  TTermsift(Dialogs& dialogs, Preferences& preferences, QString defaultBatchPath,
            char16_t decimalSeparator, QWidget* parent = nullptr);
  ~TTermsift() override;

  // Public for tests, as the window's controls are.
  FileListMemo* JmenaVstupu = nullptr;
  QComboBox* InputDruh = nullptr;
  QPushButton* Nacti = nullptr;
  QPushButton* btnclear = nullptr;
  QWidget* Panel1 = nullptr;
  FileListMemo* JmenaVstupu2 = nullptr;
  QWidget* Panel2 = nullptr;
  QComboBox* InputDruh2 = nullptr;
  QPushButton* BtnClear2 = nullptr;
  QPushButton* Nacti2 = nullptr;
  QPushButton* Jed = nullptr;
  QPushButton* BtnInfo = nullptr;
  QWidget* GridPanel1 = nullptr;
  QWidget* Panel3 = nullptr;
  QWidget* Panel4 = nullptr;
  QWidget* Panel5 = nullptr;
  QPushButton* Button1 = nullptr;
  QLineEdit* EdSignificance = nullptr;
  QLabel* EdSignificanceLabel = nullptr;
  QCheckBox* ChPosOnly = nullptr;
  QCheckBox* ChObsahuje = nullptr;
  QCheckBox* ChCaseSensitive = nullptr;
  QCheckBox* ChBatchMode = nullptr;
  // Shown only while a run is under way: what it is doing, how far it got, and a way to stop it.
  QLabel* RunStatus = nullptr;
  QProgressBar* RunProgress = nullptr;
  QPushButton* BtnCancel = nullptr;

  // The other two windows, created hidden after the main window's controls.
  TVysledek* Vysledek = nullptr;
  TfrmInfo* frmInfo = nullptr;

  void BtnInfoClick();
  void btnclearClick();
  void BtnClear2Click();
  void NactiClick();
  void Nacti2Click();
  void JedClick();
  void Button1Click();
  void FormClose();
  void BtnCancelClick();

  bool RunInProgress() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct RunState;

  void BuildBottomPanel();
  void BuildRunProgress();
  void PlaceRunProgress();
  void LoadFileNames(FileListMemo& memo);
  MainChoices Choices() const;
  void RestoreChoices();
  void RememberChoices();
  std::optional<QString> BatchFileForRun();
  RunSettings ReadRunSettings() const;
  void ShowPreparedLists(const RunState& run);
  void ShowProgress(const ProgressReport& progress);
  void ShowStatus(const QString& text);
  void SetRunning(bool running);
  void RunEnded(std::exception_ptr error);

  Dialogs& dialogs_;
  Preferences& preferences_;
  const QString defaultBatchPath_;
  bool batchFileChosen_ = false;  // the user has chosen the batch file since the start
  char16_t decimalSeparator_;
  std::unique_ptr<WindowRunHost> host_;
  // The run under way; it outlives the worker thread, which works on it.
  std::unique_ptr<RunState> run_;
  std::unique_ptr<BackgroundRun> background_;
  QPointer<QWidget> focusBeforeRun_;
  bool closeAfterRun_ = false;
};

}  // namespace termsift::gui
