#include "Runtime/GfxDevice/TextureIdMap.h"

#include "Runtime/Allocator/MemoryMacros.h"

TextureIdMap::Map* TextureIdMap::s_Textures = nullptr;

void TextureIdMap::Initialize()
{
    if (s_Textures != nullptr)
        return;
    s_Textures = ZUVEV_NEW(Map, kMemRenderer)();  // 32 buckets to start
    s_Textures->set_empty_key(-1);
    s_Textures->set_deleted_key(-2);
}

void TextureIdMap::Uninitialize()
{
    ZUVEV_DELETE(s_Textures, kMemRenderer);
    s_Textures = nullptr;
}

void TextureIdMap::UpdateTexture(TextureID texture, intptr_t nativeTexture)
{
    // The two reserved keys can name no texture.
    if (texture == -1 || texture == -2)
        return;
    Initialize();
    (*s_Textures)[texture] = nativeTexture;
}

void TextureIdMap::RemoveTexture(TextureID texture)
{
    if (s_Textures != nullptr && texture != -1 && texture != -2)
        s_Textures->erase(texture);
}

intptr_t TextureIdMap::QueryNativeTexture(TextureID texture)
{
    if (s_Textures == nullptr || texture == -1 || texture == -2)
        return 0;
    Map::const_iterator found = s_Textures->find(texture);
    return found != s_Textures->end() ? found->second : 0;
}
