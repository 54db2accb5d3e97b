#include <atomic>
#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/Graphics/Mesh/SharedMeshData.h"


#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "Platform/Clock/PlatformClock.h"
#include "Platform/Device/ShellPlayer.h"
#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/AsyncUploadManager.h"
#include "Runtime/GfxDevice/DrawImmediate.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/PluginInterfaces.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/BatchRendering.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Utilities/Argv.h"

// ---------------------------------------------------------------- process-wide device pointers

namespace
{
    GfxDevice* s_GfxDevice = nullptr;
    GfxDevice* s_RealGfxDevice = nullptr;
    std::thread::id s_RealGfxDeviceThreadId;
    GfxThreadingMode s_GfxThreadingMode = kGfxThreadingModeDirect;

    GfxDevice* s_CreatedDevice = nullptr;
    GfxDeviceMaker* s_GLESDeviceMaker = nullptr;
    GfxDeviceMaker* s_MetalDeviceMaker = nullptr;
    ClientGfxDeviceMaker* s_ClientDeviceMaker = nullptr;
    GfxPlayerSettingsQuery* s_PlayerSettingsQuery = nullptr;
    bool s_GPURefused = false;
}

bool IsGfxDevice()
{
    return s_GfxDevice != nullptr;
}

GfxDevice& GetGfxDevice()
{
    AssertMsg(s_GfxDevice != nullptr, "GetGfxDevice called without a graphics device");
    return *s_GfxDevice;
}

GfxDevice* GetUncheckedGfxDevice()
{
    return s_GfxDevice;
}

void SetGfxDevice(GfxDevice* device)
{
    s_GfxDevice = device;
    // The shader code reads the current device's renderer and built-in values from below the device.
    g_CurrentGfxDeviceParams.renderer = device != nullptr ? &device->GetRendererField() : nullptr;
    g_CurrentGfxDeviceParams.values = device != nullptr ? &device->GetBuiltinParamValues() : nullptr;
}

GfxDevice& GetRealGfxDevice()
{
    return s_RealGfxDevice != nullptr ? *s_RealGfxDevice : GetGfxDevice();
}

GfxDevice* GetUncheckedRealGfxDevice()
{
    return s_RealGfxDevice != nullptr ? s_RealGfxDevice : s_GfxDevice;
}

void SetRealGfxDevice(GfxDevice* device)
{
    s_RealGfxDevice = device;
    SetRealGfxDeviceThreadOwnership();
}

void SetRealGfxDeviceThreadOwnership()
{
    s_RealGfxDeviceThreadId = std::this_thread::get_id();
}

bool IsRealGfxDeviceThreadOwner()
{
    return s_RealGfxDevice == nullptr || s_RealGfxDeviceThreadId == std::this_thread::get_id();
}

void DestroyRealGfxDevice()
{
    if (s_RealGfxDevice == nullptr)
        return;
    ZUVEV_DELETE(s_RealGfxDevice, kMemGfxDevice);
    s_RealGfxDevice = nullptr;
}

void SetGfxThreadingMode(GfxThreadingMode mode)
{
    s_GfxThreadingMode = mode;
}

GfxThreadingMode GetGfxThreadingMode()
{
    return s_GfxThreadingMode;
}

int g_ForcedGfxThreadingMode = 0;

void SetGLESGfxDeviceMaker(GfxDeviceMaker* maker)
{
    s_GLESDeviceMaker = maker;
}

void SetMetalGfxDeviceMaker(GfxDeviceMaker* maker)
{
    s_MetalDeviceMaker = maker;
}

void SetClientGfxDeviceMaker(ClientGfxDeviceMaker* maker)
{
    s_ClientDeviceMaker = maker;
}

void SetGfxPlayerSettingsQuery(GfxPlayerSettingsQuery* query)
{
    s_PlayerSettingsQuery = query;
}

GfxDevice* CreateRealGfxDevice(GfxDeviceRenderer renderer, bool /*flag*/)
{
    switch (renderer)
    {
        case kGfxRendererOpenGLES20:
        case kGfxRendererOpenGLES3x:
        case kGfxRendererOpenGLCore:
            return s_GLESDeviceMaker != nullptr ? s_GLESDeviceMaker() : nullptr;
        case kGfxRendererMetal:
            return s_MetalDeviceMaker != nullptr ? s_MetalDeviceMaker() : nullptr;
        default:
            return nullptr;
    }
}

namespace
{
    GfxDeviceRenderer RendererForSelectedAPI(int api)
    {
        switch (api)
        {
            case 2: return kGfxRendererOpenGLES20;
            case 3: return kGfxRendererOpenGLES3x;
            case 4: return kGfxRendererMetal;
            default: return kGfxRendererNone;
        }
    }

