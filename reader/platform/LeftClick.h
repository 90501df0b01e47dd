#pragma once

#include <functional>

class QWidget;

// Runs handler when the left button is released over widget, as a link label or a panel that acts
// like a button does; other buttons do nothing. The handler's errors are shown and end only it.
void OnLeftClick(QWidget& widget, std::function<void()> handler);
