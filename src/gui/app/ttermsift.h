#pragma once

#include <QWidget>
#include <filesystem>
#include <memory>

#include "run/runsettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace termsift::gui {

class Dialogs;
class TfrmInfo;
class TVysledek;
class WindowRunHost;

// The main window "Termsift": the two file lists with their formats, the run settings and the
// buttons that start a keyword run and show the other windows. It creates the results window
// and the information window, which live as long as it does.
class TTermsift : public QWidget {
  Q_OBJECT

 public:
  // `batchDirectory` receives the batch output file; `decimalSeparator` is the user's.
  TTermsift(Dialogs& dialogs, std::filesystem::path batchDirectory, char16_t decimalSeparator,
            QWidget* parent = nullptr);
  ~TTermsift() override;

  // Public for tests, as the window's controls are.
  QPlainTextEdit* JmenaVstupu = nullptr;
  QComboBox* InputDruh = nullptr;
  QPushButton* Nacti = nullptr;
  QPushButton* btnclear = nullptr;
  QWidget* Panel1 = nullptr;
  QPlainTextEdit* JmenaVstupu2 = nullptr;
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

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildBottomPanel();
  void LoadFileNames(QPlainTextEdit& memo);
  RunSettings ReadRunSettings() const;
  void ShowPreparedLists(const RunSettings& settings, const FileList& explored,
                         const FileList& reference);

  Dialogs& dialogs_;
  char16_t decimalSeparator_;
  std::unique_ptr<WindowRunHost> host_;
};

}  // namespace termsift::gui
