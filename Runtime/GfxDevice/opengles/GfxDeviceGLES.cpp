#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

#include "Platform/Device/ShellPlayer.h"
#include "PlatformDependent/iPhonePlayer/ContextGLES.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/DebugGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESSkinning.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GraphicsCaps.h"

DeviceStateGLES* g_DeviceStateGLES = nullptr;

namespace
{
    // The native context value of the first context the records register.
    void* const kMasterContext = reinterpret_cast<void*>(1);

    bool IsESLevel(GfxDeviceLevelGL level) { return level >= kGfxLevelES2 && level <= kGfxLevelES31AEP; }
}

GfxDeviceGLES::GfxDeviceGLES() = default;

GfxDeviceGLES::~GfxDeviceGLES()
{
    ContextGLES::Acquire();
    CleanupSharedBuffers();
    DeleteDynamicVBO();
    m_State.constantBuffers.Clear();
    TransformFeedbackSkinning::CleanupTransformFeedbackShaders();
    // Pooled buffers go back to the manager before it goes.
    DestroyComputeBuffers();
    for (DataBufferGLES*& buffer : m_AtomicCounterBuffers)
    {
        if (buffer != nullptr)
            buffer->Release();
        buffer = nullptr;
    }
    ReleaseBufferManagerGLES();
    if (GetGraphicsCaps().gles.hasSamplerObjects)
    {
        for (uint32_t& sampler : m_State.builtinSamplers)
        {
            if (sampler != 0)
                m_Api.DeleteSampler(sampler);
            sampler = 0;
        }
    }
    delete m_Context;
    m_Context = nullptr;
    ContextGLES::Destroy();
    gles::SetCurrentDeviceState(nullptr);
    if (g_DeviceStateGLES == &m_State)
        g_DeviceStateGLES = nullptr;
    m_Api.SetVertexInputDirtyFlags(nullptr);
}

bool GfxDeviceGLES::Init(GfxDeviceLevelGL level)
{
    ContextGLES::Create(level == kGfxLevelES2 ? 2 : 3);
    g_DeviceStateGLES = &m_State;
    gles::SetCurrentDeviceState(&m_State);
    if (level == kGfxLevelES2)
        m_Renderer = kGfxRendererOpenGLES20;
    else if (IsESLevel(level))
        m_Renderer = kGfxRendererOpenGLES3x;
    else
        m_Renderer = kGfxRendererOpenGLCore;
    m_Context = new GfxContextGLES();
    m_Api.Init(m_Context, level);
    m_State.api = &m_Api;
    m_Api.SetVertexInputDirtyFlags(&m_State.dirtyFlags);
    gGL = &m_Api;
    RegisterGlslGpuProgramGLES();
    SetActiveContext(kMasterContext);
    m_Api.debug.Log("OPENGL LOG: GfxDeviceGLES::Init - CreateMasterGraphicsContext\n");
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    printf_console("OPENGL LOG: Creating OpenGL%s%d.%d graphics device\n", IsESLevel(level) ? " ES " : " ", caps.majorVersion,
                   caps.minorVersion);
    InitCommonState(m_State);
    InvalidateState();
    m_GlobalDepthBias = 0.0F;
    m_GlobalSlopeDepthBias = 0.0F;
    m_IsThreadable = true;
    return true;
}

void GfxDeviceGLES::InitCommonState(DeviceStateGLES& state)
{
    GfxDepthState depth;
    std::memset(&depth, 0, sizeof(depth));
    state.defaultDepthState = gles::CreateDepthState(state, depth);
    GfxBlendState noColor = gles::MakeOpaqueBlendDesc();
    noColor.renderTargetWriteMask = 0;
    m_NoColorWriteBlendState = gles::CreateBlendState(state, noColor);
    gles::InvalidatePipelineStates(*m_Context, state, true);
    m_ScissorEnabled = false;
    for (uint32_t& sampler : state.builtinSamplers)
        sampler = 0;
}

void GfxDeviceGLES::ApplyFrontFace()
{
    m_Api.glFrontFace(m_BackfaceMode == m_UserBackfaceMode ? GL_CW : GL_CCW);
}

void GfxDeviceGLES::InvalidateState()
{
    GfxDevice::InvalidateState();
    m_MatrixDirty = 7;
    gles::Invalidate(*m_Context, m_State, true);
    m_BackfaceMode = false;
    m_ScissorEnabled = false;
    ApplyFrontFace();
    GetFramebuffer().InvalidateActiveFramebufferState();
}

