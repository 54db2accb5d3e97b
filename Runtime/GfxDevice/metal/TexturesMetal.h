#pragma once
// The Metal device's textures: the registry from engine texture IDs to Metal
// textures (through TextureIdMap, whose value for an ID is the address of
// its record) with the sampler settings the engine last chose, and the
// translation of render-texture and depth formats to Metal pixel formats.
//
// Threads: the device's thread.

#include <cstdint>
#include <map>

#include "Platform/Metal/Metal.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureFormat.h"

class TexturesMetal
{
public:
    // Compared bytewise as a whole (zero it before setting fields).
    struct MetalSampler
    {
        uint8_t filter;      // TextureFilterMode
        uint8_t wrap;        // TextureWrapMode
        uint8_t anisotropy;
        uint8_t flags;       // bit 0: the texture has mip maps; 2: registered with the flag
    };
    struct Record
    {
        mtl::Texture* texture;  // retained
        MetalSampler sampler;
    };

    // The registered texture, or null.
    static mtl::Texture* GetNativeTexture(TextureID id);
    static Record* GetRecord(TextureID id);
    // Replaces the texture of the ID's record (retaining the new one), or
    // makes a record with a zero sampler (flags 2 when `flag`).
    static void AddCreatedTexture(TextureID id, mtl::Texture* texture, bool flag);
    // Releases the texture, frees the record and forgets the ID.
    static void RemoveCreatedTexture(TextureID id);

    // Releases every cached sampler state.
    void ClearTextureResources();
    ~TexturesMetal() { ClearTextureResources(); }

private:
    struct SamplerLess
    {
        bool operator()(const MetalSampler& a, const MetalSampler& b) const;
    };
    std::map<MetalSampler, mtl::SamplerState*, SamplerLess> m_Samplers;
};

namespace metal
{
    // By RenderTextureFormat (0 for a format Metal cannot render to).
    mtl::PixelFormat PixelFormat(RenderTextureFormat format, bool sRGB);
    // 0 for no depth, else 32-bit float depth.
    mtl::PixelFormat DepthPixelFormat(DepthBufferFormat format);
    // 8-bit stencil for the depth format with stencil (24), else 0.
    mtl::PixelFormat StencilPixelFormat(DepthBufferFormat format);
}
