#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

// The helper's standard input, read line by line as it arrives, without blocking the event
// loop. Its end means the reader has gone, however it went.
class StdinLines : public QObject {
    Q_OBJECT
public:
    explicit StdinLines(QObject* parent = nullptr);

signals:
    void lineRead(const QByteArray& line);
    void ended();

private:
    void readAvailable();

    QSocketNotifier* notifier_ = nullptr;
    QByteArray partial_;
};
