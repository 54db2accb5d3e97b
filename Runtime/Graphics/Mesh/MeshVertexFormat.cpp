#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/LogRepeatingMessages.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
    const unsigned kTexCoordChannels = 0x78;
    const unsigned kNormalTangentChannels = (1u << kShaderChannelNormal) | (1u << kShaderChannelTangent);

    int DefaultStreamKind(int channel) { return (kNormalTangentChannels & (1u << channel)) != 0 ? 1 : 0; }

    int UsedStreamCount(const VertexChannelsInfo& channels)
    {
        int highest = 0;
        for (const ChannelInfo& c : channels.channels)
            if (c.IsValid())
                highest = std::max(highest, (int)c.stream);
        return highest + 1;
    }

    RuntimeStatic<MeshVertexFormatManager> s_Manager(kMemDefault, 16, kRuntimeStaticInitializeWithRegistry, "Managers",
                                                     "MeshVertexFormatManager");

    class MeshVertexFormatService : public GfxVertexFormatService
    {
    public:
        MeshVertexFormat* CreateVertexFormat(const VertexChannelsInfo& channels, bool useRealDevice) override
        {
            return ZUVEV_NEW(MeshVertexFormat, kMemGfxDevice)(0, channels, useRealDevice);
        }
        void DestroyVertexFormat(MeshVertexFormat* format) override { ZUVEV_DELETE(format, kMemGfxDevice); }
        MeshVertexFormat* GetMeshVertexFormat(const VertexChannelsInfo& channels) override
        {
            return GetMeshVertexFormatManager().GetMeshVertexFormat(channels);
        }
        MeshVertexFormat* GetDefaultVertexFormat(unsigned channelMask) override { return GetMeshVertexFormatManager().GetDefault(channelMask); }
        unsigned GetAvailableChannels(const MeshVertexFormat& format) override { return format.GetAvailableChannels(); }
        VertexDeclaration* GetVertexDeclaration(MeshVertexFormat& format, unsigned wantedChannels) override
        {
            return format.GetVertexDeclaration(wantedChannels);
        }
        void AddDefaultStreamsToMeshBuffers(GfxDevice& device, MeshBuffers& buffers, size_t vertexCount, unsigned wantedChannels,
                                            unsigned presentChannels) override
        {
            ::AddDefaultStreamsToMeshBuffers(device, buffers, vertexCount, wantedChannels, presentChannels);
        }
    };
}

void InstallMeshVertexFormatService()
{
    static MeshVertexFormatService s_Service;
    SetGfxVertexFormatService(&s_Service);
}

MeshVertexFormat::MeshVertexFormat(uint32_t id, const VertexChannelsInfo& channels, bool useRealDevice)
    : m_ID(id)
    , m_AvailableChannels(channels.GetChannelMask())
    , m_Channels(channels)
    , m_UseRealDevice(useRealDevice)
{
}

int MeshVertexFormat::GetUsedStreamCount() const { return UsedStreamCount(m_Channels); }

VertexDeclaration* MeshVertexFormat::GetVertexDeclaration(unsigned wantedChannels, const MeshVertexFormat* second)
{
    second = FitAdditionalVertexFormat(*this, second);
    // The texture-coordinate sets always stay: a missing one may read a lower
    // set. The second format's channels are read from its streams.
    const unsigned available = m_AvailableChannels | (second != nullptr ? second->m_AvailableChannels : 0);
    const unsigned wanted = wantedChannels & (available | GetGraphicsCaps().defaultStreamChannelMask | kTexCoordChannels);
    const uint64_t key = (uint64_t)wanted | ((uint64_t)(second != nullptr ? second->m_ID : 0) << 32);
    GfxDevice& device = m_UseRealDevice ? GetRealGfxDevice() : GetGfxDevice();
    if (device.GetDeviceSerial() != m_DeclarationsDevice)
    {
        m_Declarations.clear();
        m_DeclarationsDevice = device.GetDeviceSerial();
    }
    auto it = std::lower_bound(m_Declarations.begin(), m_Declarations.end(), key,
                               [](const std::pair<uint64_t, VertexDeclaration*>& e, uint64_t k) { return e.first < k; });
    if (it != m_Declarations.end() && it->first == key)
        return it->second;
    VertexDeclaration* declaration = CreateDeclaration(device, wanted, second);
    m_Declarations.insert(it, { key, declaration });
    return declaration;
}

