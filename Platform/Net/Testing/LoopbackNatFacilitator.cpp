#include "Platform/Net/Testing/LoopbackNatFacilitator.h"

#include "Platform/Net/NatPunchthroughClient.h"

namespace
{
    bool SendWord(RakPeerInterface& peer, const SystemAddress& to, uint8_t kind, RakNetGUID guid, const SystemAddress* other = nullptr,
                  uint32_t attempt = 0, bool initiator = false)
    {
        RakNet::BitStream word;
        word.Write(NatPunchthroughClient::kWireFacilitatorWord);
        word.Write(kind);
        word.Write(guid.g);
        if (other != nullptr)
        {
            word.WriteBits(reinterpret_cast<const uint8_t*>(&other->binaryAddress), 32);
            word.Write(other->port);
            word.Write(attempt);
            word.Write(static_cast<uint8_t>(initiator ? 1 : 0));
        }
        return peer.Send(&word, HIGH_PRIORITY, RELIABLE_ORDERED, 0, to);
    }
}

void LoopbackNatFacilitator::Handle(RakPeerInterface& peer, const Packet& packet)
{
    switch (packet.data[0])
    {
        case ID_NEW_INCOMING_CONNECTION:
            m_Connected[packet.guid.g] = packet.systemAddress;
            return;
        case ID_DISCONNECTION_NOTIFICATION:
        case ID_CONNECTION_LOST:
            for (auto it = m_Connected.begin(); it != m_Connected.end(); ++it)
                if (it->second == packet.systemAddress)
                {
                    m_Connected.erase(it);
                    break;
                }
            return;
        case NatPunchthroughClient::kWireRequest:
        {
            RakNet::BitStream request(packet.data, packet.length);
            request.IgnoreBytes(1);
            RakNetGUID target;
            if (!request.Read(target.g) || request.GetNumberOfUnreadBits() != 0)
            {
                DropMalformed(peer, packet.systemAddress);
                m_Connected.erase(packet.guid.g);
                return;
            }
            m_Requests.fetch_add(1);
            Reply(peer, packet, target);
            return;
        }
        default:
            return;
    }
}

void LoopbackNatFacilitator::Reply(RakPeerInterface& peer, const Packet& request, RakNetGUID target)
{
    const Answer answer = m_Answer.load();
    if (answer == Answer::kTargetLost)
    {
        SendWord(peer, request.systemAddress, NatPunchthroughClient::kWordTargetLost, target);
        return;
    }
    auto found = m_Connected.find(target.g);
    if (answer == Answer::kTargetNotConnected || found == m_Connected.end() || found->second == request.systemAddress)
    {
        SendWord(peer, request.systemAddress, NatPunchthroughClient::kWordTargetNotConnected, target);
        return;
    }
    const uint32_t attempt = m_NextAttempt.fetch_add(1);
    const SystemAddress self = GetAddress();
    const SystemAddress towardsTarget = answer == Answer::kPunchNowhere ? self : found->second;
    const SystemAddress towardsRequester = answer == Answer::kPunchNowhere ? self : request.systemAddress;
    if (!SendWord(peer, found->second, NatPunchthroughClient::kWordPunch, request.guid, &towardsRequester, attempt, false))
    {
        SendWord(peer, request.systemAddress, NatPunchthroughClient::kWordTargetLost, target);
        return;
    }
    SendWord(peer, request.systemAddress, NatPunchthroughClient::kWordPunch, target, &towardsTarget, attempt, true);
}
