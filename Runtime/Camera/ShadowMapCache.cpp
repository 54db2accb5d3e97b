#include "Runtime/Camera/ShadowMapCache.h"

#include <map>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/RenderBufferManager.h"

struct ShadowMapCache
{
    std::map<int, ShadowCachingData> entries;
};

ShadowMapCache* CreateShadowMapCache() { return ZUVEV_NEW(ShadowMapCache, kMemShadow)(); }

void DestroyShadowMapCache(ShadowMapCache* cache)
{
    if (cache == nullptr)
        return;
    // A camera destroyed mid-frame still holds its maps.
    ClearShadowMapCache(cache);
    ZUVEV_DELETE(cache, kMemShadow);
}

void ClearShadowMapCache(ShadowMapCache* cache)
{
    if (cache == nullptr)
        return;
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    for (auto& entry : cache->entries)
        if (entry.second.shadowMap != nullptr && pool != nullptr)
            pool->ReleaseTempBuffer(entry.second.shadowMap);
    cache->entries.clear();
}

ShadowCachingData* FindShadowMapInCache(ShadowMapCache* cache, int key)
{
    if (cache == nullptr)
        return nullptr;
    auto found = cache->entries.find(key);
    return found != cache->entries.end() ? &found->second : nullptr;
}

void StoreShadowMapInCache(ShadowMapCache* cache, const ShadowCachingData& data, int key)
{
    if (cache != nullptr)
        cache->entries.insert(std::make_pair(key, data));
}