    // Batch mode: the headless device, which renders to textures and writes
    // no sRGB. Posing as a refused GPU it reports OpenGL ES 3.x. It makes a
    // surface of any format, so every colour format the real devices can
    // render to is renderable (a game's render texture of the default
    // ARGB32 is made, not refused); the native depth formats follow the
    // native depth capabilities, as on the real devices. Its textures may be
    // 4096 a side (the font glyph cache's own cap), so a headless run packs
    // and grows its glyph caches as a windowed one does.
    GfxDevice* CreateBatchModeDevice()
    {
        GfxDevice* device = ZUVEV_NEW(GfxDeviceNull, kMemGfxDevice)(s_GPURefused ? kGfxRendererOpenGLES3x : kGfxRendererNone);
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.maxTextureSize = 4096;
        caps.hasRenderToTexture = true;
        caps.hasSRGBReadWrite = false;
        bool* renderable = caps.supportsRenderTextureFormat;
        for (RenderTextureFormat format : { kRTFormatARGB32, kRTFormatARGBHalf, kRTFormatRGB565, kRTFormatARGB4444, kRTFormatARGB1555,
                                            kRTFormatARGB2101010, kRTFormatARGBFloat, kRTFormatRGFloat, kRTFormatRGHalf, kRTFormatRFloat,
                                            kRTFormatRHalf, kRTFormatR8, kRTFormatARGBInt, kRTFormatRGInt, kRTFormatRInt })
            renderable[format] = true;
        renderable[kRTFormatDepth] = caps.hasNativeDepthTexture;
        renderable[kRTFormatShadowMap] = caps.hasNativeShadowMap;
        return device;
    }
}

GfxDevice* InitializeGfxDevice(unsigned flags)
{
    if (s_CreatedDevice != nullptr)
        return nullptr;
    if (s_PlayerSettingsQuery != nullptr)
        s_PlayerSettingsQuery();
    gGlobalCallback.beforeGfxDeviceCreated.Invoke();
    g_ForcedGfxThreadingMode = 0;
    // No threading mode is forced, so the real device is always made directly
    // (flag 4): the threaded bit only tells the client's creation. Bit 5 is
    // this function's own and is not passed on.
    const bool threaded = systeminfo::GetProcessorCount() > 1 && IsHumanControllingUs();
    const unsigned creationFlags = (flags & kGfxCreateClientFlagsMask) | kGfxCreateDirect | (threaded ? (unsigned)kGfxCreateThreaded : 0u);
    GfxDevice* device = nullptr;
    if (HasARGV("batchmode"))
        device = CreateBatchModeDevice();
    else if (s_ClientDeviceMaker != nullptr)
        device = s_ClientDeviceMaker(RendererForSelectedAPI(ZuvevSelectedRenderingAPI()), creationFlags);
    if (device == nullptr)
        return nullptr;
    s_CreatedDevice = device;
    if ((flags & kGfxCreateDontMakeCurrent) == 0)
        SetGfxDevice(device);
    GetActiveColorSpace();
    GraphicsCaps& caps = GetGraphicsCaps();
    if (s_GPURefused)
    {
        // Posing as a GPU the support check refuses: an OpenGL ES 3.0 context without a version.
        caps.gles.featureLevel = 2;
        caps.gles.majorVersion = 0;
        caps.gles.minorVersion = 0;
    }
    caps.SharedCapsPostInitialize();
    TextureIdMap::Initialize();
    GfxTextureService* textures = GetGfxTextureService();
    if (textures != nullptr)
    {
        textures->InitializeRenderTextureMap();
        textures->ActivateBackBuffer(0, -1, 0);
    }
    SetZuvevGraphicsRenderer(device->GetRenderer());
    GfxDevice::InitializeGfxDeviceResourcesCallbacks.Invoke();
    SendZuvevGfxDeviceEvent(kZuvevGfxDeviceEventInitialize);
    return device;
}

void DestroyGfxDevice()
{
    if (s_CreatedDevice == nullptr)
        return;
    SendZuvevGfxDeviceEvent(kZuvevGfxDeviceEventShutdown);
    GfxDevice::CleanupGfxDeviceResourcesCallbacks.Invoke();
    if (GfxTextureService* textures = GetGfxTextureService())
        textures->CleanupRenderTextureMap();
    if (s_GfxDevice == s_CreatedDevice)
        SetGfxDevice(nullptr);
    ZUVEV_DELETE(s_CreatedDevice, kMemGfxDevice);
    s_CreatedDevice = nullptr;
    SetZuvevGraphicsRenderer(kGfxRendererNone);
}

void SetGfxDeviceGPURefusedForTests(bool refused)
{
    s_GPURefused = refused;
}

// ---------------------------------------------------------------- construction

std::atomic<int> GfxDevice::ms_TextureIDGenerator{ 10 };
std::atomic<int> GfxDevice::ms_ComputeBufferIDGenerator{ 0 };
CallbackArray<> GfxDevice::InitializeGfxDeviceResourcesCallbacks;
CallbackArray<> GfxDevice::CleanupGfxDeviceResourcesCallbacks;
CallbackArray<> GfxDevice::ResetGfxDeviceDynamicResourcesCallbacks;

