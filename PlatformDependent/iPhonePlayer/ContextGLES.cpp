#include "PlatformDependent/iPhonePlayer/ContextGLES.h"

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Camera/RenderManager.h"

namespace
{
    ZuvevEAGLContext s_ContextEAGL = nullptr;
    ZuvevEAGLContext s_DataContextEAGL = nullptr;
    gles::BlitFramebufferDrawQuad s_BlitQuad;
    bool s_UnusableForTests = false;
    bool s_NeedsReloadForTests = false;
}

namespace gl
{
    ZuvevEAGLContext GetCurrentContext() { return ZuvevGetCurrentContextEAGL(); }
}

bool ContextGLES::Create(int)
{
    s_DataContextEAGL = ZuvevGetDataContextEAGL();
    ZuvevInitMainScreenRenderingCallback();
    s_ContextEAGL = ZuvevGetMainScreenContextGLES();
    if (s_ContextEAGL == nullptr)
        s_ContextEAGL = ZuvevGetContextEAGL();
    ZuvevMakeCurrentContextEAGL(s_ContextEAGL);
    if (RenderManager* renderManager = GetRenderManagerPtr())
        renderManager->OnWindowSizeHasChanged();
    return s_DataContextEAGL != nullptr;
}

bool ContextGLES::IsValid()
{
    return !s_UnusableForTests;
}

bool ContextGLES::HandleInvalidState(bool* needsReset)
{
    if (needsReset != nullptr)
        *needsReset = !s_UnusableForTests && s_NeedsReloadForTests;
    return !s_UnusableForTests;
}

void ContextGLES::SetInvalidStateForTests(bool unusable, bool needsReload)
{
    s_UnusableForTests = unusable;
    s_NeedsReloadForTests = needsReload;
}

bool ContextGLES::Acquire()
{
    if (s_ContextEAGL == nullptr)
    {
        s_ContextEAGL = ZuvevGetContextEAGL();
        if (s_ContextEAGL == nullptr)
            s_ContextEAGL = ZuvevGetContextEAGL();
    }
    ZuvevMakeCurrentContextEAGL(s_ContextEAGL);
    return true;
}

void ContextGLES::Release()
{
    ZuvevMakeCurrentContextEAGL(nullptr);
}

ZuvevFrameStats MakeShellFrameStats()
{
    const FrameStats& frame = GetFrameStats();
    ZuvevFrameStats stats = {};
    stats.fixedBehaviourManagerTime = frame.fixedBehaviourManagerTime;
    stats.fixedPhysicsTime = frame.fixedPhysicsTime;
    stats.dynamicBehaviourManagerTime = frame.dynamicBehaviourManagerTime;
    stats.coroutineTime = frame.coroutineTime;
    stats.skinMeshUpdateTime = frame.skinMeshUpdateTime;
    stats.animationUpdateTime = frame.animationUpdateTime;
    stats.renderTime = frame.renderTime;
    stats.fixedUpdateCount = frame.fixedUpdateCount;
    // The device's half, as Platform/Device/ShellContextGLES.h maps it.
    if (const GfxDevice* device = GetUncheckedRealGfxDevice())
    {
        const GfxDeviceStats::DrawStats& draw = device->GetFrameStats().m_Draw;
        stats.drawCalls = draw.calls;
        stats.batches = draw.dynamicBatches + draw.staticBatches;
        stats.batchedDrawCalls = draw.dynamicBatchedMeshes + draw.staticBatchedMeshes;
        stats.triangles = draw.primitives;
        stats.vertices = uint64_t(draw.vertices > 0 ? draw.vertices : 0);
        stats.dynamicBatches = draw.dynamicBatches;
        stats.dynamicBatchedDrawCalls = draw.dynamicBatchedMeshes;
        stats.dynamicBatchedTriangles = draw.dynamicBatchedTriangles;
        stats.dynamicBatchedVertices = draw.dynamicBatchedVertices;
        stats.staticBatches = draw.staticBatches;
        stats.staticBatchedDrawCalls = draw.staticBatchedMeshes;
        stats.staticBatchedTriangles = draw.staticBatchedTriangles;
        stats.staticBatchedVertices = draw.staticBatchedVertices;
    }
    return stats;
}

void ContextGLES::Present()
{
    ZuvevFrameStats stats = MakeShellFrameStats();
    ZuvevPresentContextCallback(&stats);
}

void ContextGLES::Destroy()
{
    gles::UninitializeBlitFramebuffer(s_BlitQuad);
}

gles::BlitFramebufferDrawQuad& ContextGLES::GetBlitFramebuffer()
{
    gles::InitializeBlitFramebuffer(s_BlitQuad, gles::kBlitFramebufferAlphaOne, gles::kBlitFramebufferNoConversion);
    return s_BlitQuad;
}

ZuvevEAGLContext ContextGLES::GetContext() { return s_ContextEAGL; }
ZuvevEAGLContext ContextGLES::GetDataContext() { return s_DataContextEAGL; }

ZuvevEAGLContext ZuvevGetDataContextGLES()
{
    return s_DataContextEAGL;
}
