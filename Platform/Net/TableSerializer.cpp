#include "Platform/Net/TableSerializer.h"

#include "Platform/Net/BitStream.h"
#include "Platform/Net/StringCompressor.h"

namespace DataStructures
{
    void Table::Cell::Set(double value)
    {
        Clear();
        isEmpty = false;
        i = value;
    }

    void Table::Cell::Set(const std::string& value)
    {
        Clear();
        isEmpty = false;
        c = value;
    }

    void Table::Cell::Set(const uint8_t* data, size_t length)
    {
        Clear();
        isEmpty = false;
        raw.assign(data, data + length);
    }

    unsigned Table::AddColumn(const std::string& name, ColumnType type)
    {
        const int existing = ColumnIndex(name);
        if (existing >= 0)
            return (unsigned)existing;
        m_Columns.push_back({name, type});
        for (Row& row : m_Rows)
            row.cells.emplace_back();
        return (unsigned)(m_Columns.size() - 1);
    }

    int Table::ColumnIndex(const std::string& name) const
    {
        for (size_t index = 0; index < m_Columns.size(); ++index)
            if (m_Columns[index].name == name)
                return (int)index;
        return -1;
    }

    Table::Row& Table::AddRow(uint32_t rowId)
    {
        Row& row = m_Rows.emplace_back();
        row.rowId = rowId;
        row.cells.resize(m_Columns.size());
        return row;
    }

    Table::Row* Table::GetRowByID(uint32_t rowId)
    {
        for (Row& row : m_Rows)
            if (row.rowId == rowId)
                return &row;
        return nullptr;
    }

    bool Table::RemoveRow(uint32_t rowId)
    {
        for (auto it = m_Rows.begin(); it != m_Rows.end(); ++it)
            if (it->rowId == rowId)
            {
                m_Rows.erase(it);
                return true;
            }
        return false;
    }

    void Table::Clear()
    {
        m_Columns.clear();
        m_Rows.clear();
    }
}

using DataStructures::Table;

namespace
{
    // The least a column and a row take on the wire: an empty name and its
    // type; a row id and one bit per column.
    constexpr uint32_t kMinimumColumnBits = 16 + 8;
    constexpr uint32_t kMaximumTableText = 0xFFFF + 1;
}

void TableSerializer::SerializeCell(const Table::Cell& cell, Table::ColumnType type, RakNet::BitStream& out)
{
    switch (type)
    {
        case Table::NUMERIC:
            out.Write(cell.i);
            break;
        case Table::STRING:
            StringCompressor::Instance()->EncodeString(cell.c, kMaximumTableText, &out);
            break;
        case Table::BINARY:
            out.Write((uint32_t)cell.raw.size());
            if (!cell.raw.empty())
                out.Write(reinterpret_cast<const char*>(cell.raw.data()), (uint32_t)cell.raw.size());
            break;
    }
}

bool TableSerializer::DeserializeCell(RakNet::BitStream& in, Table::ColumnType type, Table::Cell& cell)
{
    switch (type)
    {
        case Table::NUMERIC:
        {
            double value = 0.0;
            if (!in.Read(value))
                return false;
            cell.Set(value);
            return true;
        }
        case Table::STRING:
        {
            std::string text;
            if (!StringCompressor::Instance()->DecodeString(text, kMaximumTableText, &in))
                return false;
            cell.Set(text);
            return true;
        }
        case Table::BINARY:
        {
            uint32_t size = 0;
            if (!in.Read(size) || size > in.GetNumberOfUnreadBits() / 8)
                return false;
            std::vector<uint8_t> bytes(size);
            if (size > 0 && !in.Read(reinterpret_cast<char*>(bytes.data()), size))
                return false;
            cell.Set(bytes.data(), bytes.size());
            return true;
        }
    }
    return false;
}

void TableSerializer::SerializeTable(const Table& table, RakNet::BitStream& out)
{
    out.Write((uint32_t)table.GetColumns().size());
    for (const Table::Column& column : table.GetColumns())
    {
        StringCompressor::Instance()->EncodeString(column.name, Table::kMaximumColumnNameLength + 1, &out);
        out.Write((uint8_t)column.type);
    }
    out.Write((uint32_t)table.GetRows().size());
    for (const Table::Row& row : table.GetRows())
    {
        out.Write(row.rowId);
        for (size_t index = 0; index < table.GetColumns().size(); ++index)
        {
            const Table::Cell& cell = row.cells[index];
            out.WriteBit(!cell.isEmpty);
            if (!cell.isEmpty)
                SerializeCell(cell, table.GetColumns()[index].type, out);
        }
    }
}

bool TableSerializer::DeserializeTable(RakNet::BitStream& in, Table& table)
{
    table.Clear();
    uint32_t columns = 0;
    if (!in.Read(columns) || columns > in.GetNumberOfUnreadBits() / kMinimumColumnBits)
        return false;
    for (uint32_t index = 0; index < columns; ++index)
    {
        std::string name;
        uint8_t type = 0;
        if (!StringCompressor::Instance()->DecodeString(name, Table::kMaximumColumnNameLength + 1, &in) || !in.Read(type) || type > Table::BINARY)
        {
            table.Clear();
            return false;
        }
        // Two columns of one name would make a name lookup ambiguous.
        if (table.ColumnIndex(name) >= 0)
        {
            table.Clear();
            return false;
        }
        table.AddColumn(name, (Table::ColumnType)type);
    }
    uint32_t rows = 0;
    const uint32_t minimumRowBits = 32 + columns;
    if (!in.Read(rows) || rows > in.GetNumberOfUnreadBits() / minimumRowBits)
    {
        table.Clear();
        return false;
    }
    for (uint32_t index = 0; index < rows; ++index)
    {
        uint32_t rowId = 0;
        if (!in.Read(rowId))
        {
            table.Clear();
            return false;
        }
        Table::Row& row = table.AddRow(rowId);
        for (uint32_t column = 0; column < columns; ++column)
        {
            bool present = false;
            if (!in.ReadBit(present) || (present && !DeserializeCell(in, table.GetColumns()[column].type, row.cells[column])))
            {
                table.Clear();
                return false;
            }
        }
    }
    return true;
}

bool TableSerializer::DeserializeTable(const uint8_t* data, uint32_t length, Table& table)
{
    RakNet::BitStream in(data, length);
    return DeserializeTable(in, table);
}