GfxDevice::GfxDevice()
    : m_GeometryJobIDs(kMemDynamicArray)
    , m_ParamBuffer(kMemDynamicArray)
{
    static std::atomic<uint64_t> s_NextSerial{ 1 };
    m_DeviceSerial = s_NextSerial.fetch_add(1, std::memory_order_relaxed);
    OnCreate();
}

GfxDevice::~GfxDevice()
{
    OnDelete();
    // A back-end normally deletes these from its own destructor; the base frees what is left.
    CleanupSharedBuffers();
}

void GfxDevice::OnCreate()
{
    m_Stats.ResetFrame();
    m_SavedStats.ResetFrame();
    m_GlobalDepthBias = 0.0F;
    m_GlobalSlopeDepthBias = 0.0F;
    m_StencilRefWhenStencilWasSkipped = 0;
    m_ActiveCubemapFace = -1;
    m_InsideFrame = false;
    m_IsRecording = false;
    m_IsThreadable = false;
    m_InvertProjectionMatrix = false;
    m_UserBackfaceMode = false;
    m_ForceCullMode = -1;
    m_BackEndValue = 0;
    for (const BuiltinShaderParamIndices*& indices : m_BuiltinParamIndices)
        indices = &m_NullBuiltinParamIndices;
    m_DynamicVBO = nullptr;
    m_DefaultVertexBuffers[0] = m_DefaultVertexBuffers[1] = nullptr;
    m_DrawImmediate = ZUVEV_NEW_ALIGNED(DrawImmediate, kMemGfxDevice, 16)(*this);
    for (GfxBuffer**& head : m_BufferLists)
    {
        head = static_cast<GfxBuffer**>(ZUVEV_MALLOC(kMemGfxDevice, sizeof(GfxBuffer*)));
        *head = nullptr;
    }
    m_BatchActive = false;
    m_BatchStartTicks = 0;
    m_BatchChannels = ChannelAssigns();
    m_BatchChannelMask = 0;
    m_BatchMaxVertices = m_BatchMaxIndices = 0;
    m_BatchVertexCount = m_BatchIndexCount = m_BatchMeshCount = 0;
    m_BatchTopology = kPrimitiveTriangles;
    m_BatchStride = 0;
    m_BatchChunk.Reset();
    m_BatchVertexWrite = nullptr;
    m_BatchIndexWrite = nullptr;
    m_BatchVertexDecl = nullptr;
}

void GfxDevice::OnDelete()
{
    EndGeometryJobFrame();
    DeleteDynamicVBO();
    for (GfxBuffer**& head : m_BufferLists)
    {
        if (head == nullptr)
            continue;
        // Unlink whatever a back-end left in the list.
        for (GfxBuffer* buffer = *head; buffer != nullptr;)
        {
            GfxBuffer* next = buffer->m_Next;
            buffer->m_Next = nullptr;
            buffer->m_PrevLink = nullptr;
            buffer = next;
        }
        ZUVEV_FREE(kMemGfxDevice, head);
        head = nullptr;
    }
}

// ---------------------------------------------------------------- state

void GfxDevice::InvalidateState()
{
    m_UserBackfaceMode = false;
    m_ForceCullMode = -1;
    if (m_DrawImmediate != nullptr)
        m_DrawImmediate->Invalidate();
}

void GfxDevice::BeforePluginRender()
{
    InvalidateState();
}

void GfxDevice::AfterPluginRender()
{
    InvalidateState();
}

void GfxDevice::SetInvertProjectionMatrix(bool invert)
{
    if (invert == m_InvertProjectionMatrix)
        return;
    m_InvertProjectionMatrix = invert;
    m_BuiltinParamValues.vectors[kShaderVecProjectionParams].x = invert ? -1.0F : 1.0F;
    Matrix4x4f& projection = m_BuiltinParamValues.matrices[kShaderMatProj];
    projection[5] = -projection[5];
    projection[13] = -projection[13];
}

void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, TransformType type)
{
    SetWorldMatrix(matrix);
    SetBackfaceMode((type & kOddNegativeScaleTransform) != 0);
}

void GfxDevice::CalculateDeviceProjectionMatrix(Matrix4x4f& m, bool keepAsIs, bool invertY) const
{
    if (keepAsIs)
        return;
    if (invertY)
    {
        m[1] = -m[1];
        m[5] = -m[5];
        m[9] = -m[9];
        m[13] = -m[13];
    }
    // Clip depth from [-w, w] to [0, w].
    for (int column = 0; column < 4; ++column)
        m[column * 4 + 2] = 0.5F * m[column * 4 + 2] + 0.5F * m[column * 4 + 3];
}

