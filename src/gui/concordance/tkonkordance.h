#pragma once

#include <QString>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/concordance/concordancesort.h"
#include "core/concordance/hitlist.h"
#include "core/results/resultlist.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace termsift::gui {

class ConcordanceModel;
class Dialogs;
class DispersionPlot;
class Preferences;
class HitSearch;
class ConcordanceSorter;

// The concordance window "Concordance": every occurrence of a word type in the texts of the
// last run, one line each with the file, the line number and the text on either side, found
// on a thread of its own and shown as it comes. A hit is exactly an occurrence the run counted,
// read with the same format and case setting. Closing it only hides it.
class TKonkordance : public QWidget {
  Q_OBJECT

 public:
  // Export starts in the folder last used for results and asks before replacing a file.
  TKonkordance(Dialogs& dialogs, Preferences& preferences, QWidget* parent = nullptr);
  ~TKonkordance() override;

  // The files of the results whose words are looked up; null when they are not known.
  void SetTexts(std::shared_ptr<const ResultTexts> texts);
  // Shows the window with the lines of `word`, a word type of the results.
  void ShowWord(const QString& word);

  const ConcordanceModel& Model() const { return *model_; }
  bool Searching() const;
  bool Sorting() const;

  // Public for tests, as the windows' controls are.
  QLineEdit* EdSearch = nullptr;       // the word type
  QComboBox* ComboWhere = nullptr;     // "Texts to explore" or "Reference corpus"
  QSpinBox* EdWidth = nullptr;         // characters on each side
  QCheckBox* ChLineEnds = nullptr;     // "Stop at line ends"
  QComboBox* ComboOrder = nullptr;     // "File and position", then 1L to 3L and 1R to 3R
  QPushButton* BtnExport = nullptr;    // "Export...": every line to TSV, or CSV by the extension
  QPushButton* BtnCancel = nullptr;    // ends the search or sort under way
  QPushButton* BtnPlot = nullptr;      // "Plot...": the dispersion plot of the lines
  DispersionPlot* Plot = nullptr;      // in a window of its own, with "Save..." as PNG or SVG
  QPlainTextEdit* FileView = nullptr;  // read-only, the file around a line's hit
  QLabel* LblCount = nullptr;          // how many lines, or why there are none
  QTableView* Lines = nullptr;

  // Looks up the word of the search field where the switch says.
  void Search();
  // Ctrl+C: the selected lines as TSV rows.
  void CopySelection();
  void BtnExportClick();
  void ContextChange();
  void OrderChange();
  // A double-click on a line: its file around the hit, the hits of the word highlighted and
  // the line's own selected, in a window of its own.
  void ShowFile(int row);
  // Shows the dispersion plot of the lines found.
  void ShowPlot();
  // Saves the plot as SVG when the name ends in ".svg", as PNG otherwise.
  void SavePlot(const QString& path);

 signals:
  // A search has read all its files, failed or was cancelled.
  void SearchEnded();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void BuildPlot();
  void ApplyOrder();
  void UpdateCount();
  void SearchFinished(const QString& error, bool cancelled);
  void SortFinished(const std::shared_ptr<const HitList>& hits, ConcordanceOrder order,
                    const std::shared_ptr<std::vector<std::uint32_t>>& shown, const QString& error,
                    bool cancelled);

  Dialogs& dialogs_;
  Preferences& preferences_;
  std::shared_ptr<const ResultTexts> texts_;
  ConcordanceModel* model_ = nullptr;
  HitSearch* search_ = nullptr;
  ConcordanceSorter* sorter_ = nullptr;
  QWidget* plotWindow_ = nullptr;
  QWidget* fileWindow_ = nullptr;
  QString word_;  // of the lines shown
  bool cancelled_ = false;
  bool sortCancelled_ = false;
  std::size_t sortRead_ = 0;  // lines the sort under way has read
};

}  // namespace termsift::gui
