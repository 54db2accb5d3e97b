#pragma once
// The map from every device render surface back to the render texture that
// owns it, so that the active target can be answered as a render texture.
// Render textures enter their surfaces when they are created and take them
// out when the surfaces are destroyed. Created once the graphics device
// exists (Initialize, from device creation).
//
// Threads: main thread.

#include <cstddef>
#include <cstdint>

#include <sparsehash/dense_hash_map>

#include "Runtime/Containers/stl_allocator.h"

struct RenderSurfaceBase;
class RenderTexture;

class RenderTextureMap
{
public:
    // The surface's address times a 64-bit odd constant (wrapping); the table
    // masks it by its bucket count.
    struct HashFunctor
    {
        size_t operator()(const RenderSurfaceBase* surface) const
        {
            return (size_t)((uint64_t)(uintptr_t)surface * 0x106689D45497FDB5ULL);
        }
    };
    typedef google::dense_hash_map<const RenderSurfaceBase*, RenderTexture*, HashFunctor, std::equal_to<const RenderSurfaceBase*>,
                                   stl_allocator<std::pair<const RenderSurfaceBase* const, RenderTexture*>, kMemRenderer> > Map;

    // Creates the map (32 buckets, empty key all bits set, deleted key -2);
    // a second call keeps the existing map.
    static void Initialize();
    static void Cleanup();
    // Maps the surface to the texture, replacing an existing entry; a null
    // surface is ignored.
    static void Update(const RenderSurfaceBase* surface, RenderTexture* texture);
    static void Remove(const RenderSurfaceBase* surface);
    // The owning texture, or null.
    static RenderTexture* Query(const RenderSurfaceBase* surface);
    static size_t GetCount();

    static Map* s_Map;
};
