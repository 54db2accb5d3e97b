#pragma once
// Vertex formats: one shared MeshVertexFormat per distinct vertex layout, with
// the device declarations made from it cached per wanted channel mask and
// second format (the layout of an additional vertex-streams mesh). A wanted
// texture-coordinate set the layout lacks reads the highest lower set it has;
// another wanted channel it lacks reads the device's default stream when the
// device supplies that channel. AddDefaultStreamsToMeshBuffers appends those
// streams in the order the declaration numbers them.
//
// Threads: no locking; the manager and each format change on first use of a
// layout or mask, so their users serialise (the main thread and the device's).

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"

class GfxDevice;

class MeshVertexFormat
{
public:
    // useRealDevice: declarations come from the device the render thread owns
    // rather than the one the calling thread draws through.
    MeshVertexFormat(uint32_t id, const VertexChannelsInfo& channels, bool useRealDevice = false);

    uint32_t GetID() const { return m_ID; }
    unsigned GetAvailableChannels() const { return m_AvailableChannels; }
    const VertexChannelsInfo& GetChannels() const { return m_Channels; }
    // 1 + the highest stream of a present channel (1 with none present).
    int GetUsedStreamCount() const;
    // The declaration for this format's streams followed by the second's (left
    // out when they would not fit, FitAdditionalVertexFormat). The cache holds
    // one device's declarations: asked through another device, it starts over
    // (the declarations belong to the device that made them).
    VertexDeclaration* GetVertexDeclaration(unsigned wantedChannels, const MeshVertexFormat* second = nullptr);
    size_t GetCachedDeclarationCount() const { return m_Declarations.size(); }

private:
    VertexDeclaration* CreateDeclaration(GfxDevice& device, unsigned wantedChannels, const MeshVertexFormat* second) const;

    uint32_t m_ID;
    unsigned m_AvailableChannels;
    VertexChannelsInfo m_Channels;
    std::vector<std::pair<uint64_t, VertexDeclaration*>> m_Declarations;  // sorted by key
    uint64_t m_DeclarationsDevice = 0;  // the serial of the device that made them
    bool m_UseRealDevice;
};

class MeshVertexFormatManager
{
public:
    // The format of exactly that layout; ids start at 1. The pointer stays
    // valid until shutdown.
    MeshVertexFormat* GetMeshVertexFormat(const VertexChannelsInfo& channels);
    // One interleaved stream of the channels of the mask in the default formats.
    MeshVertexFormat* GetDefault(unsigned channelMask);
    size_t GetFormatCount() const { return m_Formats.size(); }

private:
    std::map<VertexChannelsInfo, MeshVertexFormat> m_Formats;
    uint32_t m_Count = 0;
};

MeshVertexFormatManager& GetMeshVertexFormatManager();

// The additional vertex-streams format a draw of format can take: additional
// itself, or null (logging once) when its streams would not fit after
// format's in the four stream records; the draw then goes without them.
const MeshVertexFormat* FitAdditionalVertexFormat(const MeshVertexFormat& format, const MeshVertexFormat* additional);

// Installs the vertex-format service of the device code (done at start-up by
// the mesh code itself).
void InstallMeshVertexFormatService();

// Appends, after the streams already in buffers, one default stream (8 bytes a
// vertex) per kind that the wanted channels missing from the present ones
// need and the device supplies: kind 1 for normal and tangent, kind 0 for the
// others. Never more than the four stream records.
void AddDefaultStreamsToMeshBuffers(GfxDevice& device, MeshBuffers& buffers, size_t vertexCount, unsigned wantedChannels,
                                    unsigned presentChannels);
// The vertex count is the range's base + first vertex + vertex count.
void AddDefaultStreamsToMeshBuffers(GfxDevice& device, MeshBuffers& buffers, const DrawBuffersRange& range, unsigned wantedChannels,
                                    unsigned presentChannels);
