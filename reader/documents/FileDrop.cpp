/*
 * Lets watched widgets take a dropped local file. The filter accepts a drag only when its first
 * URL is a local file that the accepts_ callback approves, and on drop passes that file to open_.
 * watch() must be called on each widget so that its drag events reach the filter.
 */
#include "FileDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

QString droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return {};
    const QUrl url = data->urls().constFirst();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

FileDrop::FileDrop(std::function<bool(const QString&)> accepts, std::function<void(const QString&)> open,
                   QObject* parent)
    : QObject(parent), accepts_(std::move(accepts)), open_(std::move(open)) {}

void FileDrop::watch(QWidget& widget) {
    widget.setAcceptDrops(true);
    widget.installEventFilter(this);
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const QString file = droppedFile(drag->mimeData());
        // A refused drag falls through to the base filter, so the widget's own drag handling still
        // runs.
        if (file.isEmpty() || !accepts_(file))
            break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString file = droppedFile(drop->mimeData());
        if (file.isEmpty() || !accepts_(file))
            break;
        drop->acceptProposedAction();
        open_(file);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
