#include "Platform/Net/LightweightDatabaseClient.h"

#include <cstring>

#include "Platform/Net/RakPeerInterface.h"
#include "Platform/Net/StringCompressor.h"

namespace
{
    constexpr int kMaximumText = 0xFFFF + 1;

    void WriteText(RakNet::BitStream& out, const char* text) { StringCompressor::Instance()->EncodeString(text != nullptr ? text : "", kMaximumText, &out); }
}

void DatabaseCellUpdate::SetColumnName(const char* name)
{
    std::strncpy(columnName, name != nullptr ? name : "", sizeof(columnName) - 1);
    columnName[sizeof(columnName) - 1] = '\0';
}

bool LightweightDatabaseClient::Send(const RakNet::BitStream& request, const SystemAddress& server, bool broadcast)
{
    (void)broadcast;
    return m_Peer != nullptr && m_Peer->Send(&request, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server);
}

bool LightweightDatabaseClient::QueryTable(const uint8_t version[3], const char* tableName, const char* password, const SystemAddress& server,
                                           bool broadcast)
{
    RakNet::BitStream request;
    request.Write(kWireQueryTable);
    for (int index = 0; index < 3; ++index)
        request.Write(version[index]);
    WriteText(request, tableName);
    WriteText(request, password);
    return Send(request, server, broadcast);
}

bool LightweightDatabaseClient::UpdateRow(const uint8_t version[3], const char* tableName, const char* password, RowUpdateMode mode, bool hasRowId,
                                          uint32_t rowId, const DatabaseCellUpdate* cells, uint8_t cellCount, const SystemAddress& server,
                                          bool broadcast)
{
    RakNet::BitStream request;
    request.Write(kWireUpdateRow);
    for (int index = 0; index < 3; ++index)
        request.Write(version[index]);
    WriteText(request, tableName);
    WriteText(request, password);
    request.Write((uint8_t)mode);
    request.WriteBit(hasRowId);
    if (hasRowId)
        request.Write(rowId);
    request.Write(cellCount);
    for (uint8_t index = 0; index < cellCount; ++index)
    {
        WriteText(request, cells[index].columnName);
        request.Write((uint8_t)cells[index].columnType);
        TableSerializer::SerializeCell(cells[index].cellValue, cells[index].columnType, request);
    }
    return Send(request, server, broadcast);
}

bool LightweightDatabaseClient::RemoveRow(const char* tableName, const char* password, uint32_t rowId, const SystemAddress& server, bool broadcast)
{
    RakNet::BitStream request;
    request.Write(kWireRemoveRow);
    WriteText(request, tableName);
    WriteText(request, password);
    request.Write(rowId);
    return Send(request, server, broadcast);
}
