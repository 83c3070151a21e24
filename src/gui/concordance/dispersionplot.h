#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "core/concordance/hitlist.h"

namespace termsift::gui {

// The dispersion plot of a concordance: one strip per file with its name and size, a tick at
// the relative position of each hit in the file, and above them the range (the files that hold
// the word type) and DP over the files' sizes in bytes. Hits are gathered into as many
// positions as a strip can show, so a word with millions of hits paints as fast as one with few.
class DispersionPlot : public QWidget {
  Q_OBJECT

 public:
  explicit DispersionPlot(QWidget* parent = nullptr);

  void SetHits(const HitList& hits, const QString& word);

  // "Range: r of n files; DP by file sizes: d" as the plot shows it above the strips.
  QString Summary() const;
  int StripCount() const { return static_cast<int>(strips_.size()); }
  // The positions along strip `strip` (0 to 999) that hold a hit.
  std::vector<int> TickPositions(int strip) const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static constexpr int kBins = 1000;

  struct Strip {
    QString name;
    std::uint64_t size = 0;
    std::size_t hits = 0;
    std::vector<bool> ticks;  // kBins positions along the file
  };

  std::vector<Strip> strips_;
  QString word_;
  double dp_ = 0;
};

}  // namespace termsift::gui
