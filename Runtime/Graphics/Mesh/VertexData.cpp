#include "Runtime/Graphics/Mesh/VertexData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/HalfConversion.h"

const uint8_t kVertexChannelFormatSizes[kVertexChannelMeshFormatCount] = { 4, 2, 1, 1 };

namespace VertexLayouts
{
    const VertexChannelsLayout kVertexChannelsDefault = { {
        { kChannelFormatFloat, 3 }, { kChannelFormatFloat, 3 }, { kChannelFormatColor, 4 }, { kChannelFormatFloat, 2 },
        { kChannelFormatFloat, 2 }, { kChannelFormatFloat, 2 }, { kChannelFormatFloat, 2 }, { kChannelFormatFloat, 4 },
    } };
    const VertexStreamsLayout kVertexStreamsDefault = { { 0xFF, 0, 0, 0 } };
    const VertexStreamsLayout kVertexStreamsSkinnedHotColdSplit = { { 0x83, 0x7C, 0, 0 } };
}

namespace
{
    const size_t kBlockAlignment = 32;
    const size_t kBlockPadding = 16;

    template<size_t Size>
    void CopyStridedFixed(uint8_t* to, size_t toStride, const uint8_t* from, size_t fromStride, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            std::memcpy(to + i * toStride, from + i * fromStride, Size);
    }

    uint32_t RoundUp16(uint32_t value) { return (value + 15u) & ~15u; }

    float ReadComponent(const uint8_t* at, uint8_t format)
    {
        switch (format)
        {
            case kChannelFormatFloat16: { uint16_t h; std::memcpy(&h, at, 2); return HalfToFloat(h); }
            case kChannelFormatColor: return (float)*at / 255.0F;
            case kChannelFormatByte: return (float)(int8_t)*at * (1.0F / 127.0F);
            default: { float f; std::memcpy(&f, at, 4); return f; }
        }
    }

    void WriteComponent(uint8_t* at, uint8_t format, float value)
    {
        switch (format)
        {
            // Written so that NaN (never in range) gives 0.
            case kChannelFormatColor:
                *at = value > 1.0F ? 255 : value > 0.0F ? (uint8_t)(value * 255.0F + 0.5F) : 0;
                return;
            case kChannelFormatByte:
                *at = (uint8_t)(int8_t)(value > 1.0F ? 127 : value < -1.0F ? -127 : value >= -1.0F ? (int)std::floor(value * 127.0F + 0.5F) : 0);
                return;
            default:
                std::memcpy(at, &value, 4);
                return;
        }
    }

    // The filler of components a narrower source does not have: 1 for the
    // fourth of a position, 0 otherwise.
    void WriteFiller(uint8_t* at, uint8_t format, bool one)
    {
        if (!one)
        {
            std::memset(at, 0, GetChannelFormatSize(format));
            return;
        }
        WriteComponent(at, format, 1.0F);
    }

    bool IsSupportedConversion(uint8_t from, uint8_t to)
    {
        if (to == kChannelFormatFloat)
            return from == kChannelFormatFloat16 || from == kChannelFormatColor || from == kChannelFormatByte;
        return from == kChannelFormatFloat && (to == kChannelFormatColor || to == kChannelFormatByte);
    }

