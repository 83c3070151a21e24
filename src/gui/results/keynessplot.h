#pragma once

#include <QWidget>
#include <vector>

#include "core/results/plotbars.h"
#include "core/results/resulttable.h"

class QChartView;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace termsift::gui {

class Dialogs;
class Preferences;

// The window "Keyness plot": one horizontal bar per row of the result table as it is sorted
// and filtered, the first at the top, for MR or a shown measure; MR bars carry the range the
// confidence limits allow as whiskers. Positive keywords, negative ones and rows with MR = 1
// have their own colours. "Save..." writes the chart as PNG or SVG.
class KeynessPlot : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDefaultBars = 20;

  // The table is that of the results window and outlives the plot; "Save..." starts in the
  // folder last used for results and asks before replacing a file.
  KeynessPlot(Dialogs& dialogs, Preferences& preferences, const ResultTable& table,
              QWidget* parent = nullptr);

  // Draws the table's first rows as it shows them now.
  void Refresh();
  // Writes the chart as an SVG file when the name ends in ".svg", as PNG otherwise; the file
  // appears whole or not at all.
  void SaveImage(const QString& path) const;
  // The bars drawn, the first row first.
  const std::vector<PlotBar>& Bars() const { return bars_; }

  // Public for tests, as the windows' controls are.
  QComboBox* ComboMeasure = nullptr;  // MR and the measures the table shows
  QSpinBox* EdBars = nullptr;         // how many rows become bars
  QPushButton* BtnSave = nullptr;     // "Save..."
  QChartView* View = nullptr;

  void BtnSaveClick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void UpdateMeasureItems();
  void Draw();

  Dialogs& dialogs_;
  Preferences& preferences_;
  const ResultTable& table_;
  std::vector<PlotBar> bars_;
};

}  // namespace termsift::gui
