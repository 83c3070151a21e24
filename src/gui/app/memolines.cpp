/*
 * Converts between a memo's text and its list of lines, and builds text that continues a memo.
 */
#include "gui/app/memolines.h"

namespace termsift::gui {

FileList MemoLines(const QString& text) {
  FileList lines;
  if (text.isEmpty()) return lines;
  QStringList parts = text.split(u'\n');
  // "a\n" splits into "a" and an empty part, which goes; "a\n\n" keeps one empty line.
  if (text.endsWith(u'\n')) parts.removeLast();
  lines.reserve(parts.size());
  for (const QString& part : parts) lines.push_back(part.toStdString());
  return lines;
}

QString MemoText(const FileList& lines) {
  QStringList parts;
  parts.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) parts.append(QString::fromStdString(line));
  return parts.join(u'\n');
}

QString TextToAppend(const QString& text, const QStringList& lines) {
  if (lines.isEmpty()) return {};
  // Only text like "a" needs a break first; after "a\n" it would leave an empty line.
  const bool needsBreak = !text.isEmpty() && !text.endsWith(u'\n');
  return (needsBreak ? QStringLiteral("\n") : QString()) + lines.join(u'\n');
}

}  // namespace termsift::gui
