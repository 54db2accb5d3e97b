#pragma once
// A test server on 127.0.0.1: one peer on a port the system chose, served by
// a thread of its own until Stop, the destructor, or the end of its lifetime
// (so that a test that fails half-way leaves nothing running). The thread
// sleeps on the peer's socket and wakes when traffic arrives (at least every
// few milliseconds, for ENet's resends and timeouts).
//
// Subclasses handle the packets on the serving thread; what they share with
// the test thread is atomic.

#include <atomic>
#include <string>
#include <thread>

#include "Platform/Net/RakPeerInterface.h"

class LoopbackServer
{
public:
    static constexpr RakNet::Time kDefaultLifetimeMS = 60000;

    LoopbackServer() = default;
    virtual ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Binds and starts serving (password: what connecting peers must
    // present, null for none). False when it cannot bind or already started.
    bool Start(unsigned short maxConnections = 16, const char* password = nullptr, RakNet::Time lifetimeMS = kDefaultLifetimeMS);
    // Stops serving and closes the peer: with notice its peers hear 19,
    // without it they find it gone by its silence (20).
    void Stop(bool withNotice = true);
    bool IsServing() const { return m_Serving.load(std::memory_order_acquire); }
    // 127.0.0.1 and the bound port (unassigned before Start).
    SystemAddress GetAddress() const { return m_Address; }
    // Messages that broke the protocol; their senders were dropped.
    int MalformedMessages() const { return m_Malformed.load(std::memory_order_relaxed); }

protected:
    // On the serving thread, for every packet; the server frees it.
    virtual void Handle(RakPeerInterface& peer, const Packet& packet) = 0;
    // On the serving thread after each round of packets: where a subclass
    // sends what the test thread asked for.
    virtual void Idle(RakPeerInterface& peer) { (void)peer; }
    // A sender that broke the protocol: counted and dropped with notice.
    void DropMalformed(RakPeerInterface& peer, const SystemAddress& sender);

private:
    void Serve(RakNet::Time lifetimeMS);

    RakPeerInterface m_Peer;
    std::thread m_Thread;
    std::atomic<bool> m_StopRequested{false};
    std::atomic<bool> m_StopWithNotice{true};
    std::atomic<bool> m_Serving{false};
    std::atomic<int> m_Malformed{0};
    SystemAddress m_Address;
};
