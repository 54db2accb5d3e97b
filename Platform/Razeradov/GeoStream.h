#pragma once
// The byte streams the GI layer reads its data from and writes it to, and the
// RGBX texture (the directionality texels a system ships with).

#include "Platform/Razeradov/GeoMemory.h"

namespace Geo
{
// A stream of the host's (a file, memory). Read and Write move whole elements
// and answer how many moved; a short count means the stream ran out or failed.
class IGeoStream
{
public:
    virtual ~IGeoStream() = default;
    virtual size_t Write(const void* data, size_t elementSize, size_t count) = 0;
    virtual size_t Read(void* data, size_t elementSize, size_t count) = 0;
    virtual uint64_t GetPosition() const = 0;
    virtual bool SetPosition(uint64_t position) = 0;
    virtual bool IsEof() const = 0;
    virtual bool IsOk() const = 0;
};

// A stream over a growable buffer of the layer's allocator: what the data
// writer fills and the tests read back.
class MemoryStream : public IGeoStream
{
public:
    MemoryStream() = default;
    MemoryStream(const void* data, size_t size);

    size_t Write(const void* data, size_t elementSize, size_t count) override;
    size_t Read(void* data, size_t elementSize, size_t count) override;
    uint64_t GetPosition() const override { return m_Position; }
    bool SetPosition(uint64_t position) override;
    bool IsEof() const override { return m_Position >= m_Bytes.size(); }
    bool IsOk() const override { return m_Ok; }

    const Array<uint8_t>& GetBytes() const { return m_Bytes; }

private:
    Array<uint8_t> m_Bytes;
    uint64_t m_Position = 0;
    bool m_Ok = true;
};

// Four bytes a texel (red, green, blue, unused), rows bottom to top.
// Stored as u32 width, u32 height (each 1-16384, or both 0), then the texels.
class GeoRGBXTexture
{
public:
    static GeoRGBXTexture* Create();
    // Null is ignored.
    void Release();

    // Replaces the texels with the stream's; false (the texture emptied) on a
    // short, oversized or malformed record. The argument is the mip to read,
    // -1 for all: there is one.
    bool Load(IGeoStream& stream, int mip);
    bool Save(IGeoStream& stream) const;

    bool Resize(int32_t width, int32_t height);
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    uint8_t* GetTexels() { return m_Texels.data(); }
    const uint8_t* GetTexels() const { return m_Texels.data(); }

private:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    Array<uint8_t> m_Texels;
};
} // namespace Geo
