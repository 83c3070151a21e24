/*
 * Serves a growing list of hits to a table view and reads their text from the files only when a
 * cell, an excerpt or an export needs it. A search fills it in a fixed order: Clear, then AddFile,
 * AddHits and SetLayout for each file. Sorting leaves the hits where they are and lays a list of
 * hit numbers over them through SetOrder. HitAt turns a row into a hit number, and Line turns that
 * number into text by way of a cache, which is dropped when a layout arrives or the context
 * settings change.
 */
#include "gui/concordance/concordancemodel.h"

#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QPalette>
#include <QString>
#include <algorithm>

#include "core/common/visiblename.h"

namespace termsift::gui {

namespace {

constexpr std::size_t kCachedLines = 512;

// TAB, CR and LF as their control pictures, as the exported lines write them, so that a
// context over several lines stays on one row.
QString Text(const std::u16string& text) {
  QString shown = QString::fromStdU16String(text);
  shown.replace(u'\t', QChar(0x2409)).replace(u'\r', QChar(0x240D)).replace(u'\n', QChar(0x240A));
  return shown;
}

// Appends `piece` with each of its line ends (CR LF, CR, LF) as one LF, as a text view keeps them,
// so that positions in the text are positions in the view.
void AppendWithLineFeeds(std::u16string& text, std::u16string_view piece) {
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (piece[i] == u'\r') {
      text += u'\n';
      if (i + 1 < piece.size() && piece[i + 1] == u'\n') ++i;
    } else {
      text += piece[i];
    }
  }
}

}  // namespace

ConcordanceModel::ConcordanceModel(QObject* parent)
    : QAbstractTableModel(parent),
      hits_(std::make_shared<HitList>()),
      reader_(std::make_unique<ContextReader>()) {}

void ConcordanceModel::Clear(int format, bool caseSensitive, const std::string& encoding) {
  beginResetModel();
  hits_ = std::make_shared<HitList>();
  shown_.clear();
  order_ = ConcordanceOrder::kPosition;
  format_ = format;
  caseSensitive_ = caseSensitive;
  encoding_ = encoding;
  reader_ = std::make_unique<ContextReader>(encoding);
  cache_.clear();
  endResetModel();
}

void ConcordanceModel::AddFile(const std::string& name, std::uint64_t size) {
  hits_->AddFile(name, size);
}

void ConcordanceModel::AddHits(std::span<const WordHit> hits) {
  // An empty batch would announce a last row before the first one, which is not a valid range for
  // beginInsertRows.
  if (hits.empty()) return;
  // Hits arrive while the search runs, always in position order.
  const int first = static_cast<int>(hits_->size());
  // Both ends are inclusive: 3 hits added to 10 make rows 10 to 12.
  beginInsertRows({}, first, first + static_cast<int>(hits.size()) - 1);
  for (const WordHit& hit : hits) hits_->Add(hit);
  endInsertRows();
}

void ConcordanceModel::SetLayout(std::optional<TextLayout> layout) {
  hits_->SetLayout(layout);
  // The layout belongs to the file added last, so this must follow that file's AddFile and come
  // before the next one. Its hits are taken as row numbers below, which holds because the rows are
  // still in position order while a search fills the model.
  const std::size_t file = hits_->files().size() - 1;
  const std::size_t first = hits_->files()[file].firstHit;
  if (hits_->HitsIn(file) == 0) return;
  // Lines painted before the layout came were cached without text; they have to be read again.
  cache_.clear();
  emit dataChanged(index(static_cast<int>(first), kLeft),
                   index(static_cast<int>(first + hits_->HitsIn(file)) - 1, kRight));
}

void ConcordanceModel::SetContext(const ContextSettings& settings) {
  context_ = settings;
  cache_.clear();
  if (rowCount() > 0) emit dataChanged(index(0, kLeft), index(rowCount() - 1, kRight));
}

// Each row may now stand for another hit, hence the full reset. The cache can stay, as it is keyed
// by hit and not by row.
void ConcordanceModel::SetOrder(ConcordanceOrder order, std::vector<std::uint32_t> shown) {
  beginResetModel();
  shown_ = std::move(shown);
  order_ = order;
  endResetModel();
}

std::uint32_t ConcordanceModel::HitAt(int row) const {
  const auto at = static_cast<std::size_t>(row);
  // An empty list means that row and hit number are the same. Otherwise it must hold an entry for
  // every hit, since rowCount counts the hits and not this list; Clear empties it before new hits
  // arrive.
  return shown_.empty() ? static_cast<std::uint32_t>(at) : shown_[at];
}

const ConcordanceLine& ConcordanceModel::Line(std::uint32_t hit) const {
  if (const auto found = cache_.find(hit); found != cache_.end()) return found->second;
  // A full cache is emptied as a whole, so a reference returned from here is good only until a
  // later call clears it.
  if (cache_.size() >= kCachedLines) cache_.clear();
  // The entry exists before the read, so a line that has no layout or cannot be read is cached
  // empty and not tried again at each repaint.
  ConcordanceLine& line = cache_[hit];
  const HitList::File& file = hits_->files()[hits_->FileOf(hit)];
  if (file.layout) {
    try {
      line = reader_->Read(file.name, *file.layout, (*hits_)[hit], context_);
    } catch (const std::exception&) {
      // A file gone since the search shows its lines without text.
      line = {};
    }
  }
  return line;
}

