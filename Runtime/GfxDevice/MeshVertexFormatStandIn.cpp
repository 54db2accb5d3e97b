#include "Runtime/GfxDevice/MeshVertexFormatStandIn.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/GraphicsCaps.h"

MeshVertexFormat::MeshVertexFormat(const VertexChannelsInfo& channels)
    : m_Channels(channels)
    , m_AvailableChannels(channels.GetChannelMask())
{
}

VertexDeclaration* MeshVertexFormat::GetVertexDeclaration(GfxDevice& device, unsigned channelMask, unsigned extra)
{
    const unsigned mask = channelMask & m_AvailableChannels;
    auto found = m_Declarations.find(mask);
    if (found != m_Declarations.end())
        return found->second;
    VertexChannelsInfo reduced = m_Channels;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if ((mask & (1u << c)) == 0)
            reduced.channels[c] = ChannelInfo();
    VertexDeclaration* declaration = device.GetVertexDeclaration(reduced);
    m_Declarations.emplace(mask, declaration);
    return declaration;
}

void AddDefaultStreamsToMeshBuffers(GfxDevice& device, MeshBuffers& buffers, const DrawBuffersRange& range, unsigned neededChannels,
                                    unsigned availableChannels)
{
    if ((neededChannels & ~availableChannels) == 0)
        return;
    const unsigned missing = neededChannels & ~availableChannels & GetGraphicsCaps().defaultStreamChannelMask;
    if (missing == 0)
        return;
    const unsigned normalTangent = (1u << kShaderChannelNormal) | (1u << kShaderChannelTangent);
    const size_t vertices = (size_t)range.baseVertex + range.firstVertex + range.vertexCount;
    const bool wants[kDefaultVertexBufferTypeCount] = { (missing & ~normalTangent) != 0, (missing & normalTangent) != 0 };
    for (int type = 0; type < kDefaultVertexBufferTypeCount; ++type)
    {
        if (!wants[type] || buffers.vertexStreamCount >= kMaxVertexStreams)
            continue;
        buffers.vertexStreams[buffers.vertexStreamCount++] = device.GetDefaultVertexBuffer((GfxDefaultVertexBufferType)type, vertices);
    }
}
