#include "gui/results/selectiontext.h"

#include <gtest/gtest.h>

#include <QIdentityProxyModel>
#include <QItemSelection>
#include <QStringList>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/common/numbertext.h"
#include "core/common/wordfield.h"
#include "gui/results/resulttablemodel.h"

namespace {

using termsift::ResultData;
using termsift::ResultList;
using termsift::gui::ResultTableModel;
using termsift::gui::SelectionText;

// Words that probe the cell texts: quotation marks, TAB, CR and LF, their control pictures,
// other scripts, characters beyond the BMP, words longer than a cell shows (cut inside and
// next to a surrogate pair), the empty word, and many repeated ones.
std::u16string RandomWord(std::mt19937& random) {
  static const std::u16string kUnits =
      u"aZ\"\t\r\n \u2409\u240A\u240D\u00e9\u0436\u65e5\u2026,.\U0001F600";
  std::uniform_int_distribution<int> shape(0, 9);
  std::uniform_int_distribution<std::size_t> unit(0, kUnits.size() - 1);
  std::uniform_int_distribution<int> length(0, 8);
  switch (shape(random)) {
    case 0:
      return u"tie";
    case 1: {
      // Long words whose cut falls before, inside or after a surrogate pair.
      std::u16string word(std::uniform_int_distribution<std::size_t>(997, 1001)(random), u'x');
      word += u"\U0001F600\U0001F600yz";
      return word;
    }
    default: {
      std::u16string word;
      for (int k = length(random); k > 0; --k) word += kUnits[unit(random)];
      return word;
    }
  }
}

ResultData RandomRows(std::mt19937& random, int count) {
  std::uniform_int_distribution<int> pick(0, 5);
  std::uniform_real_distribution<double> ratio(-5.0, 5.0);
  std::uniform_int_distribution<std::uint64_t> frequency(0, 1'000'000'000'000);
  const double kSpecial[] = {1.0,
                             0.0,
                             -0.0,
                             1e-7,
                             1.2345678901234567e20,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
  ResultData data;
  for (int i = 0; i < count; ++i) {
    const std::uint64_t f = frequency(random);
    const std::uint64_t fSub = f / 7;
    const double lpr =
        pick(random) < 3
            ? kSpecial[static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 7)(random))]
            : ratio(random);
    data.push_back({RandomWord(random), {lpr, f, fSub, fSub / 2, fSub + 3}});
  }
  return data;
}

// Random rectangles of cells, some overlapping, some whole rows.
QItemSelection RandomSelection(std::mt19937& random, const QAbstractItemModel& model) {
  QItemSelection selection;
  std::uniform_int_distribution<int> row(0, model.rowCount() - 1);
  std::uniform_int_distribution<int> column(0, model.columnCount() - 1);
  for (int k = std::uniform_int_distribution<int>(1, 4)(random); k > 0; --k) {
    const int top = row(random);
    const int left = column(random);
    const int bottom = std::min(model.rowCount() - 1, top + row(random) / 3);
    const int right = std::max(left, column(random));
    selection.select(model.index(top, left), model.index(bottom, right));
  }
  return selection;
}

// A cell as the table showed it when each cell was formatted on its own.
QString ExpectedCell(const termsift::ResultTable& table, int row, int column, char16_t separator) {
  const std::size_t at = static_cast<std::size_t>(row) + 1;
  const termsift::TDatova& record = table.Record(at);
  std::string number;
  switch (column) {
    case 0: {
      QString word = QString::fromStdU16String(std::u16string(table.Word(at)));
      if (word.size() > termsift::gui::kShownWordLength) {
        const qsizetype cut = word[termsift::gui::kShownWordLength - 1].isHighSurrogate()
                                  ? termsift::gui::kShownWordLength - 1
                                  : termsift::gui::kShownWordLength;
        word.truncate(cut);
        word += QChar(0x2026);
      }
      return word;
    }
    case 1:
      number = termsift::FormatReal(record.LPR, separator);
      break;
    case 2:
      number = termsift::FormatCount(record.F);
      break;
    case 3:
      number = termsift::FormatCount(record.FSub);
      break;
    case 4:
      number = termsift::FormatCount(record.LCL);
      break;
    case 5:
      number = termsift::FormatCount(record.UCL);
      break;
    default:
      number = termsift::MeasureText(
          *table.Measures()[static_cast<std::size_t>(column - termsift::ResultTable::kColumnCount)],
          table.MeasureValue(at, column), separator);
  }
  return QString::fromUtf8(number.data(), static_cast<qsizetype>(number.size()));
}

