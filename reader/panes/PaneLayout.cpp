#include "PaneLayout.h"

#include "platform/Dialogs.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

PaneLayout::PaneLayout(QWidget& window, QPlainTextEdit& left, QPlainTextEdit& right, QWidget& bottomStrip,
                       QObject* parent)
    : QObject(parent), window_(window), left_(left), right_(right), bottomStrip_(bottomStrip) {}

// The page's layout gives both panes the same stretch, so side by side they stay equal halves
// after every resize.
void PaneLayout::showLeft() {
    right_.hide();
    left_.show();
    fitHiddenRight();
}

void PaneLayout::showRight() {
    left_.hide();
    right_.show();
}

void PaneLayout::showSideBySide() {
    left_.show();
    right_.show();
}

void PaneLayout::chooseFont(QPlainTextEdit& pane) {
    QColor color = pane.palette().color(QPalette::Text);
    const auto font = dialogs::provider().font(&window_, pane.font(), color, &color);
    if (!font)
        return;
    pane.setFont(*font);
    QPalette palette = pane.palette();
    palette.setColor(QPalette::Text, color);
    pane.setPalette(palette);
}

void PaneLayout::chooseBackground(QPlainTextEdit& pane) {
    const auto color = dialogs::provider().color(&window_, pane.palette().color(QPalette::Base));
    if (!color)
        return;
    QPalette palette = pane.palette();
    palette.setColor(QPalette::Base, *color);
    pane.setPalette(palette);
}

void PaneLayout::setBottomStripVisible(bool visible) {
    bottomStrip_.setVisible(visible);
}

void PaneLayout::installScrollCoupling() {
    QScrollBar* source = left_.verticalScrollBar();
    leftScrollBar_ = source;
    connect(source, &QScrollBar::actionTriggered, this, [this, source](int action) {
        // The pane's own scrolling (caret, typing, drag-selection, wheel) also arrives as actions;
        // only what the user does with the pressed scroll bar is carried over here.
        if (!scrollBarPressed_)
            return;
        QScrollBar* target = right_.verticalScrollBar();
        if (action == QAbstractSlider::SliderMove)
            target->setValue(source->sliderPosition()); // a thumb drag: the same top line
        else
            target->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
    });
    // The pane hands its wheel turns to its scroll bar, so one filter there sees both.
    source->installEventFilter(this);
    left_.installEventFilter(this);
}

// The page's layout leaves a hidden pane at whatever size it had, so the coupling would move it
// by that size's page. Hidden, the right pane keeps the left pane's size and lays itself out
// for it, and pages as it would when shown.
void PaneLayout::fitHiddenRight() {
    if (!right_.isHidden() || right_.geometry() == left_.geometry())
        return;
    const QSize old = right_.size();
    right_.setGeometry(left_.geometry());
    // A hidden widget gets its resize only when shown; the pane needs it now for its page.
    QResizeEvent resize(right_.size(), old);
    QCoreApplication::sendEvent(&right_, &resize);
}

bool PaneLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &left_) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            fitHiddenRight();
        return false;
    }
    // Compared with the kept pointer: while the pane is destroyed it must not be called.
    if (watched != leftScrollBar_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        scrollBarPressed_ = true;
        break;
    case QEvent::MouseButtonRelease:
        scrollBarPressed_ = static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
        break;
    case QEvent::Wheel: {
        // The same turn, not the same position: a right pane scrolled on its own keeps its offset.
        auto* wheel = static_cast<QWheelEvent*>(event);
        QWheelEvent copy(wheel->position(), wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                         wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted());
        QApplication::sendEvent(right_.verticalScrollBar(), &copy);
        break;
    }
    default:
        break;
    }
    return false;
}
