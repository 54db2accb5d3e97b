#pragma once
// One connectivity test against the tester service, on a peer of its own: a
// reachability test (the tester connects back to the manager's listen port,
// or answers 254) or a NAT type test (the layer's NatTypeDetectionClient).
// The network manager owns it and stores what Update returns as its test
// result.
//
// Result codes: -2 error or timeout, -1 no result yet, 2 reachable from
// outside (or no NAT), 3 the tester answered 254, 5 to 8 the NAT types 3, 4,
// 1, 2.
//
// Threads: main thread only.

#include <ctime>

#include "Platform/Net/NatPunchthroughClient.h"
#include "Platform/Net/NatTypeDetectionClient.h"
#include "Platform/Net/RakPeerInterface.h"

class NetworkManager;

class ConnectionTester
{
public:
    enum TestKind
    {
        kNoTest = 0,
        kNatTypeTest = 1,
        kReachabilityTest = 2,
    };
    enum Result
    {
        kError = -2,
        kNoResult = -1,
        kPublicAddress = 2,
        kTesterAnswered = 3,
    };
    // A running test without an answer ends after this many wall-clock seconds.
    static constexpr time_t kTimeoutSeconds = 61;
    typedef time_t (*WallClock)();

    // Starts its peer and connects to the tester; the test starts once the
    // connection is accepted. A peer that cannot start or connect ends the
    // test at once with -2 (logged). clock null: the C library's time.
    ConnectionTester(NetworkManager& manager, const SystemAddress& tester, int kind, WallClock clock);
    ~ConnectionTester();
    ConnectionTester(const ConnectionTester&) = delete;
    ConnectionTester& operator=(const ConnectionTester&) = delete;

    // Handles what the tester's peer received; the result code.
    int Update();
    void StartTest();
    // The tester reached the manager's peer: result 2, the test ends.
    void ReportReachable();

    int GetStatus() const { return m_Status; }
    int GetTestKind() const { return m_TestKind; }

private:
    void Finish(int status);
    time_t Now() const { return m_Clock != nullptr ? m_Clock() : std::time(nullptr); }

    NetworkManager& m_Manager;
    int m_Status = kNoResult;
    int m_TestKind = kNoTest;
    RakPeerInterface* m_Peer;
    NatTypeDetectionClient* m_NatTypeClient;
    NatPunchthroughClient m_PunchthroughClient;
    SystemAddress m_TesterAddress;
    time_t m_StartTime = 0;
    WallClock m_Clock;
};
