#pragma once
// A table of the table-database plug-in and its wire form. A table has
// named, typed columns and rows (a row id and one cell per column); a cell
// may be empty.
//
// Wire form (bits as BitStream.h writes them):
//   uint32 column count; per column: name (compressed string, at most
//     kMaximumColumnNameLength bytes), uint8 type (0 numeric, 1 string, 2 raw)
//   uint32 row count; per row: uint32 row id, then per column: one bit
//     "present", and when present: numeric a double; string a compressed
//     string; raw a uint32 byte count and the bytes
// The reader is for data from outside: every count is checked against the
// bits left before anything is sized by it.

#include <cstdint>
#include <string>
#include <vector>

namespace RakNet
{
    class BitStream;
}

namespace DataStructures
{
    class Table
    {
    public:
        enum ColumnType : uint8_t
        {
            NUMERIC = 0,
            STRING = 1,
            BINARY = 2,
        };
        static constexpr int kMaximumColumnNameLength = 64;

        struct Cell
        {
            bool isEmpty = true;
            double i = 0.0;
            std::string c;
            std::vector<uint8_t> raw;

            void Clear() { *this = Cell(); }
            void Set(double value);
            void Set(const std::string& value);
            void Set(const uint8_t* data, size_t length);
        };
        struct Column
        {
            std::string name;
            ColumnType type = NUMERIC;
        };
        struct Row
        {
            uint32_t rowId = 0;
            std::vector<Cell> cells;
        };

        // The index of the new column; a name that exists gives its index.
        unsigned AddColumn(const std::string& name, ColumnType type);
        // -1 when there is none of that name.
        int ColumnIndex(const std::string& name) const;
        // A new row of empty cells.
        Row& AddRow(uint32_t rowId);
        Row* GetRowByID(uint32_t rowId);
        bool RemoveRow(uint32_t rowId);
        void Clear();

        const std::vector<Column>& GetColumns() const { return m_Columns; }
        const std::vector<Row>& GetRows() const { return m_Rows; }
        std::vector<Row>& GetRows() { return m_Rows; }

    private:
        std::vector<Column> m_Columns;
        std::vector<Row> m_Rows;
    };
}

class TableSerializer
{
public:
    static void SerializeTable(const DataStructures::Table& table, RakNet::BitStream& out);
    // Replaces table with what the stream holds; false (table empty) when it
    // is cut short or a count, type or name breaks the form.
    static bool DeserializeTable(RakNet::BitStream& in, DataStructures::Table& table);
    static bool DeserializeTable(const uint8_t* data, uint32_t length, DataStructures::Table& table);

    // One cell's value in the wire form of its column type.
    static void SerializeCell(const DataStructures::Table::Cell& cell, DataStructures::Table::ColumnType type, RakNet::BitStream& out);
    static bool DeserializeCell(RakNet::BitStream& in, DataStructures::Table::ColumnType type, DataStructures::Table::Cell& cell);
};
