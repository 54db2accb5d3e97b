#pragma once
// Stand-ins for the mesh code's vertex-format service until it exists: a
// vertex layout that answers the device's vertex declaration for a channel
// mask (made on first use), and the default streams a draw gets for channels
// a shader needs and the data lacks.
//
// Threads: the device's thread.

#include <map>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"

class GfxDevice;

class MeshVertexFormat
{
public:
    explicit MeshVertexFormat(const VertexChannelsInfo& channels);

    unsigned GetAvailableChannels() const { return m_AvailableChannels; }
    const VertexChannelsInfo& GetChannels() const { return m_Channels; }
    // The device's declaration for the layout reduced to the channels of the mask.
    VertexDeclaration* GetVertexDeclaration(GfxDevice& device, unsigned channelMask, unsigned extra = 0);

private:
    VertexChannelsInfo m_Channels;
    unsigned m_AvailableChannels;
    std::map<unsigned, VertexDeclaration*> m_Declarations;
};

// For every channel the device supports that the shader needs and the data
// lacks, one stream of the device's default vertex buffer (type 1 for normals
// and tangents, type 0 otherwise) sized for the range's vertices; each type once.
void AddDefaultStreamsToMeshBuffers(GfxDevice& device, MeshBuffers& buffers, const DrawBuffersRange& range, unsigned neededChannels,
                                    unsigned availableChannels);
