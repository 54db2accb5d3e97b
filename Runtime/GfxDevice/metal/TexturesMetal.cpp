#include "Runtime/GfxDevice/metal/TexturesMetal.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
    const uint32_t kMetalRTFormats[] = { 80, 0, 115, 0, 40, 42, 41, 70, 90, 92, 0, 125, 105, 65, 55, 25, 10, 123, 103, 53, 80, 0 };
    const uint32_t kMetalRTFormatsSRGB[] = { 81, 0, 115, 0, 40, 42, 41, 71, 90, 92, 0, 125, 105, 65, 55, 25, 11, 123, 103, 53, 81, 0 };
    enum { kRTFormatCount = sizeof(kMetalRTFormats) / sizeof(kMetalRTFormats[0]) };
}

bool TexturesMetal::SamplerLess::operator()(const MetalSampler& a, const MetalSampler& b) const
{
    return std::memcmp(&a, &b, sizeof(MetalSampler)) < 0;
}

TexturesMetal::Record* TexturesMetal::GetRecord(TextureID id)
{
    if (TextureIdMap::s_Textures == nullptr)
        return nullptr;
    return reinterpret_cast<Record*>(TextureIdMap::QueryNativeTexture(id));
}

mtl::Texture* TexturesMetal::GetNativeTexture(TextureID id)
{
    Record* record = GetRecord(id);
    return record != nullptr ? record->texture : nullptr;
}

void TexturesMetal::AddCreatedTexture(TextureID id, mtl::Texture* texture, bool flag)
{
    if (texture != nullptr)
        texture->retain();
    if (Record* record = GetRecord(id))
    {
        if (record->texture != nullptr)
            record->texture->release();
        record->texture = texture;
        return;
    }
    Record* record = ZUVEV_NEW(Record, kMemGfxDevice);
    record->texture = texture;
    std::memset(&record->sampler, 0, sizeof(record->sampler));
    record->sampler.flags = flag ? 2 : 0;
    TextureIdMap::UpdateTexture(id, reinterpret_cast<intptr_t>(record));
}

void TexturesMetal::RemoveCreatedTexture(TextureID id)
{
    if (Record* record = GetRecord(id))
    {
        if (record->texture != nullptr)
            record->texture->release();
        ZUVEV_DELETE(record, kMemGfxDevice);
    }
    if (TextureIdMap::s_Textures != nullptr)
        TextureIdMap::RemoveTexture(id);
}

void TexturesMetal::ClearTextureResources()
{
    for (auto& entry : m_Samplers)
        if (entry.second != nullptr)
            entry.second->release();
    m_Samplers.clear();
}

namespace metal
{
    mtl::PixelFormat PixelFormat(RenderTextureFormat format, bool sRGB)
    {
        if ((int)format < 0 || (int)format >= kRTFormatCount)
            return mtl::PixelFormatInvalid;
        return (mtl::PixelFormat)(sRGB ? kMetalRTFormatsSRGB[format] : kMetalRTFormats[format]);
    }

    mtl::PixelFormat DepthPixelFormat(DepthBufferFormat format)
    {
        return format == kDepthFormatNone ? mtl::PixelFormatInvalid : mtl::PixelFormatDepth32Float;
    }

    mtl::PixelFormat StencilPixelFormat(DepthBufferFormat format)
    {
        return format == kDepthFormat24 ? mtl::PixelFormatStencil8 : mtl::PixelFormatInvalid;
    }
}
