#include "Platform/Net/NatTypeDetectionClient.h"

#include "Platform/Net/RakPeerInterface.h"

bool NatTypeDetectionClient::DetectNATType(const SystemAddress& tester)
{
    if (m_Peer == nullptr)
        return false;
    const char request = (char)kWireRequest;
    return m_Peer->Send(&request, 1, HIGH_PRIORITY, RELIABLE_ORDERED, 0, tester);
}