VertexDeclaration* MeshVertexFormat::CreateDeclaration(GfxDevice& device, unsigned wanted, const MeshVertexFormat* second) const
{
    int streams = GetUsedStreamCount();
    VertexChannelsInfo shifted;
    if (second != nullptr)
    {
        shifted = second->m_Channels;
        for (ChannelInfo& c : shifted.channels)
            if (c.IsValid())
                c.stream = (uint8_t)(c.stream + streams);
        streams += second->GetUsedStreamCount();
    }
    const unsigned defaults = GetGraphicsCaps().defaultStreamChannelMask;
    VertexChannelsInfo out;
    int defaultStream[2] = { -1, -1 };
    ChannelInfo lastTexCoord;
    bool haveTexCoord = false;
    for (int c = 0; c < kShaderChannelCount && (1u << c) <= wanted; ++c)
    {
        const unsigned bit = 1u << c;
        ChannelInfo record = m_Channels.channels[c];
        if (second != nullptr && shifted.channels[c].IsValid())
            record = shifted.channels[c];
        if ((bit & kTexCoordChannels) != 0 && record.IsValid())
        {
            lastTexCoord = record;
            haveTexCoord = true;
        }
        if ((wanted & bit) == 0)
            continue;
        if (record.IsValid())
            out.channels[c] = record;
        else if ((bit & kTexCoordChannels) != 0 && haveTexCoord)
            out.channels[c] = lastTexCoord;
        else if ((defaults & bit) != 0)
        {
            const int kind = DefaultStreamKind(c);
            if (defaultStream[kind] < 0)
                defaultStream[kind] = streams++;
            // A stream past the four records can never be bound: the channel reads nothing.
            if (defaultStream[kind] >= kMaxVertexStreams)
                continue;
            ChannelInfo& r = out.channels[c];
            r.stream = (uint8_t)defaultStream[kind];
            r.format = kChannelFormatColor;
            r.dimension = 4;
            r.offset = (c == kShaderChannelNormal || c == kShaderChannelColor) ? 0 : 4;
        }
    }
    return device.GetVertexDeclaration(out);
}

MeshVertexFormat* MeshVertexFormatManager::GetMeshVertexFormat(const VertexChannelsInfo& channels)
{
    auto it = m_Formats.find(channels);
    if (it == m_Formats.end())
    {
        ++m_Count;
        it = m_Formats.emplace(channels, MeshVertexFormat(m_Count, channels)).first;
    }
    return &it->second;
}

MeshVertexFormat* MeshVertexFormatManager::GetDefault(unsigned channelMask)
{
    VertexChannelsInfo channels;
    BuildSingleStreamChannelInfo(channelMask, VertexLayouts::kVertexChannelsDefault, channels.channels);
    return GetMeshVertexFormat(channels);
}

MeshVertexFormatManager& GetMeshVertexFormatManager() { return *s_Manager; }

const MeshVertexFormat* FitAdditionalVertexFormat(const MeshVertexFormat& format, const MeshVertexFormat* additional)
{
    if (additional == nullptr || format.GetUsedStreamCount() + additional->GetUsedStreamCount() <= kMaxVertexStreams)
        return additional;
    LogRepeatingStringWithFlags("The additional vertex streams do not fit after the mesh's own (at most 4 streams): drawing without them",
                                kScriptingWarning);
    return nullptr;
}

void AddDefaultStreamsToMeshBuffers(GfxDevice& device, MeshBuffers& buffers, size_t vertexCount, unsigned wantedChannels,
                                    unsigned presentChannels)
{
    const unsigned missing = wantedChannels & ~presentChannels & GetGraphicsCaps().defaultStreamChannelMask;
    bool added[kDefaultVertexBufferTypeCount] = {};
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((missing & (1u << c)) == 0)
            continue;
        const int kind = DefaultStreamKind(c);
        if (added[kind])
            continue;
        added[kind] = true;
        // The declaration leaves a channel whose stream would be past the last record unread.
        if (buffers.vertexStreamCount >= kMaxVertexStreams)
            continue;
        buffers.vertexStreams[buffers.vertexStreamCount++] = device.GetDefaultVertexBuffer((GfxDefaultVertexBufferType)kind, vertexCount);
    }
}

void AddDefaultStreamsToMeshBuffers(GfxDevice& device, MeshBuffers& buffers, const DrawBuffersRange& range, unsigned wantedChannels,
                                    unsigned presentChannels)
{
    AddDefaultStreamsToMeshBuffers(device, buffers, (size_t)range.baseVertex + range.firstVertex + range.vertexCount, wantedChannels,
                                   presentChannels);
}
