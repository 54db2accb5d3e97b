#pragma once
// The statistics of the frame a device draws: counters the back-ends and the
// device's batching write, the screen parameters with the screen memory they
// imply, used-texture figures and the frame timings.
//
// Threads: the device's thread.

#include <cstdint>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"

class GfxDeviceStats
{
public:
    struct DrawStats
    {
        int calls = 0;
        int ranges = 0;        // the back-ends' geometry counters
        int primitives = 0;
        int primitivesAgain = 0;
        int vertices = 0;
        int dynamicBatches = 0;
        int dynamicBatchedMeshes = 0;
        int dynamicBatchedTriangles = 0;
        int dynamicBatchedVertices = 0;
        int staticBatches = 0;
        int staticBatchedMeshes = 0;
        int staticBatchedTriangles = 0;
        int staticBatchedVertices = 0;
        int setPassCalls = 0;
        int other = 0;
        int64_t dynamicBatchingTicks = 0;
        int64_t otherTime = 0;

        // One drawn range: the primitives of its count (indices, else
        // vertices) and its vertices.
        void AddRange(int count, GfxPrimitiveType topology, int vertexCount)
        {
            const int drawn = GetPrimitiveCount(count, topology);
            ++ranges;
            primitives += drawn;
            primitivesAgain += drawn;
            vertices += vertexCount;
        }
    };
    struct ClientStats
    {
        int shadowCasters = 0;
        int64_t time = 0;
        int64_t clearTicks = 0;
    };
    struct ScreenParams
    {
        int width = 64;
        int height = 64;
        int frontBufferBPP = 4;
        int backBufferBPP = 4;
        int depthBPP = 4;
        int antiAliasing = 0;
        int32_t screenMemory = 49152;
        int64_t renderTextureMemory = 0;
    };

    GfxDeviceStats() = default;
    virtual ~GfxDeviceStats() {}

    // Stores the size, and each other value that is not negative; the screen
    // memory is computed in 64 bits and kept within its 32-bit field.
    virtual void SetScreenParams(int width, int height, int backBufferBPP, int frontBufferBPP, int depthBPP, int antiAliasing);
    virtual void AccumulateUsedTextureUsage() {}

    void ResetFrame();
    void ResetClientStats();
    void BeginFrameStats();
    void EndClientFrameStats();
    void EndRenderFrameStats();
    void CopyAllDrawStats(const GfxDeviceStats& other);
    void CopyClientStats(const GfxDeviceStats& other);

    int32_t m_StateChanges[5] = {};  // render-target switches, then buffer-update counts and sizes
    DrawStats m_Draw;
    ClientStats m_Client;
    ScreenParams m_Screen;
    int64_t m_UsedTextures[8] = {};  // four groups of counts and byte sizes
    int64_t m_GrabPixelsCount = 0;   // grabs into render textures so far; no frame resets it
    double m_FrameStartTime = 0.0;
    float m_ClientFrameTime = 0.0F;
    float m_RenderFrameTime = 0.0F;
    bool m_Measuring = false;
};
