// Streamed texture upload into the OpenGL ES device: 64 textures of 128x128
// RGBA32 from one file through the upload pipeline (read thread, staging
// ring, time slices) against reading each with pread and uploading it
// directly, on the machine's driver.
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "Platform/Device/Testing/TestShell.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/GfxDevice/AsyncUploadManager.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
const int kTextureCount = 64;
const int kEdge = 128;
const size_t kImageBytes = (size_t)kEdge * kEdge * 4;

// The device, the read thread and the file of the benchmarks, brought up
// once; null (the benchmark skipped) without a driver.
struct StreamingSetup
{
    GfxDeviceGLES* device = nullptr;
    std::string path;
};

StreamingSetup* Setup(benchmark::State& benchState)
{
    if (!GetTestContextGLES().valid)
    {
        benchState.SkipWithError("no OpenGL ES context on this machine");
        return nullptr;
    }
    static StreamingSetup* setup = []() {
        StreamingSetup* made = new StreamingSetup();
        FileSystem::Start();
        InitializeAsyncReadManager();
        TextureIdMap::Initialize();
        SetTestShellRenderingAPI(3);
        made->device = CreateGLESGfxDevice(kGfxLevelES31AEP);
        if (made->device != nullptr)
        {
            made->device->GetFramebuffer().UpdateDefaultFramebuffer(nullptr, nullptr, GetTestContextGLES().framebuffer.framebuffer);
            made->device->InvalidateState();
        }
        char pattern[] = "/tmp/asyncuploadbenchXXXXXX";
        made->path = std::string(mkdtemp(pattern)) + "/textures";
        std::vector<char> bytes(kImageBytes * kTextureCount);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (char)(i * 31 + (i >> 9));
        std::ofstream(made->path, std::ios::binary | std::ios::trunc).write(bytes.data(), (std::streamsize)bytes.size());
        return made;
    }();
    if (setup->device == nullptr)
        benchState.SkipWithError("no OpenGL ES device");
    return setup->device != nullptr ? setup : nullptr;
}

std::vector<TextureID> MakeIDs(GfxDevice& device)
{
    std::vector<TextureID> ids;
    for (int i = 0; i < kTextureCount; ++i)
        ids.push_back(device.CreateTextureID());
    return ids;
}

void BM_AsyncTextureUpload(benchmark::State& benchState)
{
    StreamingSetup* setup = Setup(benchState);
    if (setup == nullptr)
        return;
    GfxDeviceGLES& device = *setup->device;
    AsyncUploadManager& manager = GetAsyncUploadManager();
    const std::vector<TextureID> ids = MakeIDs(device);
    std::vector<AsyncFence> fences(kTextureCount);
    const uint32_t settings = PackUploadSettings(UploadSettings());
    for (auto _ : benchState)
    {
        for (int i = 0; i < kTextureCount; ++i)
        {
            FileTextureUploadInstruction* instruction = manager.CreateInstruction();
            instruction->textureID = ids[i];
            instruction->width = instruction->height = kEdge;
            instruction->format = kTexFormatRGBA32;
            instruction->imageSize = kImageBytes;
            instruction->imageCount = 1;
            instruction->fileOffset = (uint64_t)i * kImageBytes;
            instruction->path = setup->path;
            instruction->settings = settings;
            fences[i] = manager.UploadStreamingTexture(instruction);
        }
        // Frames of the default slice until the last fence completes.
        while (!AsyncUploadManager::HasCompleted(fences.back()))
        {
            device.AsyncResourceUpload(2, 4);
            if (!AsyncUploadManager::HasCompleted(fences.back()))
                manager.WaitForOutstandingWork();
        }
        for (TextureID id : ids)
            device.DeleteTexture(id);
    }
    device.AsyncResourceUpload(2, 4);  // idle: frees the ring
    benchState.SetItemsProcessed(benchState.iterations() * kTextureCount);
}

void BM_AsyncTextureUpload_Baseline(benchmark::State& benchState)
{
    StreamingSetup* setup = Setup(benchState);
    if (setup == nullptr)
        return;
    GfxDeviceGLES& device = *setup->device;
    const std::vector<TextureID> ids = MakeIDs(device);
    std::vector<unsigned char> buffer(kImageBytes);
    const int file = open(setup->path.c_str(), O_RDONLY);
    for (auto _ : benchState)
    {
        for (int i = 0; i < kTextureCount; ++i)
        {
            if (pread(file, buffer.data(), kImageBytes, (off_t)(i * kImageBytes)) != (ssize_t)kImageBytes)
            {
                benchState.SkipWithError("short read");
                break;
            }
            device.UploadTexture2D(ids[i], kTexDim2D, buffer.data(), (int)kImageBytes, kEdge, kEdge, kTexFormatRGBA32, 1, 0, kTexUsageNone,
                                   kTexColorSpaceLinear);
        }
        for (TextureID id : ids)
            device.DeleteTexture(id);
    }
    close(file);
    benchState.SetItemsProcessed(benchState.iterations() * kTextureCount);
}
}

BENCHMARK(BM_AsyncTextureUpload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsyncTextureUpload_Baseline)->Unit(benchmark::kMillisecond);
