#pragma once
// The device code's side of the vertex-format service: a vertex layout of the
// device code's own (immediate mode, the shader warm-up) and the default
// streams of a draw, through the mesh code's service when it is installed.
// Without it a layout is declared as it stands, reduced to the wanted
// channels, and a draw gets no default streams.
//
// Threads: the device's thread.

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"

class LayoutVertexFormat
{
public:
    LayoutVertexFormat(const VertexChannelsInfo& layout, bool useRealDevice)
        : m_Layout(layout)
        , m_UseRealDevice(useRealDevice)
    {
    }
    ~LayoutVertexFormat() { Release(); }
    LayoutVertexFormat(const LayoutVertexFormat&) = delete;
    LayoutVertexFormat& operator=(const LayoutVertexFormat&) = delete;

    unsigned GetAvailableChannels() const { return m_Layout.GetChannelMask(); }
    const VertexChannelsInfo& GetChannels() const { return m_Layout; }

    // The declaration for drawing the wanted channels of the layout; device
    // is the one drawn through when no service is installed.
    VertexDeclaration* GetVertexDeclaration(GfxDevice& device, unsigned wantedChannels)
    {
        GfxVertexFormatService* service = GetGfxVertexFormatService();
        if (service == nullptr)
        {
            VertexChannelsInfo reduced = m_Layout;
            for (int c = 0; c < kShaderChannelCount; ++c)
                if ((wantedChannels & (1u << c)) == 0)
                    reduced.channels[c] = ChannelInfo();
            return device.GetVertexDeclaration(reduced);
        }
        if (m_Format == nullptr || m_Service != service)
        {
            Release();
            m_Service = service;
            // A real-device format is this holder's own; any other is the shared one of the layout.
            m_Format = m_UseRealDevice ? service->CreateVertexFormat(m_Layout, true) : service->GetMeshVertexFormat(m_Layout);
        }
        return service->GetVertexDeclaration(*m_Format, wantedChannels);
    }

private:
    void Release()
    {
        if (m_Format != nullptr && m_UseRealDevice)
            m_Service->DestroyVertexFormat(m_Format);
        m_Format = nullptr;
    }

    VertexChannelsInfo m_Layout;
    bool m_UseRealDevice;
    GfxVertexFormatService* m_Service = nullptr;
    MeshVertexFormat* m_Format = nullptr;
};

// The default streams for the range's vertices (base + first + count).
inline void AddDefaultVertexStreams(GfxDevice& device, MeshBuffers& buffers, const DrawBuffersRange& range, unsigned wantedChannels,
                                    unsigned presentChannels)
{
    if (GfxVertexFormatService* service = GetGfxVertexFormatService())
        service->AddDefaultStreamsToMeshBuffers(device, buffers, (size_t)range.baseVertex + range.firstVertex + range.vertexCount,
                                                wantedChannels, presentChannels);
}