std::string ConcordanceModel::RowText(int row, RowFormat format) const {
  const std::uint32_t hit = HitAt(row);
  return ConcordanceRow(hits_->files()[hits_->FileOf(hit)].name, (*hits_)[hit].line, Line(hit),
                        format);
}

void ConcordanceModel::WriteAll(RowFormat format,
                                const std::function<void(std::string_view)>& addLine) const {
  std::vector<std::uint32_t> order = shown_;
  // Position order has no list of its own, so 0, 1, 2 and so on is written out for the export. The
  // choice of read pattern below still asks shown_, because `order` is filled by then.
  if (order.empty()) {
    order.resize(hits_->size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
  }
  // Lines in position order go forward through each file.
  ContextReader reader(encoding_, shown_.empty() ? ReadPattern::kForward : ReadPattern::kAnywhere);
  WriteConcordance(*hits_, order, reader, context_, format, addLine);
}

ConcordanceModel::Excerpt ConcordanceModel::ExcerptOf(int row, std::uint64_t bytes) const {
  Excerpt excerpt;
  const std::uint32_t hit = HitAt(row);
  const std::size_t fileIndex = hits_->FileOf(hit);
  const HitList::File& file = hits_->files()[fileIndex];
  if (!file.layout) return excerpt;
  const WordHit& node = (*hits_)[hit];
  // The window opens up to `bytes` before the hit but not before the start of the text: with start
  // 3, offset 50 and 100 bytes, the smaller of 100 and 47 is taken and `from` is 3. Taking the
  // smaller value first keeps the unsigned subtraction from wrapping.
  const std::uint64_t start = file.layout->start;
  // Two-byte encodings start on a whole code unit; a UTF-8 sequence cut at either end is left
  // out when decoded.
  std::uint64_t from = node.offset - std::min(bytes, node.offset - start);
  const bool twoBytes = file.layout->encoding == TextEncoding::kUtf16LittleEndian ||
                        file.layout->encoding == TextEncoding::kUtf16BigEndian;
  // With start 2 and `from` 101 the distance is 99, so `from` moves up to 102.
  if (twoBytes && (from - start) % 2 != 0) ++from;
  const std::string read = reader_->ReadBytes(
      file.name, from, static_cast<std::size_t>(node.offset - from + node.length + bytes));
  // The pieces between the hits decode on their own: every hit is whole code units.
  std::uint64_t at = from;
  const std::size_t first = file.firstHit;
  const std::size_t end = first + hits_->HitsIn(fileIndex);
  for (std::size_t i = first; i < end; ++i) {
    const WordHit& other = (*hits_)[i];
    // The file's hits come in position order, so one pass is enough. With `from` 100 and 200 bytes
    // read, a hit at 95 is passed over, and one at 298 with length 5 would end at 303, beyond 300,
    // and ends the loop; its bytes in the window are then decoded as plain text after it.
    if (other.offset < at) continue;
    if (other.offset + other.length > from + read.size()) break;
    AppendWithLineFeeds(excerpt.text,
                        DecodeBytes(std::string_view(read).substr(at - from, other.offset - at),
                                    file.layout->encoding));
    const std::u16string word = DecodeBytes(
        std::string_view(read).substr(other.offset - from, other.length), file.layout->encoding);
    if (i == hit) excerpt.current = excerpt.hits.size();
    // The start is noted before the word is appended. The word goes in as decoded, without
    // rewriting line ends, so the length noted matches the text added.
    excerpt.hits.emplace_back(excerpt.text.size(), word.size());
    excerpt.text += word;
    at = other.offset + other.length;
  }
  AppendWithLineFeeds(excerpt.text,
                      DecodeBytes(std::string_view(read).substr(at - from), file.layout->encoding));
  return excerpt;
}

int ConcordanceModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(hits_->size());
}

int ConcordanceModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant ConcordanceModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const int column = index.column();
  if (role == Qt::TextAlignmentRole) {
    if (column == kLeft || column == kLine) {
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (column == kNode) return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
    return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  }
  if (role == Qt::FontRole && column == kNode) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  if (role == Qt::ForegroundRole && column == kNode) return QColor(0x9c, 0x1c, 0x1c);
  if (role == Qt::BackgroundRole && column == kNode) return QColor(0xff, 0xf2, 0xb3);
  // Tooltips share the code of the display text, so a context wider than its column can be read in
  // full.
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  const std::uint32_t hit = HitAt(index.row());
  switch (column) {
    case kFile: {
      const QString name =
          QString::fromStdString(VisibleName(hits_->files()[hits_->FileOf(hit)].name));
      // The cell has room for the bare file name; the tooltip gives the whole name, which tells
      // files of the same name apart.
      return role == Qt::ToolTipRole ? name : QFileInfo(name).fileName();
    }
    case kLine:
      return static_cast<qulonglong>((*hits_)[hit].line);
    case kLeft:
      return Text(Line(hit).left);
    case kNode:
      return Text(Line(hit).node);
    default:
      return Text(Line(hit).right);
  }
}

QVariant ConcordanceModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // Indexed by column number, so the order must follow the Column enum.
  static const char* const kHeaders[] = {"File", "Line", "Left", "Node", "Right"};
  if (section < 0 || section >= kColumnCount) return {};
  return QString::fromLatin1(kHeaders[section]);
}

}  // namespace termsift::gui
