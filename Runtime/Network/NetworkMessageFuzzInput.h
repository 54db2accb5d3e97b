#pragma once
// The input form of NetworkMessageFuzz, shared with its seed writer: the
// first byte's low bit picks the receiver (0 the server, hearing its client;
// 1 the client, hearing its server), the rest is the packet as the peer
// hands it out.

#include <cstdint>

namespace NetworkMessageFuzzInput
{
    constexpr uint8_t kToServer = 0;
    constexpr uint8_t kToClient = 1;
    // The addresses the two managers know each other by (nothing is sent there).
    constexpr const char* kServerAddress = "10.1.0.1";
    constexpr const char* kClientAddress = "10.1.0.2";
    constexpr uint16_t kPort = 25000;
}
