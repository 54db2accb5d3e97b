// Fuzz target: any bytes as each kind of GI data through the layer's readers
// (the first byte picks the kind), and a system (core, workspace and
// visibility block, each a u32 length and its bytes) that parses through one
// radiosity update.

#include "Platform/Razeradov/RazeradovUpdateManager.h"

#include <cstring>

using namespace Razeradov;

namespace
{
// The next u32-prefixed piece, or false.
bool Piece(const uint8_t*& data, size_t& size, const uint8_t*& piece, size_t& pieceSize)
{
    uint32_t length = 0;
    if (size < 4)
        return false;
    memcpy(&length, data, 4);
    if (length > size - 4)
        return false;
    piece = data + 4;
    pieceSize = length;
    data += 4 + length;
    size -= 4 + length;
    return true;
}

void RunSystem(const uint8_t* data, size_t size)
{
    const uint8_t *core = nullptr, *workspace = nullptr, *visibility = nullptr;
    size_t coreSize = 0, workspaceSize = 0, visibilitySize = 0;
    if (!Piece(data, size, core, coreSize) || !Piece(data, size, workspace, workspaceSize) || !Piece(data, size, visibility, visibilitySize))
        return;
    Geo::MemoryStream coreStream(core, coreSize), workspaceStream(workspace, workspaceSize);
    RadSystemCore* readCore = ReadRadSystemCore(coreStream, 4);
    InputWorkspace* readWorkspace = ReadInputWorkspace(workspaceStream, 0xFFFFFFFF);
    void* block = Geo::AlignedMalloc(visibilitySize, 16);
    memcpy(block, visibility, visibilitySize);
    const PrecomputedVisibilityData* readVisibility = ConvertEndian(0, block, visibilitySize);
    if (readCore && readWorkspace && readVisibility && readCore->outputWidth * readCore->outputHeight <= 1 << 16)
    {
        MultithreadCpuUpdateManager* manager = Geo::GeoNew<MultithreadCpuUpdateManager>(UpdateManagerProperties(), nullptr);
        if (CpuSystem* system = manager->AllocateSystem(readCore, readWorkspace, readVisibility, 1))
            if (!manager->EnqueueAddSystem(system))
                system->Release();
        manager->Update();
        manager->FlushCommands();
        manager->Update();
        manager->Release();
    }
    Geo::AlignedFree(block);
    Release(readCore);
    Release(readWorkspace);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t kind = data[0];
    Geo::MemoryStream stream(data + 1, size - 1);
    switch (kind)
    {
        case 0: Release(ReadInputWorkspace(stream, 0xFFFFFFFF)); break;
        case 1: Release(ReadRadSystemCore(stream, 4)); break;
        case 2: Release(ReadRadProbeSetCore(stream, 0xFFFFFFFF)); break;
        case 3: Release(ReadClusterAlbedoWorkspaceMaterialData(stream, 1)); break;
        case 4:
        {
            Geo::GeoRGBXTexture* texture = Geo::GeoRGBXTexture::Create();
            texture->Load(stream, -1);
            texture->Release();
            break;
        }
        case 5:
        {
            void* block = Geo::AlignedMalloc(size - 1, 16);
            memcpy(block, data + 1, size - 1);
            ConvertEndian(0, block, size - 1);
            Geo::AlignedFree(block);
            break;
        }
        case 6: RunSystem(data + 1, size - 1); break;
        default: break;
    }
    return 0;
}