void GfxDevice::SetLODFade(float fade)
{
    const float steps = std::floor(fade * 16.0F);
    const float quantized = steps > 15.0F ? 0.9375F : steps / 16.0F;
    m_BuiltinParamValues.vectors[kShaderVecLODFade] = Vector4f(fade, quantized, 0.0F, 0.0F);
}

void GfxDevice::SetGlobalDepthBias(float bias, float slopeBias)
{
    m_GlobalDepthBias = bias;
    m_GlobalSlopeDepthBias = slopeBias;
}

GpuProgram* GfxDevice::CreateGpuProgram(ShaderGpuProgramType type, const dynamic_array<unsigned char>& source, CreateGpuProgramOutput& output)
{
    return ::CreateGpuProgram(type, source, output);
}

void GfxDevice::DestroyGpuProgram(const GpuProgram* program)
{
    if (program == nullptr)
        return;
    GpuProgram* owned = const_cast<GpuProgram*>(program);
    ZUVEV_DELETE(owned, kMemShader);
}

void GfxThreadableDevice::SetShadersMainThread(DadedoRoz::SubProgram**, const ShaderPropertySheet*, const ShaderPropertySheet*)
{
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}

void GfxDevice::CopyContextDataFrom(const GfxDevice* other)
{
    m_BuiltinParamValues = other->m_BuiltinParamValues;
}

// ---------------------------------------------------------------- geometry jobs

void GfxDevice::ScheduleGeometryJobsInternal(GeometryJobFunc* function, const GeometryJobInstruction* instructions, unsigned count)
{
    m_GeometryJobs.ScheduleGeometryJobs(*this, function, instructions, count, false);
}

void GfxDevice::ScheduleDynamicVBOGeometryJobsInternal(GeometryJobFunc* function, GeometryJobInstruction* instructions, unsigned count,
                                                       GfxPrimitiveType topology, DynamicVBOChunkHandle* chunk)
{
    m_GeometryJobs.ScheduleDynamicVBOGeometryJobs(*this, function, instructions, count, topology, chunk);
}

void GfxDevice::PutGeometryJobFence(UniqueSmallID fence)
{
    if (!m_GeometryJobIDs.Exists(fence))
        return;
    m_GeometryJobIDs.DestroyID(fence);
    m_GeometryJobs.PutGeometryJobFence(*this, fence & UniqueIDGenerator::kIndexMask);
}

void GfxDevice::EndGeometryJobFrame()
{
    m_GeometryJobs.EndGeometryJobFrame(*this);
    m_GeometryJobIDs.DestroyAllIndices();
}

// ---------------------------------------------------------------- statistics

void GfxDevice::AddStaticBatchStats(unsigned triangles, unsigned vertices, unsigned meshes)
{
    GfxDeviceStats::DrawStats& draw = m_Stats.m_Draw;
    ++draw.staticBatches;
    draw.staticBatchedMeshes += (int)meshes;
    draw.staticBatchedTriangles += (int)triangles;
    draw.staticBatchedVertices += (int)vertices;
}

void GfxDevice::AddBatchingStats(int batchedTris, int batchedVerts, int batchedCalls)
{
    GfxDeviceStats::DrawStats& draw = m_Stats.m_Draw;
    ++draw.dynamicBatches;
    draw.dynamicBatchedMeshes += batchedCalls;
    draw.dynamicBatchedTriangles += batchedTris;
    draw.dynamicBatchedVertices += batchedVerts;
}

void GfxDevice::AddSetPassStat()
{
    ++m_Stats.m_Draw.setPassCalls;
}

void GfxDevice::SaveDrawStats()
{
    m_SavedStats.CopyAllDrawStats(m_Stats);
    m_SavedStats.CopyClientStats(m_Stats);
}

void GfxDevice::RestoreDrawStats()
{
    m_Stats.CopyAllDrawStats(m_SavedStats);
    m_Stats.CopyClientStats(m_SavedStats);
}

// ---------------------------------------------------------------- dynamic batching

void GfxDevice::BeginDynamicBatching(const ChannelAssigns& shaderChannels, unsigned channelMask, unsigned stride, VertexDeclaration* vertexDecl,
                                     size_t maxVertices, size_t maxIndices, GfxPrimitiveType topology)
{
    m_BatchStartTicks = GetMonotonicTicks();
    m_BatchChannels = shaderChannels;
    m_BatchChannelMask = channelMask;
    m_BatchStride = stride;
    m_BatchVertexDecl = vertexDecl;
    m_BatchMaxVertices = maxVertices;
    m_BatchMaxIndices = topology == kPrimitiveQuads ? (maxIndices / 4) * 6 : maxIndices;
    m_BatchTopology = topology;
    m_BatchVertexCount = m_BatchIndexCount = m_BatchMeshCount = 0;
    m_BatchChunk.Reset();
    const GfxPrimitiveType chunkTopology = topology == kPrimitiveQuads ? kPrimitiveTriangles : topology;
    m_BatchActive = GetDynamicVBO().GetChunk(stride, (unsigned)maxVertices, (unsigned)m_BatchMaxIndices, chunkTopology, &m_BatchChunk);
    m_BatchVertexWrite = static_cast<uint8_t*>(m_BatchChunk.vbPtr);
    m_BatchIndexWrite = m_BatchChunk.ibPtr;
}

void GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, unsigned firstVertex, unsigned vertexCount,
                                 const unsigned short* indices, unsigned indexCount, GfxTransformVerticesFlags flags)
{
    if (!m_BatchActive)
        return;
    const bool quads = m_BatchTopology == kPrimitiveQuads;
    const bool strip = m_BatchTopology == kPrimitiveTriangleStrip;
    const size_t writtenIndexCount = quads ? (indexCount / 4) * 6 : indexCount;
    // A strip after the first mesh joins with two degenerate indices, and a
    // strip of odd count repeats its last one.
    const size_t joinIndices = strip ? (m_BatchVertexCount != 0 ? 2 : 0) + (writtenIndexCount & 1) : 0;
    if (m_BatchVertexCount + vertexCount > m_BatchMaxVertices || m_BatchIndexCount + writtenIndexCount + joinIndices > m_BatchMaxIndices)
    {
        // The chunk holds only what the bracket asked for: a mesh that would pass it is left out.
        ErrorString("Dynamic batching: a mesh passes the batch's vertex or index maximum and is skipped");
        return;
    }

    const uint16_t* source = indices;
    dynamic_array<uint16_t> expanded(kMemTempAlloc);
    if (quads)
    {
        expanded.resize_uninitialized(writtenIndexCount);
        TranslateQuadIndexBufferToTriangleList(expanded.data(), indices, indexCount);
        source = expanded.data();
    }
    const size_t written = TransformIndices(m_BatchIndexWrite, source, 0, writtenIndexCount, firstVertex, m_BatchVertexCount, strip);
    const size_t transformed = TransformVertices(m_BatchVertexWrite, matrix, vertices, firstVertex, vertexCount, m_BatchChannelMask, flags);
    m_BatchIndexWrite += written;
    m_BatchVertexWrite += transformed * m_BatchStride;
    m_BatchIndexCount += written;
    m_BatchVertexCount += transformed;
    ++m_BatchMeshCount;
}

void GfxDevice::EndDynamicBatching(TransformType transformType)
{
    if (!m_BatchActive)
        return;
    DynamicVBO& vbo = GetDynamicVBO();
    vbo.ReleaseChunk(m_BatchChunk, (unsigned)m_BatchVertexCount, (unsigned)m_BatchIndexCount);
    SetWorldMatrixAndType(Matrix4x4f(Matrix4x4f::kIdentity), transformType);
    vbo.DrawChunk(m_BatchChunk, m_BatchChannels, m_BatchChannelMask, m_BatchVertexDecl);
    m_BatchChunk.Reset();

    const int primitives = m_BatchTopology == kPrimitiveQuads ? (int)m_BatchIndexCount / 3 : GetPrimitiveCount((int)m_BatchIndexCount, m_BatchTopology);
    GfxDeviceStats::DrawStats& draw = m_Stats.m_Draw;
    ++draw.dynamicBatches;
    draw.dynamicBatchedMeshes += (int)m_BatchMeshCount;
    draw.dynamicBatchedTriangles += primitives;
    draw.dynamicBatchedVertices += (int)m_BatchVertexCount;
    draw.dynamicBatchingTicks += (int64_t)(GetMonotonicTicks() - m_BatchStartTicks);
    m_BatchActive = false;
}

// ---------------------------------------------------------------- shared data

void GfxDevice::ReleaseSharedMeshData(SharedMeshData* data)
{
    if (data != nullptr)
        data->Release(kMemVertexData);
}

void GfxDevice::ReleaseSharedTextureData(SharedTextureData* data)
{
    if (data != nullptr)
        data->Release(kMemTexture);
}

void GfxDevice::ReleaseAsyncCommandHeader(GfxDeviceAsyncCommand::Arg* header)
{
    if (header != nullptr)
        header->Release(kMemTempJobAlloc);
}

void GfxDevice::ExecuteAsync(void (*function)(void*), GfxDeviceAsyncCommand::Arg* argument, JobFence& fence)
{
    SyncFence(fence);
    function(argument);
}

// ---------------------------------------------------------------- render surfaces

namespace
{
    void DescribeSurface(RenderSurfaceBase& surface, TextureID textureID, int width, int height, int depth, int samples, TextureDimension dim,
                         unsigned createFlags)
    {
        surface.textureID = textureID;
        surface.width = width;
        surface.height = height;
        surface.depth = depth;
        surface.samples = samples;
        surface.flags = createFlags;
        surface.dim = dim;
        surface.backBuffer = 0;
    }
}

