#pragma once

class QAbstractButton;
class QWidget;

// What a screen reader meets where Qt's own accessible interfaces fall short.
namespace accessibility {

// The default action of a checkable button does what a click does. Qt's own "Toggle" flips the
// state without a click, so a handler bound to the click never ran; setting the state from code
// still runs no handler.
void actLikeClick(QAbstractButton& button);

// A top-level window made from a plain widget reads as a window with its caption as its name,
// not as a filler.
void presentAsWindow(QWidget& window);

} // namespace accessibility