    void CopyChannels(uint32_t vertexCount, uint32_t channelMask, const VertexDataInfo& source, VertexDataInfo& destination)
    {
        for (int c = 0; c < kShaderChannelCount && (1u << c) <= channelMask; ++c)
        {
            if ((channelMask & (1u << c)) == 0 || !source.HasChannel(c) || !destination.HasChannel(c))
                continue;
            const ChannelInfo& from = source.GetChannel(c);
            const ChannelInfo& to = destination.GetChannel(c);
            const uint8_t* src = source.GetChannelDataPtr(c);
            uint8_t* dst = destination.GetChannelDataPtr(c);
            const size_t srcStride = source.GetChannelStride(c);
            const size_t dstStride = destination.GetChannelStride(c);
            if (from.format == to.format)
            {
                const size_t srcSize = source.GetChannelSize(c);
                const size_t dstSize = destination.GetChannelSize(c);
                const size_t copied = std::min(srcSize, dstSize);
                CopyStridedElements(dst, dstStride, src, srcStride, copied, vertexCount);
                if (dstSize > copied)
                    for (uint32_t v = 0; v < vertexCount; ++v)
                        std::memset(dst + v * dstStride + copied, 0, dstSize - copied);
                continue;
            }
            if (!IsSupportedConversion(from.format, to.format))
            {
                ErrorString("Unsupported conversion of vertex formats");
                continue;
            }
            const int converted = std::min(from.dimension, to.dimension);
            const int srcComponent = GetChannelFormatSize(from.format);
            const int dstComponent = GetChannelFormatSize(to.format);
            for (uint32_t v = 0; v < vertexCount; ++v, src += srcStride, dst += dstStride)
            {
                int k = 0;
                for (; k < converted; ++k)
                    WriteComponent(dst + k * dstComponent, to.format, ReadComponent(src + k * srcComponent, from.format));
                for (; k < to.dimension; ++k)
                    WriteFiller(dst + k * dstComponent, to.format, k == 3 && c == kShaderChannelVertex);
            }
        }
    }

    template<size_t Size>
    void SwapBytes(uint8_t* at)
    {
        std::reverse(at, at + Size);
    }
}

void CopyStridedElements(uint8_t* to, size_t toStride, const uint8_t* from, size_t fromStride, size_t size, size_t count)
{
    if (toStride == size && fromStride == size)
    {
        std::memcpy(to, from, size * count);
        return;
    }
    switch (size)
    {
        case 4: CopyStridedFixed<4>(to, toStride, from, fromStride, count); return;
        case 8: CopyStridedFixed<8>(to, toStride, from, fromStride, count); return;
        case 12: CopyStridedFixed<12>(to, toStride, from, fromStride, count); return;
        case 16: CopyStridedFixed<16>(to, toStride, from, fromStride, count); return;
        default:
            for (size_t i = 0; i < count; ++i)
                std::memcpy(to + i * toStride, from + i * fromStride, size);
    }
}

// ---------------------------------------------------------------- VertexDataInfo

VertexDataInfo::VertexDataInfo()
    : m_Channels()
    , m_Streams()
    , m_VertexSize(0)
    , m_Data(nullptr)
    , m_CurrentChannels(0)
    , m_VertexCount(0)
    , m_DataSize(0)
{
}

void VertexDataInfo::UpdateStreams(uint32_t vertexCount, uint32_t formatMask, uint32_t removeMask, const VertexStreamsLayout& streams,
                                   const VertexChannelsLayout& channels)
{
    const uint32_t wanted = formatMask | (m_CurrentChannels & ~removeMask);
    m_VertexCount = vertexCount;
    m_CurrentChannels = 0;
    m_VertexSize = 0;
    uint32_t offset = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamInfo& stream = m_Streams[s];
        stream = StreamInfo();
        stream.channelMask = streams.channelMasks[s] & wanted;
        if (stream.channelMask == 0)
            continue;
        m_CurrentChannels |= stream.channelMask;
        uint32_t stride = 0;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if ((stream.channelMask & (1u << c)) == 0)
                continue;
            ChannelInfo& channel = m_Channels[c];
            channel.stream = (uint8_t)s;
            channel.offset = (uint8_t)stride;
            if (formatMask & (1u << c))
            {
                channel.format = channels.channels[c].format;
                channel.dimension = channels.channels[c].dimension;
            }
            stride += GetChannelFormatSize(channel.format) * channel.dimension;
        }
        stream.stride = (uint8_t)stride;
        offset = RoundUp16(offset);
        stream.offset = offset;
        m_VertexSize += stride;
        offset += vertexCount * stride;
    }
    for (int c = 0; c < kShaderChannelCount; ++c)
        if ((m_CurrentChannels & (1u << c)) == 0)
            m_Channels[c] = ChannelInfo();
    m_DataSize = offset;
}

