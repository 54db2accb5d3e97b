#pragma once
// The input form of MasterServerFuzz, shared with its seed writer: the first
// byte's low bit picks the side that hears the message (0 a registered game
// server, 1 a client with a query), the rest is the master server's message
// as the peer hands it out.

#include <cstdint>

namespace MasterServerFuzzInput
{
    constexpr uint8_t kToServer = 0;
    constexpr uint8_t kToClient = 1;
    // Where the master server is said to be: the loopback's discard port,
    // so that the connections the messages start stay on this machine.
    constexpr const char* kMasterServerAddress = "127.0.0.1";
    constexpr uint16_t kMasterServerPort = 9;
}
