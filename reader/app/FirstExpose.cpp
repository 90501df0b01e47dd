#include "FirstExpose.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class ExposeWatch : public QObject {
public:
    ExposeWatch(QWidget& window, std::function<void()> work) : QObject(&window), work_(std::move(work)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            // Queued: the expose is still being painted when the filter sees it.
            QTimer::singleShot(0, parent(), std::move(work_));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> work_;
};

} // namespace

void AfterFirstExpose(QWidget& window, std::function<void()> work) {
    window.winId(); // the native window, whose expose is watched, exists from here on
    window.windowHandle()->installEventFilter(new ExposeWatch(window, std::move(work)));
}
