#include "gui/results/keynessplot.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QSet>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "core/common/error.h"
#include "gui/common/dialogs.h"
#include "gui/common/imagefile.h"
#include "gui/common/resultsfolder.h"
#include "gui/common/windowlook.h"

namespace termsift::gui {

namespace {

constexpr int kMrColumn = 1;
constexpr qsizetype kLongestLabel = 32;
constexpr qreal kBarWidth = 0.7;
constexpr qreal kCapHalfHeight = 0.18;

struct BarKind {
  int direction;
  const char* name;
  QColor colour;
};
const BarKind kKinds[] = {{1, "Positive keywords", QColor(0x2b, 0x6c, 0xb0)},
                          {-1, "Negative keywords", QColor(0xc0, 0x39, 0x2b)},
                          {0, "MR = 1", QColor(0xa0, 0xa0, 0xa0)}};

// A word as an axis label: long words shortened, and every label distinct, since the axis
// merges equal ones.
QString Label(const std::u16string& word, QSet<QString>& used) {
  QString label = QString::fromStdU16String(word);
  if (label.size() > kLongestLabel) label = label.left(kLongestLabel - 1) + QChar(0x2026);
  while (used.contains(label)) label += QChar(0x200B);
  used.insert(label);
  return label;
}

// The value range of the axis: zero, every finite bar and the whiskers' finite ends, these no
// further than a few times the longest bar, so a wide range leaves the bars readable; a
// whisker that goes on runs to the axis's end.
std::pair<double, double> AxisRange(const std::vector<PlotBar>& bars) {
  constexpr double kWhiskerReach = 3.0;
  double low = 0.0;
  double high = 0.0;
  for (const PlotBar& bar : bars) {
    if (!std::isfinite(bar.value)) continue;
    low = std::min(low, bar.value);
    high = std::max(high, bar.value);
  }
  const double reach = kWhiskerReach * std::max(-low, high);
  for (const PlotBar& bar : bars) {
    for (const double end : {bar.low, bar.high}) {
      if (std::isfinite(end)) high = std::max(high, std::min(end, reach));
    }
  }
  if (low == high) high = low + 1.0;
  return {low, high};
}

// A value as drawn: infinities at the axis ends, NaN as no bar.
double Clipped(double value, const QValueAxis& axis) {
  if (std::isnan(value)) return 0.0;
  return std::clamp(value, axis.min(), axis.max());
}

// The whisker of a bar at position y: the range, with a cap at each end within the axis.
QLineSeries* Whisker(const PlotBar& bar, qreal y, const QValueAxis& axis) {
  auto* line = new QLineSeries;
  line->setPen(QPen(QColor(0x30, 0x30, 0x30), 1.2));
  const qreal low = Clipped(bar.low, axis);
  const qreal high = Clipped(bar.high, axis);
  if (bar.low == low) {
    line->append(low, y - kCapHalfHeight);
    line->append(low, y + kCapHalfHeight);
  }
  line->append(low, y);
  line->append(high, y);
  if (bar.high == high) {
    line->append(high, y + kCapHalfHeight);
    line->append(high, y - kCapHalfHeight);
  }
  return line;
}

}  // namespace

KeynessPlot::KeynessPlot(Dialogs& dialogs, Preferences& preferences, const ResultTable& table,
                         QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), preferences_(preferences), table_(table) {
  setWindowTitle(QStringLiteral("Keyness plot"));
  setAttribute(Qt::WA_QuitOnClose, false);
  ApplyWindowLook(*this);

  ComboMeasure = new QComboBox(this);
  ComboMeasure->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  EdBars = new QSpinBox(this);
  EdBars->setRange(1, 1000);
  EdBars->setValue(kDefaultBars);
  BtnSave = new QPushButton(QStringLiteral("Save..."), this);
  View = new QChartView(this);
  View->setRenderHint(QPainter::Antialiasing);

  auto* controls = new QHBoxLayout;
  controls->addWidget(new QLabel(QStringLiteral("Measure: "), this));
  controls->addWidget(ComboMeasure);
  controls->addSpacing(12);
  controls->addWidget(new QLabel(QStringLiteral("Bars: "), this));
  controls->addWidget(EdBars);
  controls->addStretch(1);
  controls->addWidget(BtnSave);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(controls);
  layout->addWidget(View, 1);
  PressButtonsOnEnter(*this);
  resize(760, 620);

  connect(ComboMeasure, &QComboBox::activated, this, &KeynessPlot::Draw);
  connect(EdBars, &QSpinBox::valueChanged, this, &KeynessPlot::Draw);
  connect(BtnSave, &QPushButton::clicked, this, &KeynessPlot::BtnSaveClick);
}

void KeynessPlot::Refresh() {
  UpdateMeasureItems();
  Draw();
}

void KeynessPlot::UpdateMeasureItems() {
  const QString kept = ComboMeasure->currentText();
  ComboMeasure->clear();
  ComboMeasure->addItem(QString::fromStdU16String(table_.Cell(0, kMrColumn)), kMrColumn);
  for (int column = ResultTable::kColumnCount; column < table_.ColumnCount(); ++column) {
    ComboMeasure->addItem(QString::fromStdU16String(table_.Cell(0, column)), column);
  }
  ComboMeasure->setCurrentIndex(std::max(0, ComboMeasure->findText(kept)));
}

void KeynessPlot::Draw() {
  const int column =
      ComboMeasure->currentData().isValid() ? ComboMeasure->currentData().toInt() : kMrColumn;
  bars_ = PlotBars(table_, column, static_cast<std::size_t>(EdBars->value()));

  // A new chart each time: the view deletes the old one with its series and axes.
  auto* chart = new QChart;
  chart->setAnimationOptions(QChart::NoAnimation);
  View->setChart(chart);

  auto* values = new QValueAxis;
  values->setTitleText(ComboMeasure->currentText());
  values->setLabelFormat(QStringLiteral("%g"));
  const auto [low, high] = AxisRange(bars_);
  values->setRange(low, high);
  values->applyNiceNumbers();
  auto* words = new QBarCategoryAxis;
  auto* series = new QHorizontalStackedBarSeries;
  series->setBarWidth(kBarWidth);

  // The axis lists its categories from the bottom up: the first row goes last.
  QSet<QString> used;
  QStringList labels;
  for (auto bar = bars_.rbegin(); bar != bars_.rend(); ++bar) labels.append(Label(bar->word, used));
  words->append(labels);
  for (const BarKind& kind : kKinds) {
    const bool present = std::any_of(bars_.begin(), bars_.end(), [&kind](const PlotBar& bar) {
      return bar.direction == kind.direction;
    });
    if (!present) continue;
    auto* set = new QBarSet(QString::fromLatin1(kind.name));
    set->setColor(kind.colour);
    set->setBorderColor(kind.colour);
    for (auto bar = bars_.rbegin(); bar != bars_.rend(); ++bar) {
      set->append(bar->direction == kind.direction ? Clipped(bar->value, *values) : 0.0);
    }
    series->append(set);
  }
  chart->addSeries(series);
  chart->addAxis(values, Qt::AlignBottom);
  chart->addAxis(words, Qt::AlignLeft);
  series->attachAxis(values);
  series->attachAxis(words);

  const int count = static_cast<int>(bars_.size());
  for (int i = 0; i < count; ++i) {
    const PlotBar& bar = bars_[static_cast<std::size_t>(i)];
    if (std::isnan(bar.low) || std::isnan(bar.high)) continue;
    QLineSeries* whisker = Whisker(bar, count - 1 - i, *values);
    chart->addSeries(whisker);
    whisker->attachAxis(values);
    whisker->attachAxis(words);
    for (QLegendMarker* marker : chart->legend()->markers(whisker)) marker->setVisible(false);
  }
  // On the right, as the words need all the height the chart has.
  chart->legend()->setVisible(series->count() > 1);
  chart->legend()->setAlignment(Qt::AlignRight);
}

void KeynessPlot::SaveImage(const QString& path) const {
  // A chart lays itself out on a later event; a save right after drawing must not wait for it.
  View->chart()->layout()->activate();
  SaveWidgetImage(*View, path, QStringLiteral("Keyness plot"));
}

void KeynessPlot::BtnSaveClick() {
  RunHandler(dialogs_, this, [this] {
    const std::optional<QString> path = ResultsPathToWrite(
        dialogs_, preferences_, this, dialogs_.ImageFile(this, ResultsFolder(preferences_)));
    if (path) SaveImage(*path);
  });
}

void KeynessPlot::closeEvent(QCloseEvent* event) {
  event->ignore();
  hide();
}

}  // namespace termsift::gui
