#pragma once
// NAT type detection against a connectivity tester this peer is connected
// to: the plug-in asks (107, no body) and the tester, which probes this peer
// from addresses of its own, answers with the result as a data packet:
//   108  uint8 NAT type: 0 none, 1 full cone, 2 address-restricted cone,
//        3 port-restricted cone, 4 symmetric (any other value is the
//        tester's fault; the owner reports it)
// The answer reaches the owner like any other packet of that connection.
// Runs on the peer's thread (see PluginInterface).

#include "Platform/Net/PluginInterface.h"

class NatTypeDetectionClient : public PluginInterface
{
public:
    static constexpr uint8_t kWireRequest = 107;
    static constexpr uint8_t kWireResult = 108;
    enum NATTypeDetectionResult : uint8_t
    {
        NAT_TYPE_NONE = 0,
        NAT_TYPE_FULL_CONE = 1,
        NAT_TYPE_ADDRESS_RESTRICTED = 2,
        NAT_TYPE_PORT_RESTRICTED = 3,
        NAT_TYPE_SYMMETRIC = 4,
    };

    // Asks the tester at that address (an accepted connection of the
    // attached peer). False when detached or the tester is not connected.
    bool DetectNATType(const SystemAddress& tester);

    void OnAttach(RakPeerInterface* peer) override { m_Peer = peer; }
    void OnDetach(RakPeerInterface* peer) override
    {
        if (peer == m_Peer)
            m_Peer = nullptr;
    }

private:
    RakPeerInterface* m_Peer = nullptr;
};
