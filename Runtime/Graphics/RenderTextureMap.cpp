#include "Runtime/Graphics/RenderTextureMap.h"

#include "Runtime/Allocator/MemoryMacros.h"

RenderTextureMap::Map* RenderTextureMap::s_Map = nullptr;

namespace
{
    const RenderSurfaceBase* const kEmptyKey = reinterpret_cast<const RenderSurfaceBase*>(~(uintptr_t)0);
    const RenderSurfaceBase* const kDeletedKey = reinterpret_cast<const RenderSurfaceBase*>(~(uintptr_t)1);

    // The keys the table reserves are no surface.
    bool IsSurfaceKey(const RenderSurfaceBase* surface) { return surface != nullptr && surface != kEmptyKey && surface != kDeletedKey; }
}

void RenderTextureMap::Initialize()
{
    if (s_Map != nullptr)
        return;
    s_Map = ZUVEV_NEW(Map, kMemRenderer)();  // 32 buckets
    s_Map->set_empty_key(kEmptyKey);
    s_Map->set_deleted_key(kDeletedKey);
}

void RenderTextureMap::Cleanup()
{
    ZUVEV_DELETE(s_Map, kMemRenderer);
    s_Map = nullptr;
}

void RenderTextureMap::Update(const RenderSurfaceBase* surface, RenderTexture* texture)
{
    if (!IsSurfaceKey(surface))
        return;
    // Devices made without the engine's start-up (tools, tests) create their map here.
    Initialize();
    (*s_Map)[surface] = texture;
}

void RenderTextureMap::Remove(const RenderSurfaceBase* surface)
{
    if (s_Map != nullptr && IsSurfaceKey(surface))
        s_Map->erase(surface);
}

RenderTexture* RenderTextureMap::Query(const RenderSurfaceBase* surface)
{
    if (s_Map == nullptr || !IsSurfaceKey(surface))
        return nullptr;
    Map::const_iterator found = s_Map->find(surface);
    return found != s_Map->end() ? found->second : nullptr;
}

size_t RenderTextureMap::GetCount() { return s_Map != nullptr ? s_Map->size() : 0; }
