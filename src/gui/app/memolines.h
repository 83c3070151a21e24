#pragma once

#include <QString>
#include <QStringList>

#include "core/corpus/zmer.h"

namespace termsift::gui {

// The lines of a file-name memo as a run reads them: an empty text has no lines, a line break
// at the very end adds no line, and an empty line between others counts.
FileList MemoLines(const QString& text);

// The memo text that shows a list, one entry a line.
QString MemoText(const FileList& lines);

// What to add at the end of a memo's text so that `lines` follow its lines, one a line.
QString TextToAppend(const QString& text, const QStringList& lines);

}  // namespace termsift::gui
