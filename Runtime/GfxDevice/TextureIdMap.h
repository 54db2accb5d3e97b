#pragma once
// The process-wide map from engine texture IDs to native texture handles (a GL
// texture name, a Metal texture object, the address of a back-end's texture
// record). A missing ID means there is no native texture. Filled through the
// device's RegisterNativeTexture and UnregisterNativeTexture.
//
// Threads: the device's thread.

#include <cstdint>

#include <sparsehash/dense_hash_map>

#include "Runtime/Containers/stl_allocator.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"

class TextureIdMap
{
public:
    // Robert Jenkins' 32-bit integer mix.
    struct TextureIDHashFunctor
    {
        size_t operator()(TextureID id) const
        {
            uint32_t a = (uint32_t)id;
            a = (a + 0x7ed55d16) + (a << 12);
            a = (a ^ 0xc761c23c) ^ (a >> 19);
            a = (a + 0x165667b1) + (a << 5);
            a = (a + 0xd3a2646c) ^ (a << 9);
            a = (a + 0xfd7046c5) + (a << 3);
            a = (a ^ 0xb55a4f09) ^ (a >> 16);
            return a;
        }
    };
    typedef google::dense_hash_map<TextureID, intptr_t, TextureIDHashFunctor, std::equal_to<TextureID>,
                                   stl_allocator<std::pair<const TextureID, intptr_t>, kMemSTL> > Map;

    // Creates the map (32 buckets, empty key -1, deleted key -2); once.
    static void Initialize();
    static void Uninitialize();
    // Inserts or overwrites.
    static void UpdateTexture(TextureID texture, intptr_t nativeTexture);
    static void RemoveTexture(TextureID texture);
    // 0 when the ID has no native texture.
    static intptr_t QueryNativeTexture(TextureID texture);

    static Map* s_Textures;
};
