#include "Platform/Net/Testing/LoopbackConnectivityTester.h"

#include "Platform/Net/NatTypeDetectionClient.h"

void LoopbackConnectivityTester::Handle(RakPeerInterface& peer, const Packet& packet)
{
    if (packet.length == 0)
        return;
    if (packet.data[0] == NatTypeDetectionClient::kWireRequest)
    {
        m_NatRequests.fetch_add(1);
        const int type = m_NatType.load();
        if (type == kNoNatAnswer)
            return;
        const char answer[2] = {(char)NatTypeDetectionClient::kWireResult, (char)(uint8_t)type};
        peer.Send(answer, 2, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress);
        return;
    }
    if (packet.data[0] != kWireReachabilityRequest)
        return;
    RakNet::BitStream request(packet.data, packet.length);
    request.IgnoreBits(8);
    int32_t port = 0;
    if (!request.Read(port) || port <= 0 || port > 0xFFFF)
    {
        DropMalformed(peer, packet.systemAddress);
        return;
    }
    m_RequestedPort.store(port);
    switch (m_Reachability.load())
    {
        case Reachability::kConnectBack:
            peer.Connect("127.0.0.1", (unsigned short)port, nullptr, 0);
            break;
        case Reachability::kAnswer254:
        {
            const char answer = (char)kWireReachabilityAnswer;
            peer.Send(&answer, 1, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress);
            break;
        }
        case Reachability::kSilent:
            break;
    }
}