void VertexDataInfo::SetAsSingleChannel(void* data, uint32_t vertexCount, ShaderChannel channel, ChannelFormatDimension formatDimension)
{
    const uint32_t size = (uint32_t)GetChannelFormatSize(formatDimension.format) * formatDimension.dimension;
    m_Data = static_cast<uint8_t*>(data);
    m_VertexCount = vertexCount;
    m_VertexSize = size;
    m_DataSize = vertexCount * size;
    m_CurrentChannels = 1u << channel;
    m_Streams[0].channelMask = 1u << channel;
    m_Streams[0].offset = 0;
    m_Streams[0].stride = (uint8_t)size;
    m_Channels[channel].stream = 0;
    m_Channels[channel].offset = 0;
    m_Channels[channel].format = formatDimension.format;
    m_Channels[channel].dimension = formatDimension.dimension;
}

VertexChannelsLayout VertexDataInfo::GetChannelsLayout() const
{
    VertexChannelsLayout layout;
    for (int c = 0; c < kShaderChannelCount; ++c)
        layout.channels[c] = { m_Channels[c].format, m_Channels[c].dimension };
    return layout;
}

VertexStreamsLayout VertexDataInfo::GetStreamsLayout() const
{
    VertexStreamsLayout layout;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        layout.channelMasks[s] = m_Streams[s].channelMask;
    return layout;
}

// ---------------------------------------------------------------- VertexData

VertexData::VertexData(const VertexData& source, uint32_t channelMask)
{
    UpdateStreams(source.m_VertexCount, channelMask & source.m_CurrentChannels, 0, source.GetStreamsLayout(), source.GetChannelsLayout());
    if (m_DataSize == 0 || source.m_Data == nullptr)
        return;
    AllocateMemory(m_DataSize);
    if (m_Data == nullptr)
        return;
    if (m_DataSize == source.m_DataSize)
        std::memcpy(m_Data, source.m_Data, m_DataSize);
    else
        CopyChannels(m_VertexCount, m_CurrentChannels, source, *this);
}

VertexData::~VertexData()
{
    Deallocate();
}

void VertexData::AllocateMemory(size_t size, bool zeroData)
{
    m_Data = static_cast<uint8_t*>(ZUVEV_MALLOC_ALIGNED(kMemVertexData, size + kBlockPadding, kBlockAlignment));
    if (m_Data != nullptr)
        std::memset(zeroData ? m_Data : m_Data + size, 0, zeroData ? size + kBlockPadding : kBlockPadding);
}

void VertexData::Deallocate()
{
    if (m_Data != nullptr)
        ZUVEV_FREE(kMemVertexData, m_Data);
    m_Data = nullptr;
}

void VertexData::Resize(uint32_t vertexCount, uint32_t formatMask, uint32_t removeMask, const VertexStreamsLayout& streams,
                        const VertexChannelsLayout& channels)
{
    VertexDataInfo old = *this;
    UpdateStreams(vertexCount, formatMask, removeMask, streams, channels);

    if (vertexCount == 0)
    {
        Deallocate();
        return;
    }
    bool sameLayout = old.GetDataPtr() != nullptr;
    for (int c = 0; sameLayout && c < kShaderChannelCount; ++c)
        sameLayout = m_Channels[c] == old.GetChannel(c);
    for (int s = 0; sameLayout && s < kMaxVertexStreams; ++s)
        sameLayout = m_Streams[s] == old.GetStream(s);
    if (sameLayout)
    {
        uint8_t* grown = static_cast<uint8_t*>(ZUVEV_REALLOC_ALIGNED(kMemVertexData, old.GetDataPtr(), (size_t)m_DataSize + kBlockPadding, kBlockAlignment));
        if (grown == nullptr)
        {
            // The old block is still there: keep it with the layout it has.
            static_cast<VertexDataInfo&>(*this) = old;
            return;
        }
        m_Data = grown;
        if (m_DataSize + kBlockPadding > old.GetDataSize())
            std::memset(m_Data + old.GetDataSize(), 0, m_DataSize + kBlockPadding - old.GetDataSize());
        return;
    }
    m_Data = nullptr;
    AllocateMemory(m_DataSize);
    if (old.GetDataPtr() != nullptr)
    {
        if (m_Data != nullptr)
            CopyChannels(std::min(old.GetVertexCount(), vertexCount), old.GetChannelMask() & m_CurrentChannels, old, *this);
        ZUVEV_FREE(kMemVertexData, old.GetDataPtr());
    }
}

