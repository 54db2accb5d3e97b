#pragma once
// Punch-through to a peer behind a NAT, through a facilitator both peers are
// connected to: the plug-in asks the facilitator, which tells both sides the
// address it sees the other at; each side then sends punch datagrams there
// until the other's arrive. Its outcome reaches the owner as a packet:
//   74  succeeded: one byte after the id, 1 on the side that asked; the
//       packet's address is the path to the other side (connect to it there)
//   69  the facilitator knows no such peer: the target's GUID (uint64)
//   71  the facilitator lost the target: the target's GUID (uint64)
//   73  failed (no answer in time, or the facilitator gone before it
//       answered): one bit after the id, true on the side that asked
//
// Facilitator protocol (data packets on the facilitator connection):
//   70  peer to facilitator: the target's GUID (uint64)
//   72  facilitator to peer: uint8 kind, then
//         1 punch: the other side's GUID (uint64), its IPv4 (32 raw bits,
//           as stored) and port (uint16), the attempt (uint32), whether
//           the receiver asked (uint8 0 or 1)
//         2 target not connected, 3 target lost: the target's GUID (uint64)
// A punch datagram (kDatagramPunch, kDatagramPunchReply) carries the
// attempt (uint32) and the sender's GUID (uint64).
//
// Every sender is untrusted: a malformed 72 drops its connection; a 72 that
// matches no request of ours is ignored, apart from punch orders for the
// asked side, of which at most kMaximumAttempts run at a time, each sending a
// bounded number of datagrams. Runs on the peer's thread (see PluginInterface).

#include <vector>

#include "Platform/Net/PluginInterface.h"

class NatPunchthroughClient : public PluginInterface
{
public:
    static constexpr uint8_t kWireRequest = 70;
    static constexpr uint8_t kWireFacilitatorWord = 72;
    enum FacilitatorWord : uint8_t
    {
        kWordPunch = 1,
        kWordTargetNotConnected = 2,
        kWordTargetLost = 3,
    };
    static constexpr size_t kMaximumAttempts = 8;
    static constexpr RakNet::Time kPunchIntervalMS = 50;

    NatPunchthroughClient() = default;
    ~NatPunchthroughClient() override;
    NatPunchthroughClient(const NatPunchthroughClient&) = delete;
    NatPunchthroughClient& operator=(const NatPunchthroughClient&) = delete;

    // Asks the facilitator (an accepted connection of the peer) to open a
    // path to the peer with the GUID. False, and nothing reported, when
    // detached, not connected to the facilitator, the GUID is unassigned or
    // ours, or kMaximumAttempts are running.
    bool OpenNAT(RakNetGUID destination, SystemAddress facilitator);
    // How long an attempt may take, from the request (or from the order on
    // the asked side) to the other side's first datagram. 10 s by default.
    void SetPunchTimeout(RakNet::Time timeoutMS) { m_TimeoutMS = timeoutMS; }
    size_t NumberOfAttempts() const { return m_Attempts.size(); }

    void OnAttach(RakPeerInterface* peer) override;
    void OnDetach(RakPeerInterface* peer) override;
    void OnShutdown() override { m_Attempts.clear(); }
    void Update() override;
    bool OnReceive(const Packet& packet) override;
    void OnDatagram(uint8_t kind, const uint8_t* payload, size_t length, const SystemAddress& from) override;

private:
    struct Attempt
    {
        enum State
        {
            kAwaitingFacilitator,
            kPunching,
            // Answers late punches of the other side until the deadline.
            kSucceeded,
        };
        State state = kAwaitingFacilitator;
        bool initiator = false;
        SystemAddress facilitator;
        RakNetGUID other;
        SystemAddress otherAddress;
        uint32_t id = 0;
        RakNet::Time deadline = 0;
        RakNet::Time nextPunch = 0;
    };

    void HandleFacilitatorWord(const Packet& packet);
    void SendPunch(const Attempt& attempt, uint8_t kind, const SystemAddress& to);
    void ReportGuid(uint8_t id, const Attempt& attempt, const Packet& from);
    void ReportFailure(const Attempt& attempt, const SystemAddress& from, const RakNetGUID& guid);

    RakPeerInterface* m_Peer = nullptr;
    std::vector<Attempt> m_Attempts;
    RakNet::Time m_TimeoutMS = 10000;
};
