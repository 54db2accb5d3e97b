#pragma once
// A NAT facilitator for tests on 127.0.0.1 (see NatPunchthroughClient.h for
// its protocol). Peers connect to it; a punch request (70) for a GUID among
// its connections is answered by a punch order (72, kind 1) to both sides,
// each told the address the facilitator sees the other at. On command it
// answers otherwise, so that each of the client's failure reports can be
// produced for real.

#include <map>

#include "Platform/Net/Testing/LoopbackServer.h"

class LoopbackNatFacilitator : public LoopbackServer
{
public:
    enum class Answer
    {
        kPunch,
        // Every request hears that its target is not connected (69).
        kTargetNotConnected,
        // Every request hears that the target was lost (71).
        kTargetLost,
        // Both sides get orders to punch towards the facilitator itself,
        // which never answers: each side's attempt times out (73).
        kPunchNowhere,
    };

    ~LoopbackNatFacilitator() override { Stop(false); }

    void SetAnswer(Answer answer) { m_Answer.store(answer); }
    // Requests answered so far (malformed ones are not counted).
    int Requests() const { return m_Requests.load(); }

protected:
    void Handle(RakPeerInterface& peer, const Packet& packet) override;

private:
    void Reply(RakPeerInterface& peer, const Packet& request, RakNetGUID target);

    std::atomic<Answer> m_Answer{Answer::kPunch};
    std::atomic<int> m_Requests{0};
    std::atomic<uint32_t> m_NextAttempt{0x5EED0001u};
    // The serving thread's: GUID to address of every accepted connection.
    std::map<uint64_t, SystemAddress> m_Connected;
};
