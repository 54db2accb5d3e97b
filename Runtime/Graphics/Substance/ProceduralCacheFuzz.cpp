// Fuzz target: any bytes as a procedural texture cache file, read for an
// RGBA32 output.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Graphics/Substance/ProceduralMaterialData.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        FileSystem::Start();
        char pattern[] = "/tmp/proccachefuzzXXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    if (!WriteBytesToFile(data, size, folder + "/9.cache"))
        return 0;
    ProceduralMaterialData material;
    ProceduralTextureData entry;
    entry.textureInstanceID = -2;
    entry.substanceTextureUID = 9ull << 32;
    entry.runtimeTextureFormat = kTexFormatRGBA32;
    std::map<int, SubstanceTexture_> results;
    std::string path;
    material.ReadCachedTexture(path, results, folder, entry, false);
    for (auto& result : results)
        ZUVEV_FREE(kMemSubstance, result.second.buffer);
    return 0;
}
