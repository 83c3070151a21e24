#pragma once

#include <QStringList>

namespace termsift::gui {

// The lines of the information window's two pages.
QStringList TermsLines();
QStringList DocumentationLines();

}  // namespace termsift::gui
