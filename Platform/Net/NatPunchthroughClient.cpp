#include "Platform/Net/NatPunchthroughClient.h"

#include <algorithm>

#include "Platform/Net/BitStream.h"
#include "Platform/Net/RakPeerInterface.h"

namespace
{
    constexpr size_t kPunchPayloadLength = 4 + 8;
    // How long a side that succeeded still answers the other's punches, in
    // case its first answer was lost.
    constexpr RakNet::Time kAnswerLatePunchesMS = 1000;
}

NatPunchthroughClient::~NatPunchthroughClient()
{
    if (m_Peer != nullptr)
        m_Peer->DetachPlugin(this);
}

void NatPunchthroughClient::OnAttach(RakPeerInterface* peer)
{
    // One peer at a time: attaching elsewhere leaves the first.
    if (m_Peer != nullptr && m_Peer != peer)
        m_Peer->DetachPlugin(this);
    m_Peer = peer;
    m_Attempts.clear();
}

void NatPunchthroughClient::OnDetach(RakPeerInterface* peer)
{
    if (m_Peer == peer)
    {
        m_Peer = nullptr;
        m_Attempts.clear();
    }
}

bool NatPunchthroughClient::OpenNAT(RakNetGUID destination, SystemAddress facilitator)
{
    if (m_Peer == nullptr || destination == UNASSIGNED_RAKNET_GUID || destination == m_Peer->GetMyGUID() || !m_Peer->IsConnected(facilitator) ||
        m_Attempts.size() >= kMaximumAttempts)
        return false;
    RakNet::BitStream request;
    request.Write(kWireRequest);
    request.Write(destination.g);
    if (!m_Peer->Send(&request, HIGH_PRIORITY, RELIABLE_ORDERED, 0, facilitator))
        return false;
    Attempt attempt;
    attempt.initiator = true;
    attempt.facilitator = facilitator;
    attempt.other = destination;
    attempt.deadline = RakNet::GetTime() + m_TimeoutMS;
    m_Attempts.push_back(attempt);
    return true;
}

void NatPunchthroughClient::SendPunch(const Attempt& attempt, uint8_t kind, const SystemAddress& to)
{
    RakNet::BitStream payload;
    payload.Write(attempt.id);
    payload.Write(m_Peer->GetMyGUID().g);
    m_Peer->SendDatagram(kind, payload.GetData(), payload.GetNumberOfBytesUsed(), to);
}

void NatPunchthroughClient::ReportGuid(uint8_t id, const Attempt& attempt, const Packet& from)
{
    RakNet::BitStream report;
    report.Write(id);
    report.Write(attempt.other.g);
    m_Peer->PushPacket(report.GetData(), report.GetNumberOfBytesUsed(), from.systemAddress, from.guid);
}

void NatPunchthroughClient::ReportFailure(const Attempt& attempt, const SystemAddress& from, const RakNetGUID& guid)
{
    RakNet::BitStream report;
    report.Write(static_cast<uint8_t>(ID_NAT_PUNCHTHROUGH_FAILED));
    report.Write(attempt.initiator);
    m_Peer->PushPacket(report.GetData(), report.GetNumberOfBytesUsed(), from, guid);
}

