#pragma once

#include <QWidget>

#include "core/results/resultlist.h"
#include "core/results/resulttable.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QSpinBox;

namespace termsift::gui {

class Dialogs;
class KeynessPlot;
class Preferences;
class ResultTableModel;
class ResultTableView;
class SpinArrows;
class TKonkordance;

// The results window "Output": the result list in a table of six columns and the measures the
// user chose (the header's context menu; remembered from one start to the next), its sorting
// (also by a click on a header), a filter bar, saving and loading result files and exporting
// the rows as shown to CSV or XLSX, and plotting them. The title says what the table shows.
// Closing it only hides it.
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

  void FormShow();                // on showing: sorts by the chosen key, largest first or A to Z
  void SeradData(int PodleCeho);  // "sort the data" by sort item PodleCeho (measures after the six)
  void FillTable();               // shows the result list in Tabulka

  // Releases the result list (the main window's close handler).
  void ReleaseResults() { results_.Data.reset(); }

  // The table as shown; what "Save" writes.
  const ResultTableModel& TableModel() const { return *model_; }

  // The measure columns and the filter the table shows.
  const TableView& View() const { return view_; }
  // Shows these measure columns after the six, in the registry's order, and remembers them.
  void SetMeasures(std::vector<const MeasureColumn*> measures);
  // The header's context menu: one check box per measure column.
  QMenu* ColumnMenu();
  // Opens the concordance of the word type of table row `row` (from 0): Enter, a double-click
  // or "Concordance" in the row's context menu.
  void OpenConcordance(int row);
  // The concordance window, once one was opened.
  TKonkordance* Concordance() const { return concordance_; }

  // Public for tests, as the window's controls are.
  QWidget* Panel1 = nullptr;           // the bar of buttons above the table
  QPushButton* BtnUloz = nullptr;      // "Save": a result file
  QPushButton* BtnNacti = nullptr;     // "Load": a result file
  QComboBox* ComboSort = nullptr;      // the column to sort by
  SpinArrows* SpinButton = nullptr;    // the sort direction
  ResultTableView* Tabulka = nullptr;  // the result table
  QPushButton* BtnExport = nullptr;    // "Export...": the rows as shown to CSV or XLSX
  QPushButton* BtnPlot = nullptr;      // "Plot": the keyness plot of the rows as shown
  QSpinBox* EdMinFreq = nullptr;       // "Min. freq.": fewer tokens in the text hide a row
  QSpinBox* EdTop = nullptr;           // "Top": at most this many rows; 0 shows all
  QCheckBox* ChHideMr1 = nullptr;      // "Hide MR = 1"

  void BtnUlozClick();         // saves the table as shown
  void BtnNactiClick();        // loads a result file
  void ComboSortSelect();      // sorts by the chosen column
  void SpinButtonDownClick();  // sorts descending
  void SpinButtonUpClick();    // sorts ascending
  void BtnExportClick();
  void BtnPlotClick();
  // The keyness plot window; null until "Plot" is first pressed.
  KeynessPlot* Plot() const { return plot_; }
  // A click on a header: sort by that column; a second click on it reverses the direction.
  void HeaderClick(int column);
  void FilterChange();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildPanel();
  void BuildFilters(QWidget* panel, QHBoxLayout& row);
  void BuildTable();
  void UpdateSortItems();
  void UpdateTitle();

  Dialogs& dialogs_;
  Preferences& preferences_;
  char16_t decimalSeparator_;
  ResultList results_;
  ResultTableModel* model_ = nullptr;
  TableView view_;
  QMenu* columnMenu_ = nullptr;
  TKonkordance* concordance_ = nullptr;
  KeynessPlot* plot_ = nullptr;
};

// One sort direction for the whole program; set means descending.
extern bool SortDescending;

}  // namespace termsift::gui
