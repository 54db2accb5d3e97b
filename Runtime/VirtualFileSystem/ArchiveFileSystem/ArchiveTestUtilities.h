#pragma once
// For tests and benchmarks (header only): archive fixtures made by hand in
// the container layouts, byte patterns, and a decompressor that counts what
// it decodes. Legacy LZMA fixtures need LZMASDK.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Testing/ByteBuilder.h"
#include "Runtime/Utilities/Compression/Compression.h"
#include "Runtime/Utilities/Compression/LzmaTestEncoder.h"

namespace archivetest
{
    // Compressible: letters and spaces from a fixed pseudo-random sequence.
    inline std::vector<uint8_t> TextBytes(size_t size, uint32_t seed = 7)
    {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
        {
            seed = seed * 1103515245u + 12345u;
            bytes[i] = (uint8_t)("etaoin shrdlu"[(seed >> 16) % 13]);
        }
        return bytes;
    }

    // Incompressible.
    inline std::vector<uint8_t> NoiseBytes(size_t size, uint64_t seed = 0x9E3779B97F4A7C15ull)
    {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
        {
            seed ^= seed << 13; seed ^= seed >> 7; seed ^= seed << 17;
            bytes[i] = (uint8_t)(seed >> 24);
        }
        return bytes;
    }

    inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream stream(path, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    }

    inline std::vector<uint8_t> ReadFile(const std::string& path)
    {
        std::ifstream stream(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }

    struct LegacyEntry
    {
        std::string path;
        std::vector<uint8_t> bytes;
    };

    // The uncompressed data of a legacy stream: its directory, then the entries.
    inline std::vector<uint8_t> LegacyData(const std::vector<LegacyEntry>& entries)
    {
        size_t directorySize = 4;
        for (const LegacyEntry& entry : entries)
            directorySize += entry.path.size() + 1 + 8;
        ByteBuilder data;
        data.U32((uint32_t)entries.size());
        size_t offset = directorySize;
        for (const LegacyEntry& entry : entries)
        {
            data.Text(entry.path);
            data.U32((uint32_t)offset);
            data.U32((uint32_t)entry.bytes.size());
            offset += entry.bytes.size();
        }
        for (const LegacyEntry& entry : entries)
            data.Bytes(entry.bytes.data(), entry.bytes.size());
        return data.Data();
    }

    // A "ZuvevWeb" (LZMA, with the 8-byte size after the properties) or
    // "ZuvevRaw" file of format version 3.
    inline std::vector<uint8_t> LegacyArchive(bool web, const std::vector<LegacyEntry>& entries)
    {
        const std::vector<uint8_t> data = LegacyData(entries);
        std::vector<uint8_t> stored = data;
        if (web)
        {
            const std::vector<uint8_t> packed = lzmatest::Encode(data.data(), data.size());
            stored.assign(packed.begin(), packed.begin() + 5);
            for (int i = 0; i < 8; ++i)
                stored.push_back((uint8_t)((uint64_t)data.size() >> (8 * i)));
            stored.insert(stored.end(), packed.begin() + 5, packed.end());
        }
        ByteBuilder file;
        file.Text(web ? "ZuvevWeb" : "ZuvevRaw");
        file.U32(3);
        file.Text("5.x.x");
        file.Text("5.3.2p4");
        file.U32(0);
        const size_t headerSizeAt = file.Size();
        file.U32(0);
        file.U32(1);
        file.U32(1);
        file.U32((uint32_t)stored.size());
        file.U32((uint32_t)data.size());
        const size_t fileSizeAt = file.Size();
        file.U32(0);
        file.U32(0);
        file.PutU32At(headerSizeAt, (uint32_t)file.Size());
        file.Bytes(stored.data(), stored.size());
        file.PutU32At(fileSizeAt, (uint32_t)file.Size());
        return file.Data();
    }

    struct StoredBlock
    {
        uint16_t flags;
        uint32_t uncompressedSize;
        std::vector<uint8_t> stored;
    };
    struct StoredNode
    {
        std::string path;
        uint64_t offset;
        uint64_t size;
    };

    // A "ZuvevFS" file with a raw block table and directory after the header,
    // for block kinds the creator does not make (LZMA).
    inline std::vector<uint8_t> FileSystemArchive(const std::vector<StoredBlock>& blocks, const std::vector<StoredNode>& nodes)
    {
        ByteBuilder table;
        for (int i = 0; i < 16; ++i)
            table.Bytes("", 1);
        table.U32((uint32_t)blocks.size());
        size_t dataSize = 0;
        for (const StoredBlock& block : blocks)
        {
            table.U32(block.uncompressedSize);
            table.U32((uint32_t)block.stored.size());
            table.U16(block.flags);
            dataSize += block.stored.size();
        }
        table.U32((uint32_t)nodes.size());
        for (const StoredNode& node : nodes)
        {
            table.U64(node.offset);
            table.U64(node.size);
            table.U32(0);
            table.Text(node.path);
        }
        ByteBuilder file;
        file.Text("ZuvevFS");
        file.U32(6);
        file.Text("5.x.x");
        file.Text("5.3.2p4");
        const size_t headerSize = file.Size() + 8 + 12;
        file.U64(headerSize + table.Size() + dataSize);
        file.U32((uint32_t)table.Size());
        file.U32((uint32_t)table.Size());
        file.U32(0x40);
        file.Bytes(table.Data().data(), table.Size());
        for (const StoredBlock& block : blocks)
            file.Bytes(block.stored.data(), block.stored.size());
        return file.Data();
    }

    // Wraps a real decompressor and counts whole-buffer decodes and streamed output.
    class CountingDecompressor : public Decompressor
    {
    public:
        CountingDecompressor(int type, std::atomic<int>* memoryCalls, std::atomic<uint64_t>* streamedBytes)
            : m_Inner(CreateDecompressor(type, kMemFile)), m_MemoryCalls(memoryCalls), m_StreamedBytes(streamedBytes) {}
        ~CountingDecompressor() override { ZUVEV_DELETE(m_Inner, kMemFile); }

        CompressionType GetType() const override { return m_Inner->GetType(); }
        bool DecompressMemory(const void* source, size_t& sourceSize, void* destination, size_t& destinationSize) const override
        {
            m_MemoryCalls->fetch_add(1);
            return m_Inner->DecompressMemory(source, sourceSize, destination, destinationSize);
        }
        bool DecompressStreamInit(void*& state) const override { return m_Inner->DecompressStreamInit(state); }
        void DecompressStreamDeinit(void* state) const override { m_Inner->DecompressStreamDeinit(state); }
        bool DecompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                              size_t& destinationSize, bool finish) const override
        {
            const bool ok = m_Inner->DecompressStream(state, source, sourceSize, destination, destinationSize, finish);
            if (ok)
                m_StreamedBytes->fetch_add(destinationSize);
            return ok;
        }

    private:
        Decompressor* m_Inner;
        std::atomic<int>* m_MemoryCalls;
        std::atomic<uint64_t>* m_StreamedBytes;
    };
}
