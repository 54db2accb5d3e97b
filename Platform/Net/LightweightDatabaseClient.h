#pragma once
// The client of a table-database server (the master server's registry): a
// plug-in that writes the requests on its peer's connection to the server.
// Requests (data packets; texts as compressed strings):
//   76 UpdateRow: uint8 version bytes (3), table name, password, uint8 row
//      update mode, one bit "has row id" and the uint32 row id when set,
//      uint8 cell count, per cell: column name, uint8 column type and the
//      value as TableSerializer writes a cell
//   75 QueryTable: uint8 version bytes (3), table name, password
//   77 RemoveRow: table name, password, uint32 row id
// Answers from the server reach the owner as packets: 78 the table
// (TableSerializer.h), 79 no such table, 80 wrong password, and whatever the
// server adds of its own.
// Runs on the peer's thread (see PluginInterface).

#include <cstdint>
#include <string>

#include "Platform/Net/PluginInterface.h"
#include "Platform/Net/TableSerializer.h"

// One cell of a row update: the column's name (at most 64 characters), type and value.
struct DatabaseCellUpdate
{
    DataStructures::Table::Cell cellValue;
    DataStructures::Table::ColumnType columnType = DataStructures::Table::NUMERIC;
    char columnName[DataStructures::Table::kMaximumColumnNameLength + 1] = {};

    // Copies at most 64 characters of name.
    void SetColumnName(const char* name);
};

enum RowUpdateMode : uint8_t
{
    RUM_UPDATE_OR_ADD_ROW = 0,
    // A row of that id is updated; without a row id the server adds one and tells its id.
    RUM_UPDATE_EXISTING_ROW_OR_ADD = 1,
};

class LightweightDatabaseClient : public PluginInterface
{
public:
    static constexpr uint8_t kWireQueryTable = 75;
    static constexpr uint8_t kWireUpdateRow = 76;
    static constexpr uint8_t kWireRemoveRow = 77;
    static constexpr uint8_t kWireQueryResult = 78;
    static constexpr uint8_t kWireTableNotFound = 79;
    static constexpr uint8_t kWireIncorrectPassword = 80;
    static constexpr int kMaximumCells = 255;

    // Each is false when detached or the server is not an accepted
    // connection. broadcast is accepted for the callers (who never set it):
    // the request goes to the server.
    bool QueryTable(const uint8_t version[3], const char* tableName, const char* password, const SystemAddress& server, bool broadcast);
    bool UpdateRow(const uint8_t version[3], const char* tableName, const char* password, RowUpdateMode mode, bool hasRowId, uint32_t rowId,
                   const DatabaseCellUpdate* cells, uint8_t cellCount, const SystemAddress& server, bool broadcast);
    bool RemoveRow(const char* tableName, const char* password, uint32_t rowId, const SystemAddress& server, bool broadcast);

    void OnAttach(RakPeerInterface* peer) override { m_Peer = peer; }
    void OnDetach(RakPeerInterface* peer) override
    {
        if (peer == m_Peer)
            m_Peer = nullptr;
    }
    // The peer it is attached to (null: none; a peer that goes detaches it).
    RakPeerInterface* GetAttachedPeer() const { return m_Peer; }

private:
    bool Send(const RakNet::BitStream& request, const SystemAddress& server, bool broadcast);

    RakPeerInterface* m_Peer = nullptr;
};
