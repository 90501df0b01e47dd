/*
 * Finds the backend through modules::Opened, given the module's file name and the symbol of its
 * entry point.
 */
#include "NetworkBackend.h"

#include "core/libraries/PrivateModule.h"

network::NetworkBackend& network::Network() {
    return modules::Opened<NetworkBackend>(QStringLiteral("liblectern-network.so"),
                                           "VERBALOOM_NETWORK_MODULE", "verbaloom_network_backend");
}
