#include "Platform/Net/Testing/LoopbackMasterServer.h"

#include <algorithm>

#include "Platform/Net/LightweightDatabaseClient.h"
#include "Platform/Net/StringCompressor.h"

using DataStructures::Table;

namespace
{
    constexpr int kMaximumText = 0xFFFF + 1;
    constexpr uint8_t kIdentifierAssigned = 200;
    constexpr uint8_t kRedirect = 201;
    constexpr uint8_t kText = 202;

    bool ReadText(RakNet::BitStream& in, std::string& text) { return StringCompressor::Instance()->DecodeString(text, kMaximumText, &in); }

    void WriteInvertedAddress(RakNet::BitStream& out, const SystemAddress& address)
    {
        const uint32_t inverted = ~address.binaryAddress;
        out.WriteBits(reinterpret_cast<const uint8_t*>(&inverted), 32);
        out.Write(address.port);
    }
}

Table LoopbackMasterServer::TableOf(const std::string& gameType) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    auto found = m_Tables.find(gameType);
    return found != m_Tables.end() ? found->second : DataStructures::Table();
}

void LoopbackMasterServer::SetQueryPassword(const std::string& password)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Password = password;
}

void LoopbackMasterServer::SendRedirect(const SystemAddress& masterServer, const SystemAddress& facilitator)
{
    RakNet::BitStream redirect;
    redirect.Write(kRedirect);
    WriteInvertedAddress(redirect, masterServer);
    WriteInvertedAddress(redirect, facilitator);
    SendBytes(std::vector<uint8_t>(redirect.GetData(), redirect.GetData() + redirect.GetNumberOfBytesUsed()));
}

void LoopbackMasterServer::SendText(const std::string& text)
{
    RakNet::BitStream message;
    message.Write(kText);
    message.Write((uint32_t)text.size());
    message.Write(text.data(), (uint32_t)text.size());
    SendBytes(std::vector<uint8_t>(message.GetData(), message.GetData() + message.GetNumberOfBytesUsed()));
}

void LoopbackMasterServer::SendBytes(const std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Outgoing.push_back(bytes);
}

void LoopbackMasterServer::DropConnections()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_DropRequested = true;
}

void LoopbackMasterServer::Idle(RakPeerInterface& peer)
{
    std::vector<std::vector<uint8_t>> outgoing;
    bool drop = false;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        outgoing.swap(m_Outgoing);
        std::swap(drop, m_DropRequested);
    }
    for (const std::vector<uint8_t>& bytes : outgoing)
        for (const SystemAddress& to : m_Connected)
            peer.Send(reinterpret_cast<const char*>(bytes.data()), (int)bytes.size(), HIGH_PRIORITY, RELIABLE_ORDERED, 0, to);
    if (drop)
    {
        for (const SystemAddress& to : m_Connected)
            peer.CloseConnection(to, false);
        m_Connected.clear();
        m_Connections.store(0);
    }
}

void LoopbackMasterServer::Handle(RakPeerInterface& peer, const Packet& packet)
{
    if (packet.length == 0)
        return;
    RakNet::BitStream request(packet.data, packet.length);
    request.IgnoreBits(8);
    bool wellFormed = true;
    switch (packet.data[0])
    {
        case ID_NEW_INCOMING_CONNECTION:
            m_Connected.push_back(packet.systemAddress);
            m_Connections.store((int)m_Connected.size());
            return;
        case ID_DISCONNECTION_NOTIFICATION:
        case ID_CONNECTION_LOST:
            m_Connected.erase(std::remove(m_Connected.begin(), m_Connected.end(), packet.systemAddress), m_Connected.end());
            m_Connections.store((int)m_Connected.size());
            return;
        case LightweightDatabaseClient::kWireUpdateRow:
            wellFormed = UpdateRow(peer, packet, request);
            break;
        case LightweightDatabaseClient::kWireQueryTable:
            wellFormed = QueryTable(peer, packet, request);
            break;
        case LightweightDatabaseClient::kWireRemoveRow:
            wellFormed = RemoveRow(request);
            break;
        default:
            return;
    }
    if (!wellFormed)
        DropMalformed(peer, packet.systemAddress);
}