void NatPunchthroughClient::Update()
{
    if (m_Peer == nullptr)
        return;
    const RakNet::Time now = RakNet::GetTime();
    for (size_t i = 0; i < m_Attempts.size();)
    {
        Attempt& attempt = m_Attempts[i];
        if (now >= attempt.deadline)
        {
            if (attempt.state == Attempt::kAwaitingFacilitator)
                ReportFailure(attempt, attempt.facilitator, attempt.other);
            else if (attempt.state == Attempt::kPunching)
                ReportFailure(attempt, attempt.otherAddress, attempt.other);
            m_Attempts.erase(m_Attempts.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (attempt.state == Attempt::kPunching && now >= attempt.nextPunch)
        {
            SendPunch(attempt, kDatagramPunch, attempt.otherAddress);
            attempt.nextPunch = now + kPunchIntervalMS;
        }
        ++i;
    }
}

bool NatPunchthroughClient::OnReceive(const Packet& packet)
{
    if (m_Peer == nullptr || packet.length == 0)
        return false;
    const uint8_t id = packet.data[0];
    if (id == kWireFacilitatorWord)
    {
        HandleFacilitatorWord(packet);
        return true;
    }
    if (id == ID_DISCONNECTION_NOTIFICATION || id == ID_CONNECTION_LOST)
    {
        // A facilitator gone before it answered fails the requests made
        // through it; paths being punched need it no more.
        for (size_t i = 0; i < m_Attempts.size();)
        {
            if (m_Attempts[i].state == Attempt::kAwaitingFacilitator && m_Attempts[i].facilitator == packet.systemAddress)
            {
                ReportFailure(m_Attempts[i], packet.systemAddress, m_Attempts[i].other);
                m_Attempts.erase(m_Attempts.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ++i;
        }
    }
    return false;
}

void NatPunchthroughClient::HandleFacilitatorWord(const Packet& packet)
{
    RakNet::BitStream word(packet.data, packet.length);
    word.IgnoreBytes(1);
    uint8_t kind = 0;
    RakNetGUID guid;
    bool wellFormed = word.Read(kind) && word.Read(guid.g);
    SystemAddress otherAddress;
    uint32_t attemptID = 0;
    uint8_t initiator = 0;
    if (wellFormed && kind == kWordPunch)
        wellFormed = word.ReadBits(reinterpret_cast<uint8_t*>(&otherAddress.binaryAddress), 32) && word.Read(otherAddress.port) &&
                     word.Read(attemptID) && word.Read(initiator) && initiator <= 1 && otherAddress.binaryAddress != 0 &&
                     otherAddress != UNASSIGNED_SYSTEM_ADDRESS && otherAddress.port != 0;
    else if (wellFormed)
        wellFormed = kind == kWordTargetNotConnected || kind == kWordTargetLost;
    if (!wellFormed || word.GetNumberOfUnreadBits() != 0)
    {
        m_Peer->CloseConnection(packet.systemAddress, true);
        return;
    }

    // The request this word answers, when it answers one of ours.
    auto request = std::find_if(m_Attempts.begin(), m_Attempts.end(), [&](const Attempt& attempt) {
        return attempt.state == Attempt::kAwaitingFacilitator && attempt.facilitator == packet.systemAddress && attempt.other == guid;
    });
    if (kind != kWordPunch)
    {
        if (request == m_Attempts.end())
            return;
        ReportGuid(kind == kWordTargetNotConnected ? ID_NAT_TARGET_NOT_CONNECTED : ID_NAT_CONNECTION_TO_TARGET_LOST, *request, packet);
        m_Attempts.erase(request);
        return;
    }
    const RakNet::Time now = RakNet::GetTime();
    if (initiator == 1)
    {
        if (request == m_Attempts.end())
            return;
        request->state = Attempt::kPunching;
        request->otherAddress = otherAddress;
        request->id = attemptID;
        request->nextPunch = now;
        return;
    }
    // Asked side: an order from any connection, within the bound.
    if (guid == m_Peer->GetMyGUID() || m_Attempts.size() >= kMaximumAttempts)
        return;
    for (const Attempt& attempt : m_Attempts)
        if (attempt.state != Attempt::kAwaitingFacilitator && attempt.id == attemptID && attempt.other == guid)
            return;
    Attempt attempt;
    attempt.state = Attempt::kPunching;
    attempt.facilitator = packet.systemAddress;
    attempt.other = guid;
    attempt.otherAddress = otherAddress;
    attempt.id = attemptID;
    attempt.deadline = now + m_TimeoutMS;
    attempt.nextPunch = now;
    m_Attempts.push_back(attempt);
}

void NatPunchthroughClient::OnDatagram(uint8_t kind, const uint8_t* payload, size_t length, const SystemAddress& from)
{
    if (m_Peer == nullptr || (kind != kDatagramPunch && kind != kDatagramPunchReply) || length != kPunchPayloadLength)
        return;
    RakNet::BitStream datagram(payload, static_cast<uint32_t>(length));
    uint32_t attemptID = 0;
    RakNetGUID sender;
    datagram.Read(attemptID);
    datagram.Read(sender.g);
    for (Attempt& attempt : m_Attempts)
    {
        if (attempt.state == Attempt::kAwaitingFacilitator || attempt.id != attemptID || attempt.other != sender)
            continue;
        // The other side may reach us from another port than the facilitator
        // saw (a NAT that maps per destination): its datagram shows the path.
        if (kind == kDatagramPunch)
            SendPunch(attempt, kDatagramPunchReply, from);
        if (attempt.state == Attempt::kPunching)
        {
            attempt.state = Attempt::kSucceeded;
            attempt.otherAddress = from;
            attempt.deadline = std::min(attempt.deadline, RakNet::GetTime() + kAnswerLatePunchesMS);
            const uint8_t report[2] = {ID_NAT_PUNCHTHROUGH_SUCCEEDED, static_cast<uint8_t>(attempt.initiator ? 1 : 0)};
            m_Peer->PushPacket(report, sizeof(report), from, sender);
        }
        return;
    }
}
