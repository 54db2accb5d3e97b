// Writes the seeds of ProceduralCacheFuzz into a folder: cache files of
// RGBA32 outputs of a few sizes and mip counts, written by the cache itself.

#include <cstdio>
#include <string>
#include <vector>

#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Graphics/Substance/ProceduralMaterialData.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: WriteProceduralCacheSeeds FOLDER\n");
        return 2;
    }
    FileSystem::Start();
    const std::string out = argv[1];
    CreateDirectory(out);
    char pattern[] = "/tmp/proccacheseedsXXXXXX";
    const char* root = mkdtemp(pattern);
    if (root == nullptr)
        return 1;
    SetPlatformFoldersRoot(root);
    GetCachingManager().Reset();
    while (!GetCachingManager().GetCurrentCache().IsReady())
        Thread::Sleep(0.001);
    ProceduralMaterialData material;
    material.m_LoadingBehavior = kProceduralLoadingCache;
    const std::string folder = material.GetCacheFolder();
    bool ok = !folder.empty();
    const int sizes[][3] = {{1, 1, 1}, {4, 4, 0}, {16, 8, 1}, {32, 32, 6}};
    for (const auto& s : sizes)
    {
        ProceduralTextureData entry;
        entry.substanceTextureUID = 9ull << 32;
        entry.runtimeTextureFormat = kTexFormatRGBA32;
        const int mips = s[2] != 0 ? s[2] : CalculateMipMapCount3D(s[0], s[1], 1);
        std::vector<uint8_t> pixels((size_t)CalculateMipMapOffset(s[0], s[1], kTexFormatRGBA32, mips));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (uint8_t)(i * 13 / 5);
        const SubstanceTexture_ record = {pixels.data(), (unsigned short)s[0], (unsigned short)s[1], 0, 0, (unsigned char)s[2]};
        std::string path;
        std::string contents;
        ok = ok && material.WriteCachedTexture(path, folder, entry, record) && ReadStringFromFile(&contents, path) &&
             WriteBytesToFile(contents.data(), contents.size(), out + "/" + std::to_string(s[0]) + "x" + std::to_string(s[1]) + ".cache");
        DeleteFileOrDirectory(path);
    }
    DeleteFileOrDirectory(root);
    return ok ? 0 : 1;
}
