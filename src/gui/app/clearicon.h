#pragma once

#include <QIcon>

namespace termsift::gui {

// The picture of the clear buttons: a red cross, and a grey outline of it when disabled.
QIcon ClearIcon();

}  // namespace termsift::gui
