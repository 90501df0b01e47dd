#pragma once

#include "core/online/LookupMessages.h"

#include <QObject>

#include <functional>

class TfrmSearch;

// The web view helper's side of the look-up window: each command line from the reader drives the
// window and is answered with its state; every change the user makes is reported as well.
class LookupHost : public QObject {
public:
    using Writer = std::function<void(const QByteArray& line)>;

    LookupHost(TfrmSearch& window, Writer write, QObject* parent = nullptr);

    // A line that is no command is ignored.
    void handleLine(const QByteArray& line);

private:
    void report(qint64 answers);

    TfrmSearch& window_;
    Writer write_;
};