void GfxDeviceGLES::BeforePluginRender()
{
    GetFramebuffer().Prepare();
}

void GfxDeviceGLES::AfterPluginRender()
{
    InvalidateState();
}

int GfxDeviceGLES::GetDeviceLevel() const
{
    return GetGraphicsCaps().gles.featureLevel;
}

void GfxDeviceGLES::BeginFrame()
{
    m_InsideFrame = true;
    GetFramebuffer().Activate(GfxFramebufferGLES::kDefault, true);
}

void GfxDeviceGLES::EndFrame()
{
    if (GetGraphicsCaps().gles.hasInvalidateFramebuffer)
    {
        const bool noColor[kMaxSupportedRenderTargets] = {};
        GetFramebuffer().InvalidateAttachments(noColor, true);
    }
    GetBufferManagerGLES()->AdvanceFrame();
    m_InsideFrame = false;
}

void GfxDeviceGLES::PresentFrame()
{
    ContextGLES::Present();
}

void GfxDeviceGLES::FinishRendering()
{
    m_Api.glFinish();
}

void GfxDeviceGLES::AcquireThreadOwnership()
{
    ContextGLES::Acquire();
}

void GfxDeviceGLES::ReleaseThreadOwnership()
{
    m_Api.Submit(gl::kSubmitFlush);
    ContextGLES::Release();
}

void GfxDeviceGLES::SetActiveContext(void* context)
{
    m_Context->MakeCurrent(m_Api, context);
    gles::Invalidate(*m_Context, m_State, true);
    GfxFramebufferGLES& framebuffer = GetFramebuffer();
    framebuffer.SetupDefaultFramebuffer(&m_BackBufferColorSurface, &m_BackBufferDepthSurface, framebuffer.GetDefaultFBO());
    framebuffer.InvalidateActiveFramebufferState();
    framebuffer.ProcessInvalidatedRenderSurfaces();
}

bool GfxDeviceGLES::IsValidState()
{
    return ContextGLES::IsValid();
}

bool GfxDeviceGLES::HandleInvalidState()
{
    bool needsReload = false;
    if (!ContextGLES::HandleInvalidState(&needsReload))
        return false;
    if (needsReload)
        ReloadResources();
    InvalidateState();
    GetFramebuffer().UpdateDefaultFramebufferViewport();
    return true;
}

void GfxDeviceGLES::ReloadResources()
{
    TransformFeedbackSkinning::CleanupTransformFeedbackShaders();
    GetBufferManagerGLES()->InvalidateAll();
    m_State.constantBuffers.RecreateBuffers();
    DeleteDynamicVBO();
    GetDynamicVBO();
    ResetGfxDeviceDynamicResourcesCallbacks.Invoke();
    CommonReloadResources(7);
    // Forgetting the records leaves no context current; the one in use is
    // made current again, so that the device always has a framebuffer manager.
    void* const current = m_Context->GetCurrentContext();
    m_Context->Invalidate(m_Api);
    SetActiveContext(current != nullptr ? current : kMasterContext);
    InvalidateState();
}

RenderTextureFormat GfxDeviceGLES::GetDefaultRTFormat() const
{
    return (RenderTextureFormat)GetGraphicsCaps().gles.defaultRenderTextureFormat;
}

RenderTextureFormat GfxDeviceGLES::GetDefaultHDRRTFormat() const
{
    const RenderTextureFormat halfFloat = (RenderTextureFormat)2;
    return GetGraphicsCaps().supportsRenderTextureFormat[halfFloat] ? halfFloat : GetDefaultRTFormat();
}

GfxDeviceGLES* CreateGLESGfxDevice(GfxDeviceLevelGL level)
{
    if (level == kGfxLevelES31AEP)
    {
        const int selected = ZuvevSelectedRenderingAPI();
        if (selected >= 2 && selected <= 5)
            level = (GfxDeviceLevelGL)(selected - 1);
    }
    GfxDeviceGLES* device = ZUVEV_NEW_ALIGNED(GfxDeviceGLES, kMemGfxDevice, 16)();
    if (!device->Init(level))
    {
        ZUVEV_DELETE(device, kMemGfxDevice);
        return nullptr;
    }
    return device;
}
