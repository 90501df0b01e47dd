/*
 * Turns standard input into signals: whenever the notifier reports it readable, one read appends
 * bytes to partial_ and each complete line is emitted by lineRead without its newline. End of
 * input, or a read error other than EINTR or EAGAIN, disables the notifier and emits ended.
 */
#include "StdinLines.h"

#include <QSocketNotifier>

#include <cerrno>
#include <unistd.h>

StdinLines::StdinLines(QObject* parent) : QObject(parent) {
    notifier_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StdinLines::readAvailable);
}

void StdinLines::readAvailable() {
    char buffer[4096];
    // The notifier says there is data or an end, so one read does not block.
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (count <= 0) {
        notifier_->setEnabled(false);
        emit ended();
        return;
    }
    partial_.append(buffer, count);
    qsizetype end = 0;
    while ((end = partial_.indexOf('\n')) >= 0) {
        const QByteArray line = partial_.left(end);
        partial_.remove(0, end + 1);
        emit lineRead(line);
    }
}
