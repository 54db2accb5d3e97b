#pragma once
// The shell's OpenGL ES contexts and its present, headless, over the
// machine's driver without a window (Platform/EGL). An EAGL context is an
// egl::Context. The data context (the one the shell's rendering-API selection
// made), the screen contexts, the main-screen set-up and the present forward
// to the installed shell (ShellFunctions.h): null or nothing without one. The
// recording shell counts the calls here; a test may withhold a context
// (ShellContextRecord).
//
// Threads: any; making a context current affects the calling thread only, and
// ZuvevGetCurrentContextEAGL answers the calling thread's context.

#include <cstdint>

typedef void* ZuvevEAGLContext;  // null: no context

// The frame statistics handed to the shell at present: the player loop's
// counters (machine absolute-time ticks and the fixed-step count), then the
// graphics device's draw statistics of the frame (GfxDeviceStats::DrawStats):
// drawCalls its calls, triangles its primitives, vertices its vertices; the
// dynamic and static batch fields their batches, batched meshes (the batched
// draw calls), triangles and vertices; batches and batchedDrawCalls the sums
// of the dynamic and static ones. No counter matches drawCallTime,
// cpuPresentTime and cpuFrameTime: they stay 0.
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
    bool withholdDataContext = false;  // ZuvevGetDataContextEAGL answers null
    bool withholdMainScreenContext = false;
    bool withholdContext = false;
    int initMainScreenRenderingCalls = 0;
    int makeCurrentCalls = 0;
    int getContextCalls = 0;
    int presentCalls = 0;
    ZuvevFrameStats lastPresented = {};
};
// What to withhold and the calls so far (the recording shell counts the
// forwarded calls here); ResetShellContexts clears both, which forgets the
// main-screen set-up (the contexts themselves live on).
ShellContextRecord& GetShellContextRecord();
void ResetShellContexts();