RenderSurfaceHandle GfxDevice::CreateRenderColorSurface(TextureID textureID, int width, int height, int samples, int depth,
                                                        TextureDimension dim, RenderTextureFormat format, unsigned createFlags)
{
    RenderSurfaceBase* surface = AllocRenderSurface(true);
    DescribeSurface(*surface, textureID, width, height, depth, samples, dim, createFlags);
    if (!CreateColorRenderSurfacePlatform(surface, format))
        surface->flags |= kSurfaceCreateFailed;
    return RenderSurfaceHandle(surface);
}

RenderSurfaceHandle GfxDevice::CreateRenderDepthSurface(TextureID textureID, int width, int height, int samples,
                                                        TextureDimension dim, DepthBufferFormat depthFormat, unsigned createFlags)
{
    RenderSurfaceBase* surface = AllocRenderSurface(false);
    DescribeSurface(*surface, textureID, width, height, 1, samples, dim, createFlags);
    if (!CreateDepthRenderSurfacePlatform(surface, depthFormat))
        surface->flags |= kSurfaceCreateFailed;
    return RenderSurfaceHandle(surface);
}

void GfxDevice::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    if (!surface.IsValid() || surface.object->backBuffer != 0)
        return;
    DestroyRenderSurfacePlatform(surface.object);
    DeallocRenderSurface(surface.object);
    surface.Reset();
}

int GfxDevice::GetActiveRenderSurfaceWidth() const
{
    RenderSurfaceHandle color = GetActiveRenderColorSurface(0);
    return color.IsValid() ? color.object->width : 0;
}

int GfxDevice::GetActiveRenderSurfaceHeight() const
{
    RenderSurfaceHandle color = GetActiveRenderColorSurface(0);
    return color.IsValid() ? color.object->height : 0;
}

void GfxDevice::SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (color != nullptr && m_BackBufferColorSurface != nullptr)
    {
        CopyRenderSurfaceDesc(m_BackBufferColorSurface, color);
        m_BackBufferColorSurface->backBuffer = 1;
    }
    if (depth != nullptr && m_BackBufferDepthSurface != nullptr)
    {
        CopyRenderSurfaceDesc(m_BackBufferDepthSurface, depth);
        m_BackBufferDepthSurface->backBuffer = 1;
    }
}

RenderSurfaceBase* GfxDevice::AllocRenderSurface(bool colorSurface)
{
    const size_t size = std::max(RenderSurfaceStructMemorySize(colorSurface), sizeof(RenderSurfaceBase));
    RenderSurfaceBase* surface = static_cast<RenderSurfaceBase*>(ZUVEV_MALLOC_ALIGNED(kMemGfxDevice, size, 16));
    std::memset(static_cast<void*>(surface), 0, size);
    surface->samples = 1;
    surface->colorSurface = colorSurface ? 1 : 0;
    return surface;
}

void GfxDevice::DeallocRenderSurface(RenderSurfaceBase* surface)
{
    ZUVEV_FREE(kMemGfxDevice, surface);
}

void GfxDevice::CopyRenderSurfaceDesc(RenderSurfaceBase* dst, const RenderSurfaceBase* src)
{
    std::memcpy(static_cast<void*>(dst), src, std::max(RenderSurfaceStructMemorySize(src->colorSurface != 0), sizeof(RenderSurfaceBase)));
}

bool GfxDevice::IsRenderTargetConfigValid(unsigned width, unsigned height, RenderTextureFormat, DepthBufferFormat)
{
    const unsigned maxSize = (unsigned)std::max(GetGraphicsCaps().maxRenderTextureSize, 0);
    return width <= maxSize && height <= maxSize;
}

// ---------------------------------------------------------------- textures

TextureID GfxDevice::CreateTextureID() { return CreateTextureIDWithoutDevice(); }

TextureID GfxDevice::CreateTextureIDWithoutDevice()
{
    return ms_TextureIDGenerator.fetch_add(1, std::memory_order_seq_cst) + 1;
}

ComputeBufferID GfxDevice::CreateComputeBufferID()
{
    return ms_ComputeBufferIDGenerator.fetch_add(1, std::memory_order_seq_cst) + 1;
}

void GfxDevice::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture, TextureDimension)
{
    TextureIdMap::UpdateTexture(texture, nativeTexture);
}

void GfxDevice::UnregisterNativeTexture(TextureID texture)
{
    TextureIdMap::RemoveTexture(texture);
}

std::pair<int, int> GfxDevice::CreateSparseTexture(TextureID, int, int, TextureFormat, int, TextureColorSpace)
{
    return std::pair<int, int>(1, 1);
}

