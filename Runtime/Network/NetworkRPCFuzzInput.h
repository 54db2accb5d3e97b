#pragma once
// The input form of NetworkRPCFuzz, shared with its seed writer: remote calls
// from a connected client (player 1, holding batches 0 and 1) to a server,
// one after another. Each call is a record: a byte whose low three bits pick
// the procedure (modulo kProcedureCount) and whose high three bits drop that
// many bits from the end of the arguments, a byte of argument length, then
// the argument bytes (the last record takes what is left when it is shorter).

#include <cstdint>

namespace NetworkRPCFuzzInput
{
    // Script methods of the target view's first script, then the engine's two.
    constexpr const char* kProcedures[] = {"Scalars", "Arrays", "Told", "Spin", "__RPCNetworkInstantiate", "__RPCNetworkDestroy"};
    constexpr uint8_t kProcedureCount = sizeof(kProcedures) / sizeof(kProcedures[0]);
    constexpr uint8_t kInstantiate = 4;
    constexpr uint8_t kDestroy = 5;
    constexpr uint64_t kTimestamp = 1234;

    // The client as the server knows it (nothing is sent there).
    constexpr const char* kClientAddress = "10.1.0.2";
    constexpr uint16_t kPort = 25000;
    // Scene ids of the server's views: the target view with the scripts, and
    // the prefab's root and child.
    constexpr uint32_t kTargetView = 1;
    constexpr uint32_t kPrefabViews[] = {2, 3};
    // The prefab remote instantiation may make (its root has the scripts).
    constexpr uint32_t kPrefabGUID[4] = {0x4E455431u, 2, 3, 4};
}
