/*
 * Adds click handling to any widget through an event filter object parented to that widget, so the
 * filter lives and dies with it.
 */
#include "LeftClick.h"

#include "ErrorGuard.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

class LeftClickFilter : public QObject {
public:
    LeftClickFilter(QWidget& widget, std::function<void()> handler)
        : QObject(&widget), widget_(widget), handler_(std::move(handler)) {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Release, not press, counts as the click. The handler runs through guard::run, so its
        // errors are reported and never leave the filter.
        if (watched == &widget_ && event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A press dragged off the widget and let go elsewhere is no click.
            if (mouse->button() == Qt::LeftButton && widget_.rect().contains(mouse->position().toPoint()))
                guard::run(handler_);
        }
        // The event is never swallowed, so the widget still receives its own release.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& widget_;
    std::function<void()> handler_;
};

} // namespace

void OnLeftClick(QWidget& widget, std::function<void()> handler) {
    new LeftClickFilter(widget, std::move(handler)); // owned by the widget
}
