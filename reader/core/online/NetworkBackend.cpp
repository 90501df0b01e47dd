#include "NetworkBackend.h"

#include "core/libraries/PrivateModule.h"

namespace network {

NetworkBackend& Network() {
    static NetworkBackend* const backend = static_cast<NetworkBackend*>(modules::EntryPoint(
        QStringLiteral("liblectern-network.so"), "VERBALOOM_NETWORK_MODULE", "verbaloom_network_backend"));
    return *backend;
}

} // namespace network
