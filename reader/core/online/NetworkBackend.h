#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// Qt Network lives in a module of its own, opened on the first download or connectivity check:
// linked in the usual way, it and the Kerberos and proxy libraries behind it were loaded and bound
// before the reader's first window could show. Nothing here names a Qt Network type.
namespace network {

// What a fetch reports, called on the thread that started it.
struct FetchEvents {
    std::function<void()> headersArrived;
    std::function<void()> dataArrived;
    std::function<void()> finished; // after an abort too
};

// One GET of one address, following only redirects that are no less safe.
class Fetch {
public:
    virtual ~Fetch() = default;
    virtual QByteArray readAll() = 0;
    // Ends the fetch as failed; finished follows.
    virtual void abort() = 0;
    virtual bool failed() const = 0;
    virtual int httpStatus() const = 0; // 0 for a file address
    virtual std::optional<qint64> contentLength() const = 0;
};

class NetworkBackend {
public:
    virtual ~NetworkBackend() = default;
    // A server that sends nothing for stallMs ends the fetch as failed.
    virtual std::unique_ptr<Fetch> get(const QUrl& address, int stallMs, FetchEvents events) = 0;
    virtual bool isLoopback(const QString& host) const = 0;
    // The system's reachability when it knows it, else whether any interface other than the
    // loopback is up with an address.
    virtual bool connected() = 0;
};

// The module's backend, opened on the first call. Throws UserError when the module cannot be
// found or opened.
NetworkBackend& Network();

} // namespace network

// The module's one entry point: its network::NetworkBackend, which lives as long as the process.
extern "C" void* verbaloom_network_backend();
