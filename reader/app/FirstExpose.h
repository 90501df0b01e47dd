#pragma once

#include <functional>

class QWidget;

// Runs the work once, just after the window is first exposed and painted: what the first frame
// does not need waits until the learner can already see the window.
void AfterFirstExpose(QWidget& window, std::function<void()> work);