void VertexData::Swap(VertexData& other)
{
    VertexDataInfo& mine = *this;
    VertexDataInfo& theirs = other;
    std::swap(mine, theirs);
}

void swap(VertexData& a, VertexData& b)
{
    a.Swap(b);
}

void VertexData::SwapEndianess()
{
    if (m_Data == nullptr)
        return;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& stream = m_Streams[s];
        if (stream.stride == 0)
            continue;
        uint8_t* vertex = m_Data + stream.offset;
        for (uint32_t v = 0; v < m_VertexCount; ++v, vertex += stream.stride)
        {
            uint8_t* at = vertex;
            for (int c = 0; c < kShaderChannelCount; ++c)
            {
                if ((stream.channelMask & (1u << c)) == 0)
                    continue;
                const ChannelInfo& channel = m_Channels[c];
                for (int k = 0; k < channel.dimension; ++k)
                {
                    if (channel.format == kChannelFormatFloat)
                        SwapBytes<4>(at + 4 * k);
                    else if (channel.format == kChannelFormatFloat16)
                        SwapBytes<2>(at + 2 * k);
                }
                at += GetChannelSize(c);
            }
        }
    }
}

namespace
{
    // Whether every component of every vertex lies on a multiple of its own
    // size, as the device's vertex fetch and the typed channel reads of the
    // engine need: streams start 16-byte aligned, so each channel's offset
    // must be a multiple of its component size and each stream's stride a
    // multiple of the largest component size in it.
    bool ComponentsAligned(const ChannelInfo (&channels)[kShaderChannelCount], const StreamInfo (&streams)[kMaxVertexStreams])
    {
        for (const StreamInfo& stream : streams)
        {
            if (stream.channelMask == 0)
                continue;
            int largest = 1;
            for (int c = 0; c < kShaderChannelCount; ++c)
            {
                if ((stream.channelMask & (1u << c)) == 0)
                    continue;
                const int component = GetChannelFormatSize(channels[c].format);
                if (channels[c].offset % component != 0)
                    return false;
                largest = std::max(largest, component);
            }
            if (stream.stride % largest != 0)
                return false;
        }
        return true;
    }
}

bool VertexData::ReadStoredData(uint32_t currentChannels, uint32_t vertexCount, const ChannelInfo* channels, size_t channelCount,
                                const uint8_t* bytes, size_t byteCount)
{
    uint8_t* block = nullptr;
    if (!PrepareStoredData(currentChannels, vertexCount, channels, channelCount, byteCount, block))
        return false;
    if (block != nullptr)
        std::memcpy(block, bytes, m_DataSize);
    return true;
}