// The copied text built cell by cell in the plainest way: one line per row with a selected
// cell, a field for every column selected anywhere, the word field form, quoting.
QString ExpectedText(const ResultTableModel& model, const QItemSelection& selection,
                     bool withHeader, char16_t separator) {
  std::vector<std::uint64_t> selected(static_cast<std::size_t>(model.rowCount()), 0);
  std::uint64_t anyRow = 0;
  for (const QModelIndex& index : selection.indexes()) {
    selected[static_cast<std::size_t>(index.row())] |= std::uint64_t{1} << index.column();
    anyRow |= std::uint64_t{1} << index.column();
  }
  const auto field = [](const QString& cell) {
    QString text = QString::fromStdU16String(termsift::WordTypeAsField(cell.toStdU16String()));
    if (!text.startsWith(u'"')) return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
  };
  QString text;
  const auto addLine = [&](std::uint64_t cells, const auto& cellText) {
    QStringList fields;
    for (int column = 0; column < model.columnCount(); ++column) {
      if ((anyRow >> column & 1) == 0) continue;
      fields.append(cells >> column & 1 ? field(cellText(column)) : QString());
    }
    text += fields.join(u'\t') + u'\n';
  };
  if (withHeader && anyRow != 0) {
    addLine(anyRow,
            [&](int column) { return model.headerData(column, Qt::Horizontal).toString(); });
  }
  for (int row = 0; row < model.rowCount(); ++row) {
    const std::uint64_t cells = selected[static_cast<std::size_t>(row)];
    if (cells == 0) continue;
    addLine(cells, [&](int column) { return ExpectedCell(model.Table(), row, column, separator); });
  }
  return text;
}

// Copying from the results table gives what formatting and joining each cell on its own gave,
// and any other model, read through data(), the same, for every decimal separator,
// selection and header choice.
TEST(SelectionText, EqualsTheTextMadeCellByCell) {
  std::mt19937 random(11);
  std::vector<const termsift::MeasureColumn*> measures;
  for (const termsift::Measure& measure : termsift::AllMeasures()) {
    measures.push_back(&measure.columns.front());
  }
  for (const char16_t separator : {u'.', u',', u'\u066B'}) {
    for (const bool withMeasures : {false, true}) {
      ResultList list;
      list.Data = RandomRows(random, 300);
      list.D = 2'000'000'000'000;
      list.Subd = 1'000'000'000'000;
      ResultTableModel model;
      model.Fill(list, separator,
                 {withMeasures ? measures : std::vector<const termsift::MeasureColumn*>{}, {}});
      for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
          ASSERT_EQ(model.index(row, column).data().toString(),
                    ExpectedCell(model.Table(), row, column, separator));
        }
      }
      QIdentityProxyModel throughData;
      throughData.setSourceModel(&model);
      for (int round = 0; round < 20; ++round) {
        const QItemSelection selection = RandomSelection(random, model);
        const bool withHeader = round % 2 == 0;
        const QString expected = ExpectedText(model, selection, withHeader, separator);
        EXPECT_EQ(SelectionText(model, selection, withHeader), expected);
        EXPECT_EQ(
            SelectionText(throughData, throughData.mapSelectionFromSource(selection), withHeader),
            expected);
      }
    }
  }
}

// A selection of many rows gets the same text once it is given room for the whole of it.
TEST(SelectionText, OfManyRowsEqualsTheTextMadeCellByCell) {
  std::mt19937 random(13);
  ResultList list;
  list.Data = RandomRows(random, 20000);
  list.D = 2'000'000'000'000;
  list.Subd = 1'000'000'000'000;
  ResultTableModel model;
  model.Fill(list, u',');
  QItemSelection all;
  all.select(model.index(0, 0), model.index(model.rowCount() - 1, model.columnCount() - 1));
  QItemSelection someRows;
  for (int row = 0; row < model.rowCount(); row += 2) {
    someRows.select(model.index(row, 1), model.index(row, 3));
  }
  for (const QItemSelection& selection : {all, someRows}) {
    EXPECT_EQ(SelectionText(model, selection, true), ExpectedText(model, selection, true, u','));
  }
}

}  // namespace
