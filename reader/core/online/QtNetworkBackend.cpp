// The module liblectern-network.so: the network backend over Qt Network. Only our programs open it
// (see NetworkBackend.h).
#include "NetworkBackend.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QNetworkReply>

namespace network {

namespace {

// Its own client per fetch, as each download had before: nothing is shared between threads.
class QtFetch final : public Fetch {
public:
    // Each fetch owns its events, manager and reply, and the lambdas below capture this to forward
    // the reply's signals.
    QtFetch(const QUrl& address, int stallMs, FetchEvents events) : events_(std::move(events)) {
        QNetworkRequest request(address);
        // With NoLessSafeRedirectPolicy, Qt follows redirects except those that go from HTTPS to
        // HTTP.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        // The transfer timeout restarts whenever data moves, so stallMs bounds silence, not the
        // length of the whole download.
        request.setTransferTimeout(stallMs);
        reply_.reset(manager_.get(request));
        QObject::connect(reply_.get(), &QNetworkReply::metaDataChanged,
                         [this] { call(events_.headersArrived); });
        QObject::connect(reply_.get(), &QNetworkReply::readyRead, [this] { call(events_.dataArrived); });
        QObject::connect(reply_.get(), &QNetworkReply::finished, [this] { call(events_.finished); });
    }
    // Disconnecting first keeps any signal the reply emits while being destroyed from reaching
    // lambdas that capture this.
    ~QtFetch() override { QObject::disconnect(reply_.get(), nullptr, nullptr, nullptr); }

    QByteArray readAll() override { return reply_->readAll(); }
    void abort() override { reply_->abort(); }
    // Any reply error counts as failed, an abort included.
    bool failed() const override { return reply_->error() != QNetworkReply::NoError; }
    int httpStatus() const override {
        return reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }
    std::optional<qint64> contentLength() const override {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        // A missing Content-Length gives nullopt rather than 0, so an empty body and an unknown
        // length stay distinct.
        if (!length.isValid())
            return std::nullopt;
        return length.toLongLong();
    }

private:
    static void call(const std::function<void()>& event) {
        if (event)
            event();
    }

    FetchEvents events_;
    QNetworkAccessManager manager_;
    // Declared after manager_, so the reply is destroyed before the manager that made it.
    std::unique_ptr<QNetworkReply> reply_;
};

// The fallback check: an interface counts only when it is up, running, not loopback, and holds at
// least one address.
bool AnyInterfaceUp() {
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack) && !i.addressEntries().isEmpty())
            return true;
    }
    return false;
}

class QtNetworkBackend final : public NetworkBackend {
public:
    std::unique_ptr<Fetch> get(const QUrl& address, int stallMs, FetchEvents events) override {
        return std::make_unique<QtFetch>(address, stallMs, std::move(events));
    }

    bool isLoopback(const QString& host) const override { return QHostAddress(host).isLoopback(); }

    bool connected() override {
        // Loaded once: a system without a backend would otherwise be probed every poll.
        static const bool backend =
            QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
        if (backend && QNetworkInformation::instance()) {
            const auto reachability = QNetworkInformation::instance()->reachability();
            // Unknown reachability falls through to the interface scan; every other state except
            // Disconnected counts as connected.
            if (reachability != QNetworkInformation::Reachability::Unknown)
                return reachability != QNetworkInformation::Reachability::Disconnected;
        }
        return AnyInterfaceUp();
    }
};

} // namespace

} // namespace network

// Exported with default visibility so the loader can find it by name; the function-local static is
// built on the first call and lives until the process exits.
extern "C" __attribute__((visibility("default"))) void* verbaloom_network_backend() {
    static network::QtNetworkBackend backend;
    // Cast to the base first so the void* can be cast back to NetworkBackend* on the other side.
    return static_cast<network::NetworkBackend*>(&backend);
}
