#include "Platform/Razeradov/GeoStream.h"

#include "Platform/Razeradov/RazeradovReadPrivate.h"

#include <cstring>

namespace Geo
{
MemoryStream::MemoryStream(const void* data, size_t size)
    : m_Bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size)
{
}

size_t MemoryStream::Write(const void* data, size_t elementSize, size_t count)
{
    const size_t bytes = elementSize * count;
    if (m_Position + bytes > m_Bytes.size())
        m_Bytes.resize(m_Position + bytes);
    if (bytes != 0)
        memcpy(m_Bytes.data() + m_Position, data, bytes);
    m_Position += bytes;
    return count;
}

size_t MemoryStream::Read(void* data, size_t elementSize, size_t count)
{
    if (elementSize == 0)
        return 0;
    const uint64_t left = m_Bytes.size() - m_Position;
    size_t whole = static_cast<size_t>(left / elementSize);
    if (whole > count)
        whole = count;
    if (whole != 0)
        memcpy(data, m_Bytes.data() + m_Position, whole * elementSize);
    m_Position += whole * elementSize;
    if (whole != count)
        m_Ok = false;
    return whole;
}

bool MemoryStream::SetPosition(uint64_t position)
{
    if (position > m_Bytes.size())
        return false;
    m_Position = position;
    return true;
}

GeoRGBXTexture* GeoRGBXTexture::Create()
{
    return GeoNew<GeoRGBXTexture>();
}

void GeoRGBXTexture::Release()
{
    GeoDelete(this);
}

bool GeoRGBXTexture::Resize(int32_t width, int32_t height)
{
    if (width < 0 || height < 0 || width > 16384 || height > 16384 || (width == 0) != (height == 0))
        return false;
    m_Width = width;
    m_Height = height;
    m_Texels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    return true;
}

bool GeoRGBXTexture::Load(IGeoStream& stream, int)
{
    int32_t size[2];
    Array<uint8_t> texels;
    const bool ok = stream.Read(size, 4, 2) == 2 && Resize(size[0], size[1])
        && Razeradov::ReadBytesChecked(stream, static_cast<uint64_t>(m_Width) * m_Height * 4, texels);
    if (!ok)
    {
        Resize(0, 0);
        return false;
    }
    m_Texels.swap(texels);
    return true;
}

bool GeoRGBXTexture::Save(IGeoStream& stream) const
{
    const int32_t size[2] = {m_Width, m_Height};
    return stream.Write(size, 4, 2) == 2 && stream.Write(m_Texels.data(), 1, m_Texels.size()) == m_Texels.size();
}
} // namespace Geo
