#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/concordance/concordancesort.h"
#include "core/concordance/concordancetable.h"
#include "core/concordance/contexts.h"
#include "core/concordance/hitlist.h"

namespace termsift::gui {

// The lines of a concordance: file, line, left context, node, right context. It keeps the hits'
// positions only and reads the text of a line when a view asks for it, so a word with millions
// of hits costs 16 bytes a hit and the rows in view.
class ConcordanceModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kFile, kLine, kLeft, kNode, kRight, kColumnCount };

  explicit ConcordanceModel(QObject* parent = nullptr);

  // Starts an empty concordance of files read with `format`, the case setting and `encoding`.
  void Clear(int format, bool caseSensitive, const std::string& encoding);
  // The next file, then its hits as they are found, then its text's layout once it is read
  // (until then its lines show no context).
  void AddFile(const std::string& name, std::uint64_t size);
  void AddHits(std::span<const WordHit> hits);
  void SetLayout(std::optional<TextLayout> layout);

  void SetContext(const ContextSettings& settings);
  const ContextSettings& Context() const { return context_; }
  // Shows the lines in `order`: `shown` holds the hits so sorted (empty for position order).
  void SetOrder(ConcordanceOrder order, std::vector<std::uint32_t> shown);
  ConcordanceOrder Order() const { return order_; }

  const HitList& Hits() const { return *hits_; }
  // The hits, to be sorted elsewhere: a new concordance starts a new list, so this one stays as
  // it is once its search has ended.
  std::shared_ptr<const HitList> SharedHits() const { return hits_; }
  int Format() const { return format_; }
  bool CaseSensitive() const { return caseSensitive_; }
  const std::string& Encoding() const { return encoding_; }
  // The hit shown in row `row`.
  std::uint32_t HitAt(int row) const;
  // Row `row` as the exported files write it.
  std::string RowText(int row, RowFormat format) const;
  // The text of the file of row `row` around its hit, up to `bytes` on each side, with where
  // every hit of the word in it stands (in UTF-16 code units) and which of them is the row's;
  // every line end is one LF.
  struct Excerpt {
    std::u16string text;
    std::vector<std::pair<std::size_t, std::size_t>> hits;  // start and length
    std::size_t current = 0;                                // index in `hits`
  };
  Excerpt ExcerptOf(int row, std::uint64_t bytes) const;
  // Every line in the order shown, the header first, each to `addLine`.
  void WriteAll(RowFormat format, const std::function<void(std::string_view)>& addLine) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  // The text of the line of hit `hit`; empty while its file's layout is unknown.
  const ConcordanceLine& Line(std::uint32_t hit) const;

  std::shared_ptr<HitList> hits_;
  std::vector<std::uint32_t> shown_;  // hit of each row when not in position order
  ConcordanceOrder order_ = ConcordanceOrder::kPosition;
  ContextSettings context_;
  int format_ = 0;
  bool caseSensitive_ = true;
  std::string encoding_{kAutoEncoding};
  mutable std::unique_ptr<ContextReader> reader_;
  // The lines read last, so that painting a row and its cells reads it once.
  mutable std::map<std::uint32_t, ConcordanceLine> cache_;
};

}  // namespace termsift::gui