void GfxDevice::AsyncResourceUpload(int timeSliceMs, int bufferSizeMB)
{
    GetAsyncUploadManager().AsyncResourceUpload(*this, timeSliceMs, bufferSizeMB);
}

void GfxDevice::SyncAsyncResourceUpload(TextureID, AsyncFence fence, int bufferSizeMB)
{
    AsyncUploadManager& manager = GetAsyncUploadManager();
    while (!AsyncUploadManager::HasCompleted(fence))
    {
        AsyncResourceUpload(2, bufferSizeMB);
        // Sleep on the read (or conversion) in flight instead of spinning.
        if (!AsyncUploadManager::HasCompleted(fence))
            manager.WaitForOutstandingWork();
    }
}

// ---------------------------------------------------------------- frame

void GfxDevice::SwapDynamicVBOBuffers(unsigned frameIndex)
{
    GetDynamicVBO().SwapBuffers((unsigned short)(frameIndex & 0xFFFF));
}

void GfxDevice::InsertCustomMarker(int eventId)
{
    if (g_GfxPluginsRenderMarker != nullptr)
        g_GfxPluginsRenderMarker(eventId);
}

void GfxDevice::InsertCustomMarkerCallback(void (*callback)(int), int eventId)
{
    BeforePluginRender();
    callback(eventId);
    AfterPluginRender();
}

// ---------------------------------------------------------------- immediate mode

void GfxDevice::ImmediateVertex(float x, float y, float z) { m_DrawImmediate->Vertex(x, y, z); }
void GfxDevice::ImmediateNormal(float x, float y, float z) { m_DrawImmediate->Normal(x, y, z); }
void GfxDevice::ImmediateColor(float r, float g, float b, float a) { m_DrawImmediate->Color(r, g, b, a); }
void GfxDevice::ImmediateTexCoordAll(float x, float y, float z) { m_DrawImmediate->TexCoordAll(x, y, z); }
void GfxDevice::ImmediateTexCoord(int unit, float x, float y, float z) { m_DrawImmediate->TexCoord(unit, x, y, z); }
void GfxDevice::ImmediateBegin(GfxPrimitiveType type, const ChannelAssigns* channels) { m_DrawImmediate->Begin(type, channels); }
void GfxDevice::ImmediateEnd() { m_DrawImmediate->End(); }

void GfxDevice::ImmediateShape(float x, float y, float z, float size, ImmediateShapeType shape)
{
    if (shape == kShapeBox)
    {
        // Corner signs (x, y, z) of the six faces: z-, z+, x-, x+, y-, y+.
        static const int8_t kCorners[24][3] = {
            { 1, -1, -1 }, { -1, -1, -1 }, { -1, 1, -1 }, { 1, 1, -1 },
            { -1, -1, 1 }, { 1, -1, 1 }, { 1, 1, 1 }, { -1, 1, 1 },
            { -1, 1, -1 }, { -1, -1, -1 }, { -1, -1, 1 }, { -1, 1, 1 },
            { 1, -1, -1 }, { 1, 1, -1 }, { 1, 1, 1 }, { 1, -1, 1 },
            { -1, -1, -1 }, { 1, -1, -1 }, { 1, -1, 1 }, { -1, -1, 1 },
            { 1, 1, -1 }, { -1, 1, -1 }, { -1, 1, 1 }, { 1, 1, 1 },
        };
        ImmediateBegin(kPrimitiveQuads, nullptr);
        ImmediateNormal(0.0F, 0.0F, 0.0F);
        for (const int8_t* corner : kCorners)
            ImmediateVertex(x + corner[0] * size, y + corner[1] * size, z + corner[2] * size);
        ImmediateEnd();
        return;
    }
    if (shape == kShapeSphere)
    {
        // A dodecahedron whose inscribed sphere has radius size.
        static const float kDirections[20][3] = {
            { 0.607F, 0.0F, 0.795F }, { 0.188F, 0.577F, 0.795F }, { -0.491F, 0.357F, 0.795F }, { -0.491F, -0.357F, 0.795F },
            { 0.188F, -0.577F, 0.795F }, { 0.982F, 0.0F, 0.188F }, { 0.795F, 0.577F, -0.188F }, { 0.304F, 0.934F, 0.188F },
            { -0.304F, 0.934F, -0.188F }, { -0.795F, 0.577F, 0.188F }, { -0.982F, 0.0F, -0.188F }, { -0.795F, -0.577F, 0.188F },
            { -0.304F, -0.934F, -0.188F }, { 0.304F, -0.934F, 0.188F }, { 0.795F, -0.577F, -0.188F }, { 0.491F, 0.357F, -0.795F },
            { -0.188F, 0.577F, -0.795F }, { -0.607F, 0.0F, -0.795F }, { -0.188F, -0.577F, -0.795F }, { 0.491F, -0.357F, -0.795F },
        };
        static const uint8_t kPentagons[12][5] = {
            { 0, 1, 2, 3, 4 }, { 0, 5, 6, 7, 1 }, { 1, 7, 8, 9, 2 }, { 2, 9, 10, 11, 3 }, { 3, 11, 12, 13, 4 }, { 4, 13, 14, 5, 0 },
            { 15, 16, 8, 7, 6 }, { 16, 17, 10, 9, 8 }, { 17, 18, 12, 11, 10 }, { 18, 19, 14, 13, 12 }, { 19, 15, 6, 5, 14 }, { 15, 19, 18, 17, 16 },
        };
        const float r = size * 1.258408F;
        ImmediateBegin(kPrimitiveTriangles, nullptr);
        ImmediateNormal(0.0F, 0.0F, 0.0F);
        for (const uint8_t* pentagon : kPentagons)
        {
            for (int fan = 1; fan <= 3; ++fan)
            {
                const uint8_t triangle[3] = { pentagon[0], pentagon[fan], pentagon[fan + 1] };
                for (uint8_t corner : triangle)
                    ImmediateVertex(x + kDirections[corner][0] * r, y + kDirections[corner][1] * r, z + kDirections[corner][2] * r);
            }
        }
        ImmediateEnd();
        return;
    }
    ErrorString("Unknown ImmediateShape");
}

