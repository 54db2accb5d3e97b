// Seeds of MasterServerFuzz, written into the corpus folder given: every
// message of the master server (the connection events, a host list of one
// good and one malformed row, an unknown table, a wrong password, an
// identifier, a redirect, a text) for both sides.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/Net/BitStream.h"
#include "Platform/Net/LightweightDatabaseClient.h"
#include "Platform/Net/TableSerializer.h"
#include "Runtime/Network/MasterServerFuzzInput.h"
#include "Runtime/Network/MasterServerInterface.h"

namespace
{
    using DataStructures::Table;
    using namespace MasterServerFuzzInput;

    bool WriteSeed(const std::string& folder, const std::string& name, const RakNet::BitStream& message)
    {
        bool written = true;
        for (uint8_t direction : {kToServer, kToClient})
        {
            std::vector<uint8_t> bytes(1, direction);
            bytes.insert(bytes.end(), message.GetData(), message.GetData() + message.GetNumberOfBytesUsed());
            const std::string path = folder + "/" + name + (direction == kToServer ? "-to-server" : "-to-client");
            FILE* file = std::fopen(path.c_str(), "wb");
            if (file == nullptr)
                return false;
            written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && written;
            written = std::fclose(file) == 0 && written;
        }
        return written;
    }

    RakNet::BitStream Id(uint8_t id)
    {
        RakNet::BitStream message;
        message.Write(id);
        return message;
    }

    // The master server's layout: its own four columns, the eight cells, the identifier.
    RakNet::BitStream HostList()
    {
        Table table;
        for (const char* own : {"System address", "System port", "Row", "Updates"})
            table.AddColumn(own, Table::NUMERIC);
        const std::pair<const char*, Table::ColumnType> cells[] = {
            {"NAT", Table::NUMERIC},       {"Game name", Table::STRING},          {"Connected players", Table::NUMERIC},
            {"Player limit", Table::NUMERIC}, {"Password protected", Table::NUMERIC}, {"IP address", Table::BINARY},
            {"Port", Table::NUMERIC},      {"Comment", Table::STRING},
        };
        for (const auto& cell : cells)
            table.AddColumn(cell.first, cell.second);
        table.AddColumn("Identifier", Table::STRING);
        uint8_t addresses[32] = {};
        std::memcpy(addresses, "192.168.4.20", 12);
        std::memcpy(addresses + 16, "10.0.0.7", 8);
        Table::Row& good = table.AddRow(0);
        good.cells[4].Set(0.0);
        good.cells[5].Set(std::string("Egg race"));
        good.cells[6].Set(2.0);
        good.cells[7].Set(5.0);
        good.cells[8].Set(0.0);
        good.cells[9].Set(addresses, sizeof(addresses));
        good.cells[10].Set(25000.0);
        good.cells[11].Set(std::string("fast roads"));
        good.cells[12].Set(std::string("1234567"));
        // No port, an address block of 17 bytes.
        Table::Row& malformed = table.AddRow(1);
        malformed.cells[5].Set(std::string("Other"));
        malformed.cells[9].Set(addresses, 17);
        malformed.cells[12].Set(std::string("89"));
        RakNet::BitStream message;
        message.Write(LightweightDatabaseClient::kWireQueryResult);
        TableSerializer::SerializeTable(table, message);
        return message;
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: WriteMasterServerFuzzSeeds CORPUS_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool written = true;
    const std::pair<const char*, uint8_t> events[] = {
        {"accepted", ID_CONNECTION_REQUEST_ACCEPTED}, {"failed", ID_CONNECTION_ATTEMPT_FAILED}, {"already-connected", ID_ALREADY_CONNECTED},
        {"disconnected", ID_DISCONNECTION_NOTIFICATION}, {"lost", ID_CONNECTION_LOST}, {"banned", ID_CONNECTION_BANNED},
        {"no-table", LightweightDatabaseClient::kWireTableNotFound}, {"wrong-password", LightweightDatabaseClient::kWireIncorrectPassword},
    };
    for (const auto& event : events)
        written = WriteSeed(folder, event.first, Id(event.second)) && written;
    written = WriteSeed(folder, "host-list", HostList()) && written;

    RakNet::BitStream identifier = Id(MasterServerInterface::kIdentifierAssigned);
    identifier.Write((uint32_t)42);
    written = WriteSeed(folder, "identifier", identifier) && written;

    RakNet::BitStream redirect = Id(MasterServerInterface::kRedirect);
    for (uint16_t port : {(uint16_t)23467, (uint16_t)50006})
    {
        const uint32_t inverted = ~0x0100007Fu;
        redirect.WriteBits(reinterpret_cast<const uint8_t*>(&inverted), 32);
        redirect.Write(port);
    }
    written = WriteSeed(folder, "redirect", redirect) && written;

    RakNet::BitStream text = Id(MasterServerInterface::kText);
    text.Write((uint32_t)11);
    text.Write("server news", 11);
    written = WriteSeed(folder, "text", text) && written;
    return written ? 0 : 1;
}
