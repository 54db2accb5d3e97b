#pragma once
// A plug-in of a peer (AttachPlugin): it sees every packet before the peer
// hands it out, the peer's raw datagrams of its own kinds, and runs each time
// the peer's host is serviced. Called on the peer's thread only.

#include <cstddef>
#include <cstdint>

#include "Platform/Net/NetTypes.h"

class RakPeerInterface;

// Kinds of the raw datagrams the peers send beside ENet's on the host's
// socket. The peer answers pings and pongs itself and offers the others to
// its plug-ins.
enum UnconnectedDatagramKind : uint8_t
{
    kDatagramPing = 1,
    kDatagramPong = 2,
    kDatagramPunch = 3,
    kDatagramPunchReply = 4,
};

class PluginInterface
{
public:
    virtual ~PluginInterface() = default;

    virtual void OnAttach(RakPeerInterface* peer) { (void)peer; }
    // Also called when the peer is destroyed with the plug-in attached.
    virtual void OnDetach(RakPeerInterface* peer) { (void)peer; }
    // The peer shut down: every connection and datagram path is gone.
    virtual void OnShutdown() {}
    // After each service of the host.
    virtual void Update() {}
    // A packet about to be handed out; true when the plug-in took it (the
    // peer frees it and hands out nothing).
    virtual bool OnReceive(const Packet& packet)
    {
        (void)packet;
        return false;
    }
    // A datagram of a kind above the pong; payload is what follows the kind,
    // untrusted, valid during the call.
    virtual void OnDatagram(uint8_t kind, const uint8_t* payload, size_t length, const SystemAddress& from)
    {
        (void)kind;
        (void)payload;
        (void)length;
        (void)from;
    }
};
