// Reading one cached procedural output against reading its file and one LZ4
// block decode.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Graphics/Substance/ProceduralMaterialData.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/Utilities/Compression/Lz4Compression.h"

namespace
{
    // A 256 x 256 RGBA32 output with its 9 levels, written once into a
    // download cache below a temporary root.
    struct CachedOutput
    {
        CachedOutput()
        {
            FileSystem::Start();
            char pattern[] = "/tmp/procbenchXXXXXX";
            root = mkdtemp(pattern);
            SetPlatformFoldersRoot(root.c_str());
            GetCachingManager().Reset();
            while (!GetCachingManager().GetCurrentCache().IsReady())
                Thread::Sleep(0.001);
            data.m_LoadingBehavior = kProceduralLoadingCache;
            data.m_Hash = Hash128(1, 2);
            entry.textureInstanceID = -2;
            entry.substanceTextureUID = 9ull << 32;
            entry.runtimeTextureFormat = kTexFormatRGBA32;
            pixels.resize((size_t)CalculateMipMapOffset(256, 256, kTexFormatRGBA32, 9));
            // Smooth colours with a little noise, as generated outputs are.
            uint32_t state = 12345;
            for (size_t i = 0; i < pixels.size(); ++i)
            {
                state = state * 1664525u + 1013904223u;
                pixels[i] = (uint8_t)(((i >> 2) & 0xFF) / 2 + ((state >> 24) & 0x0F));
            }
            folder = data.GetCacheFolder();
            const SubstanceTexture_ record = {pixels.data(), 256, 256, 0, 0, 9};
            written = data.WriteCachedTexture(path, folder, entry, record);
        }
        ~CachedOutput()
        {
            DeleteFileOrDirectory(root);
            SetPlatformFoldersRoot(nullptr);
        }

        std::string root, folder, path;
        ProceduralMaterialData data;
        ProceduralTextureData entry;
        std::vector<uint8_t> pixels;
        bool written = false;
    };

    CachedOutput& Output()
    {
        static CachedOutput output;
        return output;
    }
}

static void BM_ProceduralCacheRead(benchmark::State& state)
{
    CachedOutput& output = Output();
    if (!output.written)
    {
        state.SkipWithError("the cache file could not be written");
        return;
    }
    std::map<int, SubstanceTexture_> results;
    std::string path;
    for (auto _ : state)
    {
        if (!output.data.ReadCachedTexture(path, results, output.folder, output.entry, false))
        {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(results.begin()->second.buffer);
        ZUVEV_FREE(kMemSubstance, results.begin()->second.buffer);
        results.clear();
    }
}
BENCHMARK(BM_ProceduralCacheRead);

static void BM_ProceduralCacheRead_Baseline(benchmark::State& state)
{
    CachedOutput& output = Output();
    if (!output.written)
    {
        state.SkipWithError("the cache file could not be written");
        return;
    }
    const uint64_t length = GetFileLength(output.path);
    const size_t size = output.pixels.size();
    for (auto _ : state)
    {
        std::vector<uint8_t> file(length);
        ReadFromFile(output.path, file.data(), 0, length);
        void* pixels = std::malloc(size);
        size_t sourceSize = length - 20, decoded = size;
        Lz4Decompressor().DecompressMemory(file.data() + 20, sourceSize, pixels, decoded);
        benchmark::DoNotOptimize(pixels);
        std::free(pixels);
    }
}
BENCHMARK(BM_ProceduralCacheRead_Baseline);
