#pragma once

#include "core/UserError.h"

#include <QApplication>
#include <QString>

#include <exception>
#include <utility>

namespace guard {

// Shows the text of an error that ended a handler; the program keeps running.
void report(const std::exception& error);

// Runs one handler or one creation step; an error ends only that step.
template <typename F> bool run(F&& step) {
    try {
        std::forward<F>(step)();
        return true;
    } catch (const std::exception& error) {
        report(error);
        return false;
    }
}

// Wraps a handler for connect(): its errors are shown and end only that handler, so no
// exception ever unwinds through Qt's signal code.
template <typename F> auto slot(F handler) {
    return [handler = std::move(handler)]() mutable { run(handler); };
}

// Connects a signal to a member handler of target; the handler's errors end only that handler.
// The target is captured by value, never through a nested lambda's "this".
template <typename Sender, typename Signal, typename Target>
QMetaObject::Connection connect(Sender* sender, Signal signal, Target* target, void (Target::*handler)()) {
    return QObject::connect(sender, signal, target, slot([target, handler] { (target->*handler)(); }));
}

} // namespace guard

// The last line of defence: no exception crosses the event loop.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
