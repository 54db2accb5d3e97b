#include "Platform/Net/TableSerializer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/Net/BitStream.h"

using DataStructures::Table;

namespace
{
    Table SampleTable()
    {
        Table table;
        table.AddColumn("Players", Table::NUMERIC);
        table.AddColumn("Name", Table::STRING);
        table.AddColumn("Addresses", Table::BINARY);
        Table::Row& first = table.AddRow(7);
        first.cells[0].Set(3.5);
        first.cells[1].Set(std::string("Egg race"));
        const uint8_t bytes[] = {1, 0, 255};
        first.cells[2].Set(bytes, sizeof(bytes));
        table.AddRow(9).cells[1].Set(std::string());
        return table;
    }
}

TEST(TableSerializer, ATableReadsBackEqual_EmptyCellsIncluded)
{
    RakNet::BitStream stream;
    TableSerializer::SerializeTable(SampleTable(), stream);
    Table read;
    ASSERT_TRUE(TableSerializer::DeserializeTable(stream.GetData(), stream.GetNumberOfBytesUsed(), read));
    ASSERT_EQ(3u, read.GetColumns().size());
    EXPECT_EQ("Addresses", read.GetColumns()[2].name);
    EXPECT_EQ(Table::BINARY, read.GetColumns()[2].type);
    ASSERT_EQ(2u, read.GetRows().size());
    const Table::Row& first = read.GetRows()[0];
    EXPECT_EQ(7u, first.rowId);
    EXPECT_EQ(3.5, first.cells[0].i);
    EXPECT_EQ("Egg race", first.cells[1].c);
    EXPECT_EQ((std::vector<uint8_t>{1, 0, 255}), first.cells[2].raw);
    const Table::Row& second = read.GetRows()[1];
    EXPECT_TRUE(second.cells[0].isEmpty);
    EXPECT_FALSE(second.cells[1].isEmpty);
    EXPECT_TRUE(second.cells[2].isEmpty);
}

TEST(TableSerializer, CountsPastTheBytesLeft_AnUnknownTypeOrATruncation_AreRefusedLeavingTheTableEmpty)
{
    RakNet::BitStream good;
    TableSerializer::SerializeTable(SampleTable(), good);
    const std::vector<uint8_t> whole(good.GetData(), good.GetData() + good.GetNumberOfBytesUsed());

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"no bytes", {}},
        {"a column count of 2^32 - 1", {0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 'a', 0}},
        {"a column of type 3", {0, 0, 0, 1, 0, 1, 'a', 3, 0, 0, 0, 0}},
        {"a row count past the bytes", {0, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF}},
        {"two columns of one name", {0, 0, 0, 2, 0, 1, 'a', 0, 0, 1, 'a', 1, 0, 0, 0, 0}},
        // One numeric column, one row whose cell is a raw count of 2^32 - 1.
        {"a raw size past the bytes", {0, 0, 0, 1, 0, 1, 'a', 2, 0, 0, 0, 1, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0x80}},
    };
    for (size_t cut = 1; cut < whole.size(); ++cut)
        cases.push_back({"a cut table", std::vector<uint8_t>(whole.begin(), whole.begin() + (long)cut)});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Table table = SampleTable();
        EXPECT_FALSE(TableSerializer::DeserializeTable(c.bytes.data(), (uint32_t)c.bytes.size(), table)) << c.bytes.size();
        EXPECT_TRUE(table.GetColumns().empty());
        EXPECT_TRUE(table.GetRows().empty());
    }
}
