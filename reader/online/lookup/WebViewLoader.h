#pragma once

class QUrl;
class QWidget;

// Web views come from a module loaded on first use (beside the executable, or where the build
// put it), so starting the reader does not wait for the web engine. The views are the engine's
// own widgets, driven through their properties.
namespace webview {

// Called before the application object exists. The engine draws through the context Qt shares
// between windows, which Qt makes only when asked before it starts. As root, the engine's
// sandbox cannot start, so it is switched off, and stderr says so.
void prepareApplication();

// Whether the engine can start in this process; asked before any view is made, because a
// failed start ends the process instead of reporting an error.
bool available();

// Raises UserError when the engine is not available.
QWidget* create(QWidget* parent);
void load(QWidget* view, const QUrl& url);

} // namespace webview
