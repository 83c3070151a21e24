#pragma once

class QWidget;

namespace termsift::gui {

// The look every window shares: Tahoma with 11 px character height where installed, the
// nearest sans-serif otherwise, on the button-face background.
void ApplyWindowLook(QWidget& window);

}  // namespace termsift::gui
