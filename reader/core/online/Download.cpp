/*
 * Fetches one address into a QSaveFile through the network module and reports whether the file was
 * committed. A Transfer opens the file and starts the fetch. Headers check the announced length,
 * each data event appends a chunk, and the end decides whether the whole body arrived. Every
 * outcome, an early failure in the constructor included, goes through finish, which sets finished_
 * and calls onFinished. DownloadFile spins the event loop until that flag is set; StartDownload
 * hands the result to a callback and lets the transfer delete itself.
 */
#include "Download.h"

#include "NetworkBackend.h"
#include "core/UserError.h"
#include "core/config/Configuration.h"
#include "core/text/SaveFile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSaveFile>
#include <QUrl>

namespace {

// One download: its fetch and the temporary file that becomes the target.
class Transfer : public QObject {
public:
    // The application is the parent, so a transfer that StartDownload leaves running is still
    // destroyed when the application ends.
    Transfer(const QString& url, const QString& path, download::Limits limits)
        : QObject(QCoreApplication::instance()), file_(path), limits_(limits) {
        const QUrl address(url, QUrl::TolerantMode);
        // An unusable or relative address, or a target that cannot be opened, fails before any
        // fetch is made; reply_ stays null, and finish never touches it.
        if (!address.isValid() || address.isRelative() || !file_.open(QIODevice::WriteOnly)) {
            // Report on the next turn of the loop, as every other outcome is.
            QMetaObject::invokeMethod(
                this, [this] { finish(false); }, Qt::QueuedConnection);
            return;
        }
        network::FetchEvents events;
        events.headersArrived = [this] {
            // An announced length over the limit aborts before any body is read; a missing length
            // counts as 0 here and is caught chunk by chunk in take instead.
            if (reply_->contentLength().value_or(0) > limits_.maxBytes)
                fail();
        };
        events.dataArrived = [this] { take(); };
        events.finished = [this] { complete(); };
        try {
            reply_ = network::Network().get(address, int(limits_.stallTimeout.count()), std::move(events));
        } catch (const UserError& e) {
            qWarning("%s", qPrintable(e.text()));
            QMetaObject::invokeMethod(
                this, [this] { finish(false); }, Qt::QueuedConnection);
        }
    }

    bool finished() const { return finished_; }
    bool succeeded() const { return succeeded_; }
    std::function<void()> onFinished;

private:
    void take() {
        if (failed_)
            return; // a file reply may still announce data after it was aborted
        const QByteArray chunk = reply_->readAll();
        received_ += chunk.size();
        // A short write fails the transfer as surely as going over the limit; received_ counts
        // every byte read, so complete can compare it with the announced length.
        if (received_ > limits_.maxBytes || file_.write(chunk) != chunk.size())
            fail();
    }

    // The flag is set before aborting, so the finished event that abort raises is judged a
    // failure.
    void fail() {
        failed_ = true;
        reply_->abort(); // emits finished
    }

    void complete() {
        // A second finished event after the outcome was reported is ignored.
        if (finished_)
            return;
        // Reads whatever the last data event left unread before the length is judged.
        if (!failed_ && !reply_->failed())
            take();
        const int status = reply_->httpStatus();
        const std::optional<qint64> length = reply_->contentLength();
        // Status 0 covers file addresses; for example a 404, or 1000 bytes received of 2000
        // announced, cancels the file and leaves the target untouched.
        const bool whole = !failed_ && !reply_->failed() &&
                           (status == 0 || (status >= 200 && status < 300)) &&
                           (!length || *length == received_);
        finish(whole && CommitWhole(file_));
    }

    void finish(bool ok) {
        if (!ok)
            file_.cancelWriting();
        finished_ = true;
        succeeded_ = ok;
        if (onFinished)
            onFinished();
    }

    QSaveFile file_;
    download::Limits limits_;
    std::unique_ptr<network::Fetch> reply_;
    qint64 received_ = 0;
    bool failed_ = false;
    bool finished_ = false;
    bool succeeded_ = false;
};

// A maker server given as a file address, as localhost or as a loopback IP counts as reachable
// without any network.
bool makerServerIsLocal() {
    const QUrl server(config::makerServer());
    const QString host = server.host();
    return server.isLocalFile() || host == QLatin1String("localhost") || network::Network().isLoopback(host);
}

} // namespace

bool DownloadFile(const QString& url, const QString& path, download::Limits limits) {
    Transfer transfer(url, path, limits);
    // Not QEventLoop::exec(): a quit request ends every running exec() at once, and the
    // download and its caller must still finish before the program ends.
    QEventLoop loop;
    // WaitForMoreEvents sleeps until something arrives instead of spinning.
    while (!transfer.finished())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    return transfer.succeeded();
}

void StartDownload(const QString& url, const QString& path, download::Limits limits,
                   std::function<void(bool)> done) {
    auto* transfer = new Transfer(url, path, limits); // owned by the application until it ends
    // deleteLater rather than delete: this runs inside the transfer's own finish, which is still
    // on the stack.
    transfer->onFinished = [transfer, done = std::move(done)] {
        if (done)
            done(transfer->succeeded());
        transfer->deleteLater();
    };
}

bool IsOnline() {
    // Opening the network module may throw UserError; that is logged and reported as offline.
    try {
        return makerServerIsLocal() || network::Network().connected();
    } catch (const UserError& e) {
        qWarning("%s", qPrintable(e.text()));
        return false;
    }
}
