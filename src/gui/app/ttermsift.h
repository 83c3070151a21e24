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
  FileListMemo* JmenaVstupu = nullptr;    // the texts to explore, one file name a line
  QComboBox* InputDruh = nullptr;         // their format, 0 to 5
  QComboBox* InputKodovani = nullptr;     // their encoding, "auto" or a name ICU knows
  QPushButton* Nacti = nullptr;           // "Load input files (texts to explore)"
  QPushButton* btnclear = nullptr;        // empties JmenaVstupu
  QWidget* Panel1 = nullptr;              // the strip under JmenaVstupu
  FileListMemo* JmenaVstupu2 = nullptr;   // the reference corpus, one file name a line
  QWidget* Panel2 = nullptr;              // the strip under JmenaVstupu2
  QComboBox* InputDruh2 = nullptr;        // its format, 0 to 5
  QComboBox* InputKodovani2 = nullptr;    // its encoding, "auto" or a name ICU knows
  QPushButton* BtnClear2 = nullptr;       // empties JmenaVstupu2
  QPushButton* Nacti2 = nullptr;          // "Load input files (reference corpus)"
  QPushButton* Jed = nullptr;             // "Find the keywords": one keyword run
  QPushButton* BtnInfo = nullptr;         // shows the information window
  QWidget* GridPanel1 = nullptr;          // the two lists, one above the other
  QWidget* Panel3 = nullptr;              // holds the texts to explore
  QWidget* Panel4 = nullptr;              // holds the reference corpus
  QWidget* Panel5 = nullptr;              // the settings and buttons at the bottom
  QPushButton* Button1 = nullptr;         // "Show results"
  QLineEdit* EdSignificance = nullptr;    // the confidence level in per cent
  QLabel* EdSignificanceLabel = nullptr;  // its caption
  QCheckBox* ChPosOnly = nullptr;         // "Positive keywords only"
  QCheckBox* ChObsahuje = nullptr;        // the reference already contains the texts
  QCheckBox* ChCaseSensitive = nullptr;   // "Case sensitive"
  QCheckBox* ChBatchMode = nullptr;       // each text alone, into the batch file
  // Shown only while a run is under way: what it is doing, how far it got, and a way to stop it.
  QLabel* RunStatus = nullptr;
  QProgressBar* RunProgress = nullptr;
  QPushButton* BtnCancel = nullptr;

  // The other two windows, created hidden after the main window's controls.
  TVysledek* Vysledek = nullptr;
  TfrmInfo* frmInfo = nullptr;

  void BtnInfoClick();    // shows the information window
  void btnclearClick();   // empties the list of texts to explore
  void BtnClear2Click();  // empties the reference list
  void NactiClick();      // adds files picked in a dialog to JmenaVstupu
  void Nacti2Click();     // the same for JmenaVstupu2
  void JedClick();        // one keyword run
  void Button1Click();    // shows the results (in batch mode, says where they are)
  void FormClose();       // releases the results when the window closes
  void BtnCancelClick();  // stops the run under way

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
