#pragma once
// The vertex layout of the geometry the engine generates itself (GUI quads,
// trails, sprites, particles, halos, flares, the skybox's cube, the shader
// warm-up): the vertex-format manager's default format of a channel mask, one
// interleaved stream of those channels in their default formats. It is asked
// of the mesh code's vertex-format service once per mask (and again when
// another service is installed); without a service there is no format: no
// channels and no declaration.
//
// Threads: the device's thread.

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"

class DefaultMeshVertexFormat
{
public:
    // The mask's holder, which lives for the process; without a mask 0x9F
    // (position, normal, colour, texture coordinates 0 and 1, tangent).
    static DefaultMeshVertexFormat& GetVertexFormat(unsigned channelMask = 0x9F)
    {
        static DefaultMeshVertexFormat s_Formats[1u << kShaderChannelCount];
        DefaultMeshVertexFormat& format = s_Formats[channelMask & ((1u << kShaderChannelCount) - 1)];
        format.m_ChannelMask = channelMask & ((1u << kShaderChannelCount) - 1);
        return format;
    }

    unsigned GetAvailableChannels()
    {
        MeshVertexFormat* format = Fetch();
        return format != nullptr ? m_Service->GetAvailableChannels(*format) : 0;
    }
    // The declaration of the wanted channels; the service's format decides
    // the device (the one drawn through).
    VertexDeclaration* GetVertexDeclaration(GfxDevice&, unsigned wantedChannels)
    {
        MeshVertexFormat* format = Fetch();
        return format != nullptr ? m_Service->GetVertexDeclaration(*format, wantedChannels) : nullptr;
    }

private:
    MeshVertexFormat* Fetch()
    {
        GfxVertexFormatService* service = GetGfxVertexFormatService();
        if (service != m_Service)
        {
            m_Service = service;
            m_Format = service != nullptr ? service->GetDefaultVertexFormat(m_ChannelMask) : nullptr;
        }
        return m_Format;
    }

    unsigned m_ChannelMask = 0;
    GfxVertexFormatService* m_Service = nullptr;
    MeshVertexFormat* m_Format = nullptr;  // the manager's, alive until shutdown
};
