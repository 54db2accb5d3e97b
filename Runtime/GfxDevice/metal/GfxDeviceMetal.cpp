#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

#include <cstring>

#include "Platform/Device/ShellContextGLES.h"
#include "Platform/Device/ShellMetal.h"
#include "Platform/Device/ShellPlayer.h"
#include "PlatformDependent/iPhonePlayer/ContextGLES.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/metal/BuffersMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/GfxDevice/metal/RenderPassMetal.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    // Interns a state by its bytes; the returned address is its identity.
    template <class State>
    const State* Intern(std::map<State, State, MemcmpLess<State>>& states, const State& source)
    {
        State key;
        std::memset(&key, 0, sizeof(key));
        key = source;  // the padding stays zero
        return &states.emplace(key, key).first->second;
    }

    void ResetBackBufferRecord(RenderSurfaceMetal& record, bool colorSurface)
    {
        if (record.texture != nullptr)
            record.texture->release();
        if (record.texture2 != nullptr)
            record.texture2->release();
        std::memset(static_cast<void*>(&record), 0, sizeof(record));
        record.samples = 1;
        record.dim = kTexDim2D;
        record.colorSurface = colorSurface ? 1 : 0;
        record.backBuffer = 1;
    }

    // The shared head and both textures (retained) of a shell surface.
    void RefreshBackBufferRecord(RenderSurfaceMetal& record, const RenderSurfaceBase* shellSurface)
    {
        if (shellSurface != nullptr)
            metal::CopyRenderSurface(&record, static_cast<const RenderSurfaceMetal*>(shellSurface));
    }
}

GfxDeviceMetal::GfxDeviceMetal(mtl::Device* device)
    : m_WorldViewMatrix(Matrix4x4f::identity)
    , m_Viewport(0, 0, 0, 0)
    , m_Scissor(0, 0, 0, 0)
{
    m_WorldMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    metal::InitMetalSupport();
    device->retain();
    if (metal::g_Device != nullptr)
        metal::g_Device->release();
    metal::g_Device = device;

    ResetBackBufferRecord(metal::g_BackBufferColorSurface, true);
    ResetBackBufferRecord(metal::g_BackBufferDepthSurface, false);
    m_BackBufferColorSurface = &metal::g_BackBufferColorSurface;
    m_BackBufferDepthSurface = &metal::g_BackBufferDepthSurface;
    // No setup until the first frame makes the back buffer current.
    metal::g_ZuvevFBO = GfxRenderTargetSetup{};
    metal::g_ZuvevFBOSetup = metal::FBOSetup{ RectT<int>(0, 0, 0, 0), RectT<int>(0, 0, 0, 0) };
    metal::g_ZuvevFBOState = metal::kFBOPending;

    SetMetalGpuProgramFactory(&CreateMetalShaderDadedoRoz);
    m_ConstantBuffers.NewFrame();
    InvalidateState();
    ResetFrameStats();

    m_GlobalDepthBias = 0.0F;
    m_GlobalSlopeDepthBias = 0.0F;
    m_Renderer = kGfxRendererMetal;
    m_IsThreadable = true;
    m_MaxBufferedFrames = -1;
    m_UserBackfaceMode = false;
    m_BackEndValue = 2;

    const float ones[4] = { 1.0F, 1.0F, 1.0F, 1.0F };
    m_DefaultVertexBuffer = metal::CreateBuffer(ones, sizeof(ones));
    if (m_DefaultVertexBuffer != nullptr)
        m_DefaultVertexBuffer->retain();
    m_DefaultChannel.stream = kMaxStreams;
    m_DefaultChannel.offset = 0;
    m_DefaultChannel.format = kChannelFormatFloat;
    m_DefaultChannel.dimension = 4;
}