bool VertexData::PrepareStoredData(uint32_t currentChannels, uint32_t vertexCount, const ChannelInfo* channels, size_t channelCount,
                                   size_t byteCount, uint8_t*& block)
{
    block = nullptr;
    ChannelInfo read[kShaderChannelCount] = {};
    uint32_t mask = currentChannels;
    if (channelCount == kShaderChannelCount)
    {
        std::copy(channels, channels + kShaderChannelCount, read);
    }
    else if (channelCount == 6)
    {
        // position, normal, colour, uv0, uv1, tangent
        std::copy(channels, channels + 5, read);
        read[kShaderChannelTangent] = channels[5];
        if (read[kShaderChannelColor].format == kChannelFormatColor)
            read[kShaderChannelColor].dimension = 4;
    }
    else if (channelCount == 0)
    {
        mask = (mask & 0x1Fu) | ((mask & 0x20u) << 2);
    }
    else
    {
        ErrorString("Unknown shader channel count");
        mask = 0;
    }

    VertexStreamsLayout streams = {};
    VertexChannelsLayout formats = {};
    uint32_t declared = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (read[c].dimension == 0)
            continue;
        if (read[c].format >= kVertexChannelMeshFormatCount || read[c].dimension > 4 || read[c].stream >= kMaxVertexStreams)
        {
            ErrorString("Corrupt vertex data");
            VertexData empty;
            Swap(empty);
            return false;
        }
        declared |= 1u << c;
        streams.channelMasks[read[c].stream] |= 1u << c;
        formats.channels[c] = { read[c].format, read[c].dimension };
    }

    Deallocate();
    *static_cast<VertexDataInfo*>(this) = VertexDataInfo();
    if (declared != 0)
        UpdateStreams(vertexCount, declared, ~declared, streams, formats);
    else
        UpdateStreams(vertexCount, mask, ~mask, VertexLayouts::kVertexStreamsDefault, VertexLayouts::kVertexChannelsDefault);

    // The layout's size without 32-bit wrap-around: a vertex count from a
    // corrupt file must not make a small block look large enough.
    uint64_t needed = 0;
    for (const StreamInfo& stream : m_Streams)
        if (stream.channelMask != 0)
            needed = ((needed + 15u) & ~uint64_t(15)) + (uint64_t)vertexCount * stream.stride;
    if (needed > UINT32_MAX || byteCount < needed || !ComponentsAligned(m_Channels, m_Streams))
    {
        ErrorString("Corrupt vertex data");
        *static_cast<VertexDataInfo*>(this) = VertexDataInfo();
        return false;
    }
    if (m_DataSize == 0)
        return true;
    AllocateMemory(m_DataSize, false);
    block = m_Data;
    return true;
}

// ---------------------------------------------------------------- free functions

void CopyVertexDataChannels(uint32_t vertexCount, uint32_t channelMask, const VertexDataInfo& source, VertexDataInfo& destination)
{
    if (source.GetDataPtr() == nullptr || destination.GetDataPtr() == nullptr)
        return;
    CopyChannels(vertexCount, channelMask, source, destination);
}

void ClearVertexDataChannels(uint32_t firstVertex, uint32_t vertexCount, uint32_t channelMask, VertexDataInfo& info)
{
    if (info.GetDataPtr() == nullptr)
        return;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((channelMask & (1u << c)) == 0 || !info.HasChannel(c))
            continue;
        const int fill = c == kShaderChannelColor ? 0xFF : 0;
        const size_t size = info.GetChannelSize(c);
        const size_t stride = info.GetChannelStride(c);
        uint8_t* at = info.GetChannelDataPtr(c) + (size_t)firstVertex * stride;
        for (uint32_t v = 0; v < vertexCount; ++v, at += stride)
            std::memset(at, fill, size);
    }
}

size_t CalculateVertexSize(uint32_t channelMask, const VertexChannelsLayout& channels, uint32_t* offsets)
{
    size_t size = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((channelMask & (1u << c)) == 0)
            continue;
        if (offsets != nullptr)
            offsets[c] = (uint32_t)size;
        size += (size_t)GetChannelFormatSize(channels.channels[c].format) * channels.channels[c].dimension;
    }
    return size;
}

uint32_t BuildSingleStreamChannelInfo(uint32_t mask1, const VertexChannelsLayout& channels1, uint32_t mask2,
                                      const VertexChannelsLayout& channels2, ChannelInfo (&out)[kShaderChannelCount])
{
    uint32_t stride = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const uint32_t bit = 1u << c;
        if (((mask1 | mask2) & bit) == 0)
            continue;
        const ChannelFormatDimension& fd = (mask1 & bit) ? channels1.channels[c] : channels2.channels[c];
        out[c].stream = 0;
        out[c].offset = (uint8_t)stride;
        out[c].format = fd.format;
        out[c].dimension = fd.dimension;
        stride += GetChannelFormatSize(fd.format) * fd.dimension;
    }
    return stride;
}

uint32_t BuildSingleStreamChannelInfo(uint32_t channelMask, const VertexChannelsLayout& channels, ChannelInfo (&out)[kShaderChannelCount])
{
    return BuildSingleStreamChannelInfo(channelMask, channels, 0, channels, out);
}
