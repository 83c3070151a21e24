#pragma once

#include <QWidget>
#include <optional>

#include "core/results/resultlist.h"

class QComboBox;
class QPushButton;

namespace termsift::gui {

class Dialogs;
class Preferences;
class ResultTableModel;
class ResultTableView;
class SpinArrows;

// The results window "Output": the result list in a six-column table, its sorting, and saving
// and loading result files. Closing it only hides it.
class TVysledek : public QWidget {
  Q_OBJECT

 public:
  TVysledek(Dialogs& dialogs, Preferences& preferences, char16_t decimalSeparator,
            QWidget* parent = nullptr);
  ~TVysledek() override;

  // The result list: Data, D and Subd.
  ResultList& Results() { return results_; }

  // Shows the window and brings it to the front; when it was hidden, FormShow runs.
  void ShowWindow();
  // Presents new results of an interactive run: like ShowWindow, but when the window is
  // already visible it also runs the steps of FormShow, so the new rows appear.
  void PresentResults();

  void FormShow();
  void SeradData(int PodleCeho);
  void FillTable();

  // Releases the result list (the main window's close handler).
  void ReleaseResults() { results_.Data.reset(); }

  // The table as shown; what "Save" writes.
  const ResultTableModel& TableModel() const { return *model_; }

  // Public for tests, as the window's controls are.
  QWidget* Panel1 = nullptr;
  QPushButton* BtnUloz = nullptr;
  QPushButton* BtnNacti = nullptr;
  QComboBox* ComboSort = nullptr;
  SpinArrows* SpinButton = nullptr;
  ResultTableView* Tabulka = nullptr;

  void BtnUlozClick();
  void BtnNactiClick();
  void ComboSortSelect();
  void SpinButtonDownClick();
  void SpinButtonUpClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildPanel();
  void BuildTable();
  // Files of results are saved and loaded in the folder last used for them (the documents
  // folder at first), never in a corpus folder by chance.
  QString ResultsFolder() const;
  void RememberResultsFolder(const QString& path);
  // Asks where to save a file of results, and whether an existing one may be replaced.
  std::optional<QString> AskResultsPath(const QString& title);

  Dialogs& dialogs_;
  Preferences& preferences_;
  char16_t decimalSeparator_;
  ResultList results_;
  ResultTableModel* model_ = nullptr;
};

// One sort direction for the whole program; set means descending.
extern bool SortDescending;

}  // namespace termsift::gui
