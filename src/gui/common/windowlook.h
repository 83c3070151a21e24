#pragma once

class QWidget;

namespace termsift::gui {

// The look every window shares: Tahoma with 11 px character height where installed, the
// nearest sans-serif otherwise, on the button-face background.
void ApplyWindowLook(QWidget& window);

// Enter presses the focused button, as users expect of every window; call once the window's
// buttons exist.
void PressButtonsOnEnter(const QWidget& window);

}  // namespace termsift::gui
