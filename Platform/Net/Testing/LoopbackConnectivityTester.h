#pragma once
// A connectivity tester for tests on 127.0.0.1. A reachability request (253
// with the requester's listen port, int32) is answered, as commanded, by a
// connection back to 127.0.0.1 at that port, by 254 to the requester, or not
// at all; a NAT type request (107) by 108 with the commanded type, or not at
// all. A 253 without its port is malformed: its sender is dropped.

#include "Platform/Net/Testing/LoopbackServer.h"

class LoopbackConnectivityTester : public LoopbackServer
{
public:
    static constexpr uint8_t kWireReachabilityRequest = 253;
    static constexpr uint8_t kWireReachabilityAnswer = 254;
    enum class Reachability
    {
        kConnectBack,
        kAnswer254,
        kSilent,
    };
    static constexpr int kNoNatAnswer = -1;

    ~LoopbackConnectivityTester() override { Stop(false); }

    void SetReachability(Reachability answer) { m_Reachability.store(answer); }
    // The type 108 carries (0 to 255), or kNoNatAnswer.
    void SetNatType(int type) { m_NatType.store(type); }
    // The port of the last reachability request (0 before one).
    int RequestedPort() const { return m_RequestedPort.load(); }
    int NatRequests() const { return m_NatRequests.load(); }

protected:
    void Handle(RakPeerInterface& peer, const Packet& packet) override;

private:
    std::atomic<Reachability> m_Reachability{Reachability::kConnectBack};
    std::atomic<int> m_NatType{0};
    std::atomic<int> m_RequestedPort{0};
    std::atomic<int> m_NatRequests{0};
};