bool LoopbackMasterServer::UpdateRow(RakPeerInterface& peer, const Packet& packet, RakNet::BitStream& request)
{
    uint8_t version[3];
    std::string tableName, password;
    uint8_t mode = 0, count = 0;
    bool hasRowId = false;
    uint32_t rowId = 0;
    if (!request.Read(version[0]) || !request.Read(version[1]) || !request.Read(version[2]) || !ReadText(request, tableName) ||
        !ReadText(request, password) || !request.Read(mode) || !request.ReadBit(hasRowId) || (hasRowId && !request.Read(rowId)) || !request.Read(count))
        return false;
    struct Update
    {
        std::string name;
        Table::ColumnType type;
        Table::Cell cell;
    };
    std::vector<Update> cells;
    for (uint8_t index = 0; index < count; ++index)
    {
        Update update;
        uint8_t type = 0;
        if (!ReadText(request, update.name) || update.name.size() > (size_t)Table::kMaximumColumnNameLength || !request.Read(type) || type > Table::BINARY)
            return false;
        update.type = (Table::ColumnType)type;
        if (!TableSerializer::DeserializeCell(request, update.type, update.cell))
            return false;
        cells.push_back(update);
    }
    m_Updates.fetch_add(1);

    bool added = false;
    uint32_t assigned = 0;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        DataStructures::Table& table = m_Tables[tableName];
        if (table.GetColumns().empty())
        {
            table.AddColumn("System address", Table::STRING);
            table.AddColumn("System port", Table::NUMERIC);
            table.AddColumn("Row", Table::NUMERIC);
            table.AddColumn("Updates", Table::NUMERIC);
        }
        for (const Update& update : cells)
            table.AddColumn(update.name, update.type);
        const unsigned identifier = table.AddColumn("Identifier", Table::STRING);
        Table::Row* row = hasRowId ? table.GetRowByID(rowId) : nullptr;
        if (row == nullptr)
        {
            assigned = m_NextRowId++;
            row = &table.AddRow(assigned);
            row->cells[0].Set(packet.systemAddress.ToString(false));
            row->cells[1].Set((double)packet.systemAddress.port);
            row->cells[2].Set((double)assigned);
            row->cells[3].Set(0.0);
            row->cells[identifier].Set(packet.guid.ToString());
            added = true;
        }
        row->cells[3].Set(row->cells[3].i + 1.0);
        for (const Update& update : cells)
        {
            const int column = table.ColumnIndex(update.name);
            if (table.GetColumns()[column].type == update.type)
                row->cells[column] = update.cell;
        }
    }
    if (added)
    {
        RakNet::BitStream answer;
        answer.Write(kIdentifierAssigned);
        answer.Write(assigned);
        peer.Send(&answer, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress);
    }
    return true;
}

bool LoopbackMasterServer::QueryTable(RakPeerInterface& peer, const Packet& packet, RakNet::BitStream& request)
{
    uint8_t version[3];
    std::string tableName, password;
    if (!request.Read(version[0]) || !request.Read(version[1]) || !request.Read(version[2]) || !ReadText(request, tableName) ||
        !ReadText(request, password))
        return false;
    m_Queries.fetch_add(1);
    RakNet::BitStream answer;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        auto found = m_Tables.find(tableName);
        if (!m_Password.empty() && password != m_Password)
            answer.Write(LightweightDatabaseClient::kWireIncorrectPassword);
        else if (found == m_Tables.end())
            answer.Write(LightweightDatabaseClient::kWireTableNotFound);
        else
        {
            answer.Write(LightweightDatabaseClient::kWireQueryResult);
            TableSerializer::SerializeTable(found->second, answer);
        }
    }
    peer.Send(&answer, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress);
    return true;
}

bool LoopbackMasterServer::RemoveRow(RakNet::BitStream& request)
{
    std::string tableName, password;
    uint32_t rowId = 0;
    if (!ReadText(request, tableName) || !ReadText(request, password) || !request.Read(rowId))
        return false;
    std::lock_guard<std::mutex> lock(m_Lock);
    auto found = m_Tables.find(tableName);
    if (found != m_Tables.end())
        found->second.RemoveRow(rowId);
    return true;
}
