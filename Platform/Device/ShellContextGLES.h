#pragma once
// The shell's OpenGL ES contexts and its present, headless: contexts are
// opaque handles, null unless a test sets them, and every call is recorded.
//
// Threads: the thread that owns the graphics device.

#include <cstdint>

typedef void* ZuvevEAGLContext;  // null: no context

// The frame statistics handed to the shell at present: the player loop's
// counters (machine absolute-time ticks and the fixed-step count), then the
// graphics device's draw statistics.
struct ZuvevFrameStats
{
    uint64_t fixedBehaviourManagerTime;
    uint64_t fixedPhysicsTime;
    uint64_t dynamicBehaviourManagerTime;
    uint64_t coroutineTime;
    uint64_t skinMeshUpdateTime;
    uint64_t animationUpdateTime;
    uint64_t renderTime;
    uint64_t cpuPresentTime;
    uint64_t cpuFrameTime;
    int32_t fixedUpdateCount;
    int32_t drawCalls;
    uint64_t drawCallTime;
    int32_t batches;
    int32_t batchedDrawCalls;
    int32_t triangles;
    uint64_t vertices;
    int32_t dynamicBatches;
    int32_t dynamicBatchedDrawCalls;
    int32_t dynamicBatchedTriangles;
    int32_t dynamicBatchedVertices;
    int32_t staticBatches;
    int32_t staticBatchedDrawCalls;
    int32_t staticBatchedTriangles;
    int32_t staticBatchedVertices;
};

ZuvevEAGLContext ZuvevGetDataContextEAGL();
ZuvevEAGLContext ZuvevGetMainScreenContextGLES();
ZuvevEAGLContext ZuvevGetContextEAGL();
void ZuvevInitMainScreenRenderingCallback();
void ZuvevMakeCurrentContextEAGL(ZuvevEAGLContext context);
ZuvevEAGLContext ZuvevGetCurrentContextEAGL();
// Presents the frame; the statistics are recorded, not read.
void ZuvevPresentContextCallback(ZuvevFrameStats* stats);

struct ShellContextRecord
{
    ZuvevEAGLContext dataContext = nullptr;        // what the getters answer
    ZuvevEAGLContext mainScreenContext = nullptr;
    ZuvevEAGLContext context = nullptr;
    ZuvevEAGLContext current = nullptr;            // the last context made current
    int initMainScreenRenderingCalls = 0;
    int makeCurrentCalls = 0;
    int getContextCalls = 0;
    int presentCalls = 0;
    ZuvevFrameStats lastPresented = {};
};
// The contexts to answer and the calls so far; ResetShellContexts clears all.
ShellContextRecord& GetShellContextRecord();
void ResetShellContexts();