// ---------------------------------------------------------------- buffers and helpers

DynamicVBO& GfxDevice::GetDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = CreateDynamicVBO();
    return *m_DynamicVBO;
}

void GfxDevice::DeleteDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
        return;
    ZUVEV_DELETE(m_DynamicVBO, kMemGfxDevice);
    m_DynamicVBO = nullptr;
}

void GfxDevice::CleanupSharedBuffers()
{
    if (m_DrawImmediate != nullptr)
    {
        ZUVEV_DELETE(m_DrawImmediate, kMemGfxDevice);
        m_DrawImmediate = nullptr;
    }
    for (GfxBuffer*& buffer : m_DefaultVertexBuffers)
    {
        if (buffer == nullptr)
            continue;
        DeleteBuffer(buffer);
        buffer = nullptr;
    }
}

void GfxDevice::OnCreateBuffer(GfxBuffer* buffer)
{
    OnDeleteBuffer(buffer);
    GfxBuffer** head = m_BufferLists[buffer->GetTarget()];
    buffer->m_Next = *head;
    if (*head != nullptr)
        (*head)->m_PrevLink = &buffer->m_Next;
    buffer->m_PrevLink = head;
    *head = buffer;
}

void GfxDevice::OnDeleteBuffer(GfxBuffer* buffer)
{
    if (buffer->m_PrevLink == nullptr)
        return;
    *buffer->m_PrevLink = buffer->m_Next;
    if (buffer->m_Next != nullptr)
        buffer->m_Next->m_PrevLink = buffer->m_PrevLink;
    buffer->m_Next = nullptr;
    buffer->m_PrevLink = nullptr;
}

VertexStreamSource GfxDevice::GetDefaultVertexBuffer(GfxDefaultVertexBufferType type, size_t vertexCount)
{
    GfxBuffer*& buffer = m_DefaultVertexBuffers[type];
    if (buffer == nullptr)
        buffer = CreateVertexBuffer();
    VertexStreamSource stream;
    stream.buffer = buffer;
    stream.stride = 8;
    if (buffer == nullptr)
        return stream;
    const size_t n = std::max<size_t>(vertexCount, 1);
    if (buffer->GetBufferSize() >= 8 * n)
        return stream;
    size_t elements = 1;
    while (elements < n)
        elements *= 2;
    static const uint8_t kElements[kDefaultVertexBufferTypeCount][8] = {
        { 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00 },  // opaque white colour first
        { 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00 },
    };
    dynamic_array<uint8_t> data(kMemTempAlloc);
    data.resize_uninitialized(8 * elements);
    for (size_t i = 0; i < elements; ++i)
        std::memcpy(data.data() + 8 * i, kElements[type], 8);
    UpdateBuffer(buffer, kGfxBufferModeImmutable, kGfxBufferLabelInternal, 8 * elements, data.data(), 0);
    return stream;
}

void GfxDevice::CommonReloadResources(unsigned flags)
{
    GfxTextureService* textures = GetGfxTextureService();
    if ((flags & 4) != 0 && textures != nullptr)
        textures->ReloadAllTextures(true, true, false);
    if ((flags & 2) != 0)
        ErrorString("Cannot reload shaders on this platform");
    if ((flags & 1) != 0 && textures != nullptr)
        textures->ReleaseAllRenderTextures();
}

void GfxDevice::FlipRectForViewport(RectT<int>& rect, int targetHeight)
{
    const int top = targetHeight - rect.y;
    const int bottom = top - rect.height;
    rect.y = std::max(std::min(bottom, top), 0);
    rect.height = std::max(std::max(bottom, top) - rect.y, 0);
}
