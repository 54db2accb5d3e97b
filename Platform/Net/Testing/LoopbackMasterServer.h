#pragma once
// A master server for tests on 127.0.0.1: the registry of game hosts as the
// table-database server of LightweightDatabaseClient.h, one table per game
// type. A row holds the server's own columns 0 to 3 (the host's address
// text, port, row id and update count), the cells the host sent and the
// identifier text (the host's GUID). It answers 76 (a new row: 200 with its
// id, network order), 75 (78 and the table, 79 for an unknown table, 80 for
// a wrong password once one is set) and 77; on command it sends 201
// (redirect), 202 (text) or any bytes to every connection, or drops them all. A request that
// breaks its form drops its sender.

#include <mutex>
#include <map>
#include <string>
#include <vector>

#include "Platform/Net/TableSerializer.h"
#include "Platform/Net/Testing/LoopbackServer.h"

class LoopbackMasterServer : public LoopbackServer
{
public:
    static constexpr unsigned kOwnColumns = 4;

    ~LoopbackMasterServer() override { Stop(false); }

    // A copy of the table of that game type (empty when there is none).
    DataStructures::Table TableOf(const std::string& gameType) const;
    // The password queries must present (empty: none asked).
    void SetQueryPassword(const std::string& password);
    int Updates() const { return m_Updates.load(); }
    int Queries() const { return m_Queries.load(); }
    int Connections() const { return m_Connections.load(); }

    // Commands, sent by the serving thread to every connection.
    void SendRedirect(const SystemAddress& masterServer, const SystemAddress& facilitator);
    void SendText(const std::string& text);
    void SendBytes(const std::vector<uint8_t>& bytes);
    // Forgets every connection without notice: the hosts find the master
    // server gone by its silence (20), then may connect again.
    void DropConnections();

protected:
    void Handle(RakPeerInterface& peer, const Packet& packet) override;
    void Idle(RakPeerInterface& peer) override;

private:
    bool UpdateRow(RakPeerInterface& peer, const Packet& packet, RakNet::BitStream& request);
    bool QueryTable(RakPeerInterface& peer, const Packet& packet, RakNet::BitStream& request);
    bool RemoveRow(RakNet::BitStream& request);

    mutable std::mutex m_Lock;
    std::map<std::string, DataStructures::Table> m_Tables;
    std::string m_Password;
    std::vector<std::vector<uint8_t>> m_Outgoing;
    bool m_DropRequested = false;
    uint32_t m_NextRowId = 0;
    // The serving thread's.
    std::vector<SystemAddress> m_Connected;
    std::atomic<int> m_Updates{0};
    std::atomic<int> m_Queries{0};
    std::atomic<int> m_Connections{0};
};
