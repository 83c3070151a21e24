/*
 * Draws one strip per file with marks where a word occurs. SetHits does the computing: it gathers
 * the hits into a fixed number of flags per strip and works out DP. Painting and Summary only read
 * what it stored, so a hit list that changes later shows up only after another SetHits.
 */
#include "gui/concordance/dispersionplot.h"

#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/common/visiblename.h"

namespace termsift::gui {

namespace {

constexpr int kMargin = 8;
constexpr int kNameWidth = 190;
constexpr int kStripHeight = 22;
constexpr int kSummaryHeight = 26;

}  // namespace

DispersionPlot::DispersionPlot(QWidget* parent) : QWidget(parent) {
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

void DispersionPlot::SetHits(const HitList& hits, const QString& word) {
  word_ = word;
  strips_.clear();
  std::uint64_t bytes = 0;
  for (std::size_t file = 0; file < hits.files().size(); ++file) {
    const HitList::File& about = hits.files()[file];
    Strip strip;
    strip.name = QFileInfo(QString::fromStdString(VisibleName(about.name))).fileName();
    strip.size = about.size;
    strip.hits = hits.HitsIn(file);
    strip.ticks.assign(kBins, false);
    // Offsets count the text as read: decoded, for a compressed file or a chosen encoding.
    const std::uint64_t extent =
        about.layout && about.layout->end > 0 ? about.layout->end : about.size;
    for (std::size_t i = about.firstHit; i < about.firstHit + strip.hits; ++i) {
      const double share =
          extent == 0 ? 0.0 : static_cast<double>(hits[i].offset) / static_cast<double>(extent);
      // The share becomes a bin by truncation: offset 250 in an extent of 1000 gives bin 250, and
      // hits in the same bin leave a single tick. The clamp keeps an offset at or past the extent
      // in bin 999, inside the vector.
      strip.ticks[static_cast<std::size_t>(std::clamp(share * kBins, 0.0, kBins - 1.0))] = true;
    }
    bytes += about.size;
    strips_.push_back(std::move(strip));
  }
  // DP = 1/2 sum |hits_i / hits - bytes_i / bytes|; the tokens of the files are not known here.
  double sum = 0;
  // Two files of 300 and 100 bytes with 2 hits each give |0.5 - 0.75| + |0.5 - 0.25| = 0.5, so DP
  // is 0.25; hits spread just as the bytes are would give 0.
  for (const Strip& strip : strips_) {
    const double v =
        hits.empty() ? 0.0 : static_cast<double>(strip.hits) / static_cast<double>(hits.size());
    const double s =
        bytes == 0 ? 0.0 : static_cast<double>(strip.size) / static_cast<double>(bytes);
    sum += std::fabs(v - s);
  }
  // Without hits or bytes the shares mean nothing; NaN marks that, and Summary then leaves DP out.
  dp_ = hits.empty() || bytes == 0 ? std::numeric_limits<double>::quiet_NaN() : sum / 2;
  // The preferred height depends on the number of strips, so a surrounding layout has to ask for
  // it again.
  updateGeometry();
  update();
}

QString DispersionPlot::Summary() const {
  const auto range = std::count_if(strips_.begin(), strips_.end(),
                                   [](const Strip& strip) { return strip.hits > 0; });
  QString text = QStringLiteral("\u201C%1\u201D: range %2 of %3 files")
                     .arg(word_)
                     .arg(range)
                     .arg(strips_.size());
  if (!std::isnan(dp_)) {
    text += QStringLiteral("; DP by file sizes in bytes %1").arg(QLocale().toString(dp_, 'f', 3));
  }
  return text;
}

// `strip` is not checked: it must lie from 0 to StripCount() - 1.
std::vector<int> DispersionPlot::TickPositions(int strip) const {
  std::vector<int> positions;
  const std::vector<bool>& ticks = strips_[static_cast<std::size_t>(strip)].ticks;
  for (std::size_t bin = 0; bin < ticks.size(); ++bin) {
    if (ticks[bin]) positions.push_back(static_cast<int>(bin));
  }
  return positions;
}

QSize DispersionPlot::sizeHint() const {
  // Room for one strip is kept even when there is none: 16 + 26 + 22 makes 64 pixels.
  return QSize(760, 2 * kMargin + kSummaryHeight + kStripHeight * std::max(1, StripCount()));
}

void DispersionPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor text = palette().color(QPalette::Text);
  painter.setPen(text);
  painter.drawText(QRect(kMargin, kMargin, width() - 2 * kMargin, kSummaryHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, Summary());
  const int left = kMargin + kNameWidth;
  // In a very narrow widget the strip runs past the edge instead of getting a zero or negative
  // width.
  const int stripWidth = std::max(10, width() - left - kMargin);
  int y = kMargin + kSummaryHeight;
  const QLocale locale;
  for (const Strip& strip : strips_) {
    const QRect name(kMargin, y, kNameWidth - 6, kStripHeight);
    painter.setPen(text);
    painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(
                         strip.name + QStringLiteral(" (") +
                             locale.formattedDataSize(static_cast<qint64>(strip.size), 1,
                                                      QLocale::DataSizeSIFormat) +
                             QStringLiteral(")"),
                         Qt::ElideMiddle, name.width()));
    const QRect box(left, y + 3, stripWidth, kStripHeight - 6);
    painter.fillRect(box, QColor(0xf4, 0xf4, 0xf4));
    painter.setPen(QColor(0x99, 0x99, 0x99));
    // With a one-pixel pen drawRect reaches one pixel beyond the rectangle's width and height, so
    // it is shrunk to stay on the filled area.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(QColor(0x1f, 0x4e, 0x9c), 1));
    for (int bin = 0; bin < kBins; ++bin) {
      if (!strip.ticks[static_cast<std::size_t>(bin)]) continue;
      // Bin 0 falls on the first pixel and bin 999 on the last. In a strip 500 pixels wide, bin
      // 500 lands at 500 * 499 / 999, cut to 249, so neighbouring bins can share a pixel.
      const int x =
          left + static_cast<int>(static_cast<double>(bin) * (stripWidth - 1) / (kBins - 1));
      painter.drawLine(x, box.top() + 1, x, box.bottom() - 1);
    }
    y += kStripHeight;
  }
}

}  // namespace termsift::gui