GfxDeviceMetal::~GfxDeviceMetal()
{
    // Frames the shell committed may still be in flight. The device completes
    // buffers in commit order: once an empty one committed now is done, so
    // are they, their handlers have run and their references are given back,
    // so the device's last reference goes on this thread.
    if (metal::g_Device != nullptr)
        if (mtl::CommandQueue* queue = metal::g_Device->newCommandQueue())
        {
            mtl::AutoreleasePool pool;
            if (mtl::CommandBuffer* last = queue->commandBuffer())
            {
                last->commit();
                last->waitUntilCompleted();
            }
            pool.drain();
            queue->release();
        }
    DeleteDynamicVBO();
    CleanupSharedBuffers();
    m_VertexDeclarations.Clear();
    m_ConstantBuffers.Clear();
    m_Textures.ClearTextureResources();
    if (metal::g_CurrentEncoder != nullptr)
    {
        metal::g_CurrentEncoder->endEncoding();
        metal::g_CurrentEncoder->release();
        metal::g_CurrentEncoder = nullptr;
    }
    metal::g_ZuvevFBOState = metal::kFBOPending;
    for (auto& entry : m_Pipelines)
        if (entry.second != nullptr)
            entry.second->release();
    for (auto& entry : m_DepthStencils)
        if (entry.second != nullptr)
            entry.second->release();
    if (m_DefaultVertexBuffer != nullptr)
        m_DefaultVertexBuffer->release();
    ResetBackBufferRecord(metal::g_BackBufferColorSurface, true);
    ResetBackBufferRecord(metal::g_BackBufferDepthSurface, false);
    metal::g_ZuvevFBO = GfxRenderTargetSetup{};
    // A frame never handed to the shell is dropped.
    if (metal::g_CurrentCommandBuffer != nullptr)
        metal::g_CurrentCommandBuffer->release();
    metal::g_CurrentCommandBuffer = nullptr;
    metal::g_CommandQueue = nullptr;
    if (metal::g_Device != nullptr)
        metal::g_Device->release();
    metal::g_Device = nullptr;
}

void GfxDeviceMetal::InvalidateState()
{
    m_RasterDirty = true;
    m_DepthStencilDirty = true;
    for (int s = 0; s < kMaxStreams; ++s)
    {
        m_BoundStreams[s] = nullptr;
        m_BoundOffsets[s] = -1;
    }
    m_LastPipeline = nullptr;
    m_StencilRef = -1;
}

void GfxDeviceMetal::SetInvertProjectionMatrix(bool invert)
{
    if (invert == m_InvertProjectionMatrix)
        return;
    GfxDevice::SetInvertProjectionMatrix(invert);
    m_MatrixFlags |= 4;
    // The winding and the stencil faces follow it.
    m_RasterDirty = true;
    m_DepthStencilDirty = true;
}

DeviceBlendState* GfxDeviceMetal::CreateBlendState(const GfxBlendState& state)
{
    return reinterpret_cast<DeviceBlendState*>(const_cast<GfxBlendState*>(Intern(m_BlendStates, state)));
}

DeviceDepthState* GfxDeviceMetal::CreateDepthState(const GfxDepthState& state)
{
    return reinterpret_cast<DeviceDepthState*>(const_cast<GfxDepthState*>(Intern(m_DepthStates, state)));
}

DeviceStencilState* GfxDeviceMetal::CreateStencilState(const GfxStencilState& state)
{
    return reinterpret_cast<DeviceStencilState*>(const_cast<GfxStencilState*>(Intern(m_StencilStates, state)));
}

DeviceRasterState* GfxDeviceMetal::CreateRasterState(const GfxRasterState& state)
{
    return reinterpret_cast<DeviceRasterState*>(const_cast<GfxRasterState*>(Intern(m_RasterStates, state)));
}

void GfxDeviceMetal::SetBlendState(const DeviceBlendState* state)
{
    m_BlendState = state;
}

void GfxDeviceMetal::SetRasterState(const DeviceRasterState* state)
{
    if (state == m_RasterState)
        return;
    m_RasterState = state;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetDepthState(const DeviceDepthState* state)
{
    if (state == m_DepthState)
        return;
    m_DepthState = state;
    m_DepthStencilDirty = true;
}

void GfxDeviceMetal::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    if (state == m_StencilState && stencilRef == m_StencilRef)
        return;
    m_StencilState = state;
    m_StencilRef = stencilRef;
    m_DepthStencilDirty = true;
}

