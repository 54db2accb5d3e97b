#include "Platform/Net/Testing/LoopbackServer.h"

namespace
{
    // The longest the serving thread sleeps on a quiet socket: ENet resends
    // and notices silence only while serviced.
    constexpr unsigned kServiceIntervalMS = 5;
    constexpr unsigned kNoticeBlockMS = 100;
}

LoopbackServer::~LoopbackServer()
{
    // A subclass stops in its own destructor, before its members go; this
    // one catches a server that never had one.
    Stop(false);
}

bool LoopbackServer::Start(unsigned short maxConnections, const char* password, RakNet::Time lifetimeMS)
{
    if (m_Thread.joinable() || !m_Peer.Startup(maxConnections, 0, 0, "127.0.0.1"))
        return false;
    if (password != nullptr)
        m_Peer.SetIncomingPassword(password, static_cast<int>(std::char_traits<char>::length(password)));
    m_Address = m_Peer.GetInternalID();
    m_Address.SetBinaryAddress("127.0.0.1");
    m_StopRequested.store(false);
    m_Serving.store(true, std::memory_order_release);
    m_Thread = std::thread([this, lifetimeMS] { Serve(lifetimeMS); });
    return true;
}

void LoopbackServer::Stop(bool withNotice)
{
    m_StopWithNotice.store(withNotice);
    m_StopRequested.store(true);
    if (m_Thread.joinable())
        m_Thread.join();
}

void LoopbackServer::DropMalformed(RakPeerInterface& peer, const SystemAddress& sender)
{
    m_Malformed.fetch_add(1, std::memory_order_relaxed);
    peer.CloseConnection(sender, true);
}

void LoopbackServer::Serve(RakNet::Time lifetimeMS)
{
    const RakNet::Time end = RakNet::GetTime() + lifetimeMS;
    while (!m_StopRequested.load() && RakNet::GetTime() < end)
    {
        m_Peer.WaitForTraffic(kServiceIntervalMS);
        while (Packet* packet = m_Peer.Receive())
        {
            Handle(m_Peer, *packet);
            m_Peer.DeallocatePacket(packet);
        }
        Idle(m_Peer);
    }
    m_Peer.Shutdown(m_StopWithNotice.load() ? kNoticeBlockMS : 0);
    m_Serving.store(false, std::memory_order_release);
}