void GfxDeviceMetal::SetUserBackfaceMode(bool enable)
{
    if (enable == m_UserBackfaceMode)
        return;
    m_UserBackfaceMode = enable;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetForceCullMode(CullMode mode)
{
    if ((int)mode == m_ForceCullMode)
        return;
    m_ForceCullMode = (int)mode;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetWireframe(bool wire)
{
    if (wire == m_Wireframe)
        return;
    m_Wireframe = wire;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetBackfaceMode(bool backface)
{
    if (backface == m_Backface)
        return;
    m_Backface = backface;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetGlobalDepthBias(float bias, float slopeBias)
{
    GfxDevice::SetGlobalDepthBias(bias, slopeBias);
    m_RasterDirty = true;
}

// ---------------------------------------------------------------- matrices

void GfxDeviceMetal::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_WorldMatrix = matrix;
    m_MatrixFlags |= 1;
}

void GfxDeviceMetal::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_MatrixFlags |= 3;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, matrix);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatViewProj, m_BuiltinParamValues.GetMatrixParam(kShaderMatProj) * matrix);
    m_WorldMatrix.SetIdentity();
}

void GfxDeviceMetal::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    // The view-projection product follows at the next SetViewMatrix.
    Matrix4x4f device = matrix;
    m_ProjectionMatrix = matrix;
    CalculateDeviceProjectionMatrix(device, GetGraphicsCaps().usesBottomUpTexCoords, m_InvertProjectionMatrix);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, device);
    m_MatrixFlags |= 4;
}

void GfxDeviceMetal::UpdateWorldViewMatrix() const
{
    if ((m_MatrixFlags & 3) == 0)
        return;
    m_WorldViewMatrix = m_BuiltinParamValues.GetMatrixParam(kShaderMatView) * m_WorldMatrix;
    m_MatrixFlags &= ~3u;
}

const Matrix4x4f& GfxDeviceMetal::GetWorldViewMatrix() const
{
    UpdateWorldViewMatrix();
    return m_WorldViewMatrix;
}

const Matrix4x4f& GfxDeviceMetal::GetViewMatrix() const
{
    return m_BuiltinParamValues.GetMatrixParam(kShaderMatView);
}

const Matrix4x4f& GfxDeviceMetal::GetDeviceProjectionMatrix() const
{
    return m_BuiltinParamValues.GetMatrixParam(kShaderMatProj);
}

// ---------------------------------------------------------------- frame

void GfxDeviceMetal::StartFrameRendering(int)
{
    m_ConstantBuffers.NewFrame();
}

void GfxDeviceMetal::BeginFrame()
{
    const int frame = metal::g_FrameCounter.load(std::memory_order_relaxed);
    if (m_BackBufferStamp != frame)
    {
        ZuvevStartFrameRendering();
        RefreshBackBufferRecord(metal::g_BackBufferColorSurface, ZuvevBackbufferColor());
        RefreshBackBufferRecord(metal::g_BackBufferDepthSurface, ZuvevBackbufferDepth());
        m_BackBufferStamp = frame;
    }
    m_InsideFrame = true;
    metal::StartFrameRendering();
}

void GfxDeviceMetal::EndFrame()
{
    m_InsideFrame = false;
}

void GfxDeviceMetal::PresentFrame()
{
    metal::FinishCurrentRenderTarget();
    ZuvevFrameStats stats = MakeShellFrameStats();
    ZuvevPresentContextCallback(&stats);
    InvalidateState();
}

// ---------------------------------------------------------------- names and native objects

void GfxDeviceMetal::SetTextureName(TextureID texture, const char* name)
{
    if (mtl::Texture* native = TexturesMetal::GetNativeTexture(texture))
        if (name != nullptr)
            native->setLabel(name);
}

void* GfxDeviceMetal::GetNativeGfxDevice()
{
    return ZuvevGetMetalDevice();
}

intptr_t GfxDeviceMetal::GetNativeTexturePointer(TextureID texture)
{
    return reinterpret_cast<intptr_t>(TexturesMetal::GetNativeTexture(texture));
}

GfxDevice* CreateMetalGfxDevice()
{
    ZuvevInitMainScreenRenderingCallback();
    printf_console("Init: screen size %ux%u\n", (unsigned)g_ViewInfo.screenWidth, (unsigned)g_ViewInfo.screenHeight);
    mtl::Device* device = ZuvevGetMetalDevice();
    if (device == nullptr)
        return nullptr;
    GetGraphicsCaps().InitMetal();
    return ZUVEV_NEW(GfxDeviceMetal, kMemGfxDevice)(device);
}
