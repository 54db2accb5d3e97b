#pragma once
// The abstract graphics device: every draw, state change, buffer, texture,
// render-surface and frame operation of the engine goes through the one
// current device. A back-end derives from it, supplies the pure operations and
// may override the others; the base owns the state every back-end shares (the
// built-in shader values, the frame statistics, the frame and target flags,
// the immediate-mode drawer, the dynamic vertex buffer, the geometry jobs and
// the dynamic-batching accumulator) and implements the shared behaviour.
// Operations a back-end does not support answer null, 0 or false, or do nothing.
//
// InitializeGfxDevice creates the device for the rendering API the shell
// selected (the OpenGL ES device, whose library installs its constructor), or
// the headless null device (GfxDeviceNull.h) in batch mode.
//
// Threads: every operation on the thread that owns the device (the main
// thread); CreateTextureID and CreateComputeBufferID from any thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"  // AsyncFence
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Types/GfxComputeTypes.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/ThreadSharedObject.h"
#include "Runtime/Utilities/UniqueIDGenerator.h"

class DrawImmediate;
class DynamicVBO;
class GpuProgram;
class GpuProgramParameters;
class GPUSkinPoseBuffer;
class ImageReference;
class ShaderPropertySheet;
struct CreateGpuProgramOutput;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceRasterState;
struct DeviceStencilState;
struct GfxBlendState;
struct GfxDepthState;
struct GfxRasterState;
struct GfxRenderTargetSetup;
struct GfxStencilState;
namespace DadedoRoz { class SubProgram; }

// The back-end's buffer object; this layer relies on the list link, the target and the size.
class GfxBuffer
{
public:
    virtual ~GfxBuffer() {}
    GfxBufferTarget GetTarget() const { return m_Target; }
    size_t GetBufferSize() const { return m_BufferSize; }

    GfxBuffer* m_Next = nullptr;
    GfxBuffer** m_PrevLink = nullptr;  // the link that points here; null when unlinked
    GfxBufferTarget m_Target = kGfxBufferTargetVertex;
    size_t m_BufferSize = 0;
};

// The bone matrices of one mesh skinned on the GPU; the back-end's own.
class GPUSkinPoseBuffer
{
public:
    virtual int GetBoneCount() const { return m_BoneCount; }
    virtual ~GPUSkinPoseBuffer() {}

protected:
    int m_BoneCount = 0;
};

// The device-independent head of every render-surface record; a back-end
// appends its own fields (the whole record is RenderSurfaceStructMemorySize bytes).
struct RenderSurfaceBase
{
    TextureID textureID;
    int32_t width;
    int32_t height;
    int32_t depth;        // slice count; 1 for depth surfaces
    int32_t samples;      // 1 after allocation
    uint32_t flags;       // kSurfaceCreateFailed when the back-end could not create it
    int32_t dim;          // TextureDimension
    uint8_t loadAction;   // one-shot, consumed by the next render-target setup
    uint8_t storeAction;
    uint8_t colorSurface; // 1 colour, 0 depth
    uint8_t backBuffer;   // 1 for the window's surfaces, never destroyed
};
enum { kSurfaceCreateFailed = 0x40 };

// What the shell tells the engine about a surface it made.
struct RenderSurfaceDesc
{
    int width = 0;
    int height = 0;
    int depth = 1;
    int samples = 1;
    bool backBuffer = false;
};

struct RenderSurfaceHandle
{
    RenderSurfaceBase* object = nullptr;

    RenderSurfaceHandle() = default;
    explicit RenderSurfaceHandle(RenderSurfaceBase* surface) : object(surface) {}
    bool IsValid() const { return object != nullptr; }
    void Reset() { object = nullptr; }
};

class SharedMeshData;  // Runtime/Graphics/Mesh/SharedMeshData.h
class SharedTextureData;  // Runtime/Graphics/SharedTextureData.h
struct GfxDeviceAsyncCommand
{
    class Arg : public ThreadSharedObject {};
};

class GfxDevice
{
public:
    enum ImmediateShapeType { kShapeBox = 0, kShapeSphere = 1 };
    typedef int PresentMode;  // 0: present at the start of the next frame; 1: right after drawing

    GfxDevice();
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    virtual void InvalidateState();
    virtual void BeforePluginRender();
    virtual void AfterPluginRender();
    virtual int GetDeviceLevel() const { return 0; }
    virtual void SetMaxBufferedFrames(int frames) { m_MaxBufferedFrames = frames; }
    virtual void Clear(unsigned clearFlags, const ColorRGBAf& color, float depth, unsigned stencil) = 0;
    virtual void SetInvertProjectionMatrix(bool invert);
    virtual void RenderTargetBarrier() {}
    virtual DeviceBlendState* CreateBlendState(const GfxBlendState& state) = 0;
    virtual DeviceDepthState* CreateDepthState(const GfxDepthState& state) = 0;
    virtual DeviceStencilState* CreateStencilState(const GfxStencilState& state) = 0;
    virtual DeviceRasterState* CreateRasterState(const GfxRasterState& state) = 0;
    virtual void SetBlendState(const DeviceBlendState* state) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int stencilRef) = 0;
    virtual void SetStencilRefWhenStencilWasSkipped(int stencilRef) { m_StencilRefWhenStencilWasSkipped = stencilRef; }
    virtual void SetSRGBWrite(bool enable) = 0;
    virtual bool GetSRGBWrite() = 0;
    virtual void SetUserBackfaceMode(bool enable) = 0;
    bool GetUserBackfaceMode() const { return m_UserBackfaceMode; }
    virtual void SetForceCullMode(CullMode mode) = 0;
    virtual void SetWireframe(bool wire) = 0;
    virtual bool GetWireframe() const = 0;
    virtual void SetWorldMatrixAndType(const Matrix4x4f& matrix, TransformType type);
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetViewMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0;
    virtual const Matrix4x4f& GetWorldViewMatrix() const = 0;
    virtual const Matrix4x4f& GetWorldMatrix() const = 0;
    virtual const Matrix4x4f& GetViewMatrix() const = 0;
    virtual const Matrix4x4f& GetProjectionMatrix() const = 0;
    virtual const Matrix4x4f& GetDeviceProjectionMatrix() const = 0;
    virtual void CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, bool keepAsIs, bool invertY) const;
    virtual void SetLODFade(float fade);
    virtual void SetBackfaceMode(bool backface) = 0;
    virtual void SetViewport(const RectT<int>& rect) = 0;
    virtual const RectT<int>& GetViewport() const = 0;
    virtual void SetScissorRect(const RectT<int>& rect) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual const RectT<int>& GetScissorRect() const = 0;
    virtual void SetTextures(ShaderType shaderType, int count, const GfxTextureParam* textures) = 0;
    virtual void SetTextureParams(TextureID texture, TextureDimension dim, TextureFilterMode filter, TextureWrapMode wrap,
                                  int anisoLevel, float mipBias, bool hasMipMap, TextureColorSpace colorSpace,
                                  ShadowSamplingMode shadowSamplingMode) = 0;
    virtual void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) = 0;
    virtual void SetShaderPropertiesShared(const ShaderPropertySheet& properties) { SetShaderPropertiesCopied(properties); }
    virtual GpuProgram* CreateGpuProgram(ShaderGpuProgramType type, const dynamic_array<unsigned char>& source, CreateGpuProgramOutput& output);
    virtual void SetShadersMainThread(DadedoRoz::SubProgram** programs, const ShaderPropertySheet* localProps, const ShaderPropertySheet* globalProps) = 0;
    virtual bool IsShaderActive(ShaderType type) const = 0;
    virtual void DestroySubProgram(DadedoRoz::SubProgram* subprogram) = 0;
    virtual void DestroyGpuProgram(const GpuProgram* program);
    virtual void SetConstantBufferInfo(int id, int size) {}
    virtual GfxBuffer* CreateIndexBuffer() { return nullptr; }
    virtual GfxBuffer* CreateVertexBuffer() { return nullptr; }
    virtual void UpdateBuffer(GfxBuffer* buffer, GfxBufferMode mode, GfxBufferLabel label, size_t size, const void* data, unsigned flags) {}
    virtual void* BeginBufferWrite(GfxBuffer* buffer, size_t offset = 0, size_t size = 0) { return nullptr; }
    virtual void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten) {}
    virtual void DeleteBuffer(GfxBuffer* buffer) {}
    virtual VertexDeclaration* GetVertexDeclaration(const VertexChannelsInfo& channels) { return nullptr; }
    virtual void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* vertexStreams, int vertexStreamCount,
                             const DrawBuffersRange* drawRanges, int drawRangeCount, VertexDeclaration* vertexDecl,
                             const ChannelAssigns& channels) {}
    virtual void ScheduleGeometryJobsInternal(GeometryJobFunc* geometryJobFunc, const GeometryJobInstruction* instructions, unsigned instructionCount);
    virtual void ScheduleDynamicVBOGeometryJobsInternal(GeometryJobFunc* geometryJobFunc, GeometryJobInstruction* instructions, unsigned instructionCount,
                                                        GfxPrimitiveType topology, DynamicVBOChunkHandle* chunk);
    virtual void PutGeometryJobFence(UniqueSmallID fence);
    virtual void EndGeometryJobFrame();
    virtual void AddStaticBatchStats(unsigned triangles, unsigned vertices, unsigned meshes);
    virtual void BeginDynamicBatching(const ChannelAssigns& shaderChannels, unsigned channelMask, unsigned stride, VertexDeclaration* vertexDecl,
                                      size_t maxVertices, size_t maxIndices, GfxPrimitiveType topology);
    virtual void DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, unsigned firstVertex, unsigned vertexCount,
                                  const unsigned short* indices, unsigned indexCount, GfxTransformVerticesFlags flags);
    virtual void EndDynamicBatching(TransformType transformType);
    virtual void AddBatchingStats(int batchedTris, int batchedVerts, int batchedCalls);
    virtual void AddSetPassStat();
    virtual void ReleaseSharedMeshData(SharedMeshData* data);
    virtual void ReleaseSharedTextureData(SharedTextureData* data);
    virtual void ReleaseAsyncCommandHeader(GfxDeviceAsyncCommand::Arg* header);
    virtual GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() { return nullptr; }
    virtual void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer) {}
    virtual void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer, const Matrix4x4f* boneMatrices, int boneCount) {}
    virtual void SkinOnGPU(const VertexStreamSource& sourceMesh, GfxBuffer* skinBuffer, GPUSkinPoseBuffer* poseBuffer,
                           GfxBuffer* destBuffer, int vertexCount, int bonesPerVertex, unsigned channelMask, bool lastThisFrame) {}
    virtual void SetRenderTargets(const GfxRenderTargetSetup& targets) = 0;
    virtual RenderSurfaceHandle CreateRenderColorSurface(TextureID textureID, int width, int height, int samples, int depth,
                                                         TextureDimension dim, RenderTextureFormat format, unsigned createFlags);
    virtual RenderSurfaceHandle CreateRenderDepthSurface(TextureID textureID, int width, int height, int samples,
                                                         TextureDimension dim, DepthBufferFormat depthFormat, unsigned createFlags);
    virtual void DestroyRenderSurface(RenderSurfaceHandle& surface);
    virtual void ResolveColorSurface(RenderSurfaceHandle srcHandle, RenderSurfaceHandle dstHandle) = 0;
    virtual void ResolveDepthIntoTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle depthHandle) {}
    virtual void DiscardContents(RenderSurfaceHandle& surface) = 0;
    virtual void IgnoreNextUnresolveOnCurrentRenderTarget() {}
    virtual void IgnoreNextUnresolveOnRS(RenderSurfaceHandle surface) {}
    virtual RenderSurfaceHandle GetActiveRenderColorSurface(int index) const = 0;
    virtual RenderSurfaceHandle GetActiveRenderDepthSurface() const = 0;
    virtual int GetActiveRenderTargetCount() const = 0;
    virtual int GetActiveRenderSurfaceWidth() const;
    virtual int GetActiveRenderSurfaceHeight() const;
    virtual RenderSurfaceHandle GetBackBufferColorSurface() { return RenderSurfaceHandle(m_BackBufferColorSurface); }
    virtual RenderSurfaceHandle GetBackBufferDepthSurface() { return RenderSurfaceHandle(m_BackBufferDepthSurface); }
    virtual void SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth);
    virtual size_t RenderSurfaceStructMemorySize(bool colorSurface) = 0;
    virtual RenderSurfaceBase* AllocRenderSurface(bool colorSurface);
    virtual void DeallocRenderSurface(RenderSurfaceBase* surface);
    virtual bool CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, RenderTextureFormat format) = 0;
    virtual bool CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, DepthBufferFormat format) = 0;
    virtual void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface) = 0;
    virtual void CopyRenderSurfaceDesc(RenderSurfaceBase* dst, const RenderSurfaceBase* src);
    virtual bool IsRenderTargetConfigValid(unsigned width, unsigned height, RenderTextureFormat colorFormat, DepthBufferFormat depthFormat);
    virtual void SetSurfaceFlags(RenderSurfaceHandle surface, unsigned flags, unsigned keepFlags) = 0;
    virtual TextureID CreateTextureID();
    // The next ID of the count every device's CreateTextureID draws from, for
    // code that runs before any device exists.
    static TextureID CreateTextureIDWithoutDevice();
    virtual void FreeTextureID(TextureID texture) {}
    virtual void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture, TextureDimension dim);
    virtual void UnregisterNativeTexture(TextureID texture);
    virtual void UploadTexture2D(TextureID texture, TextureDimension dimension, const unsigned char* srcData, int srcSize, int width, int height,
                                 TextureFormat format, int mipCount, unsigned uploadFlags, TextureUsageMode usageMode, TextureColorSpace colorSpace) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const unsigned char* srcData, int srcSize, int mipLevel, int x, int y, int width, int height,
                                        TextureFormat format, TextureColorSpace colorSpace) = 0;
    virtual void UploadTextureCube(TextureID texture, const unsigned char* srcData, int srcSize, int faceDataSize, int size,
                                   TextureFormat format, int mipCount, unsigned uploadFlags, TextureColorSpace colorSpace) = 0;
    virtual void UploadTexture3D(TextureID texture, const unsigned char* srcData, int srcSize, int width, int height, int depth,
                                 TextureFormat format, int mipCount, unsigned uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;
    virtual std::pair<int, int> CreateSparseTexture(TextureID texture, int width, int height, TextureFormat format, int mipCount, TextureColorSpace colorSpace);
    virtual void UploadSparseTextureTile(TextureID texture, int tileX, int tileY, int mip, const unsigned char* srcData, int srcSize, int srcPitch) {}
    virtual PresentMode GetPresentMode() = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentFrame() = 0;
    virtual void PresentFrame(const ChannelAssigns* channels) { PresentFrame(); }
    virtual void SwapDynamicVBOBuffers(unsigned frameIndex);
    virtual bool IsValidState() = 0;
    virtual bool HandleInvalidState() { return true; }
    virtual void ResetDynamicResources() {}
    virtual void FinishRendering() = 0;
    virtual unsigned InsertCPUFence() { return 0; }
    virtual unsigned GetNextCPUFence() { return 0; }
    virtual void WaitOnCPUFence(unsigned fence) {}
    virtual void AcquireThreadOwnership() {}
    virtual void ReleaseThreadOwnership() {}
    virtual void ImmediateShape(float x, float y, float z, float size, ImmediateShapeType shape);
    virtual void ImmediateVertex(float x, float y, float z);
    virtual void ImmediateNormal(float x, float y, float z);
    virtual void ImmediateColor(float r, float g, float b, float a);
    virtual void ImmediateTexCoordAll(float x, float y, float z);
    virtual void ImmediateTexCoord(int unit, float x, float y, float z);
    virtual void ImmediateBegin(GfxPrimitiveType type, const ChannelAssigns* channels);
    virtual void ImmediateEnd();
    // Reads a rectangle of the back buffer (rows from the bottom) into width * height RGBA32 pixels.
    virtual bool CaptureScreenshot(int left, int bottom, int width, int height, unsigned char* rgba32) = 0;
    virtual bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY) = 0;
    virtual void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width, int height) = 0;
    virtual void BeforeDrawCall() = 0;
    virtual void AfterDrawCall() {}
    virtual void SetActiveContext(void* context) {}
    virtual void ResetFrameStats() { m_Stats.ResetFrame(); }
    virtual void BeginFrameStats() { m_Stats.BeginFrameStats(); }
    virtual void EndFrameStats() { m_Stats.EndClientFrameStats(); }
    virtual void SaveDrawStats();
    virtual void RestoreDrawStats();
    virtual void SynchronizeStats() {}
    virtual void SetGlobalDepthBias(float bias, float slopeBias);
    virtual void SetTextureName(TextureID texture, const char* name) {}
    virtual void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) {}
    virtual void SetBufferName(GfxBuffer* buffer, const char* name) {}
    virtual void SetGpuProgramName(GpuProgram* program, const char* name) {}
    virtual void ReloadResources() = 0;
    virtual void WakeRenderThread() {}
    virtual RenderTextureFormat GetDefaultRTFormat() const { return (RenderTextureFormat)0; }
    virtual RenderTextureFormat GetDefaultHDRRTFormat() const { return (RenderTextureFormat)2; }
    virtual void* GetNativeGfxDevice() { return nullptr; }
    virtual intptr_t GetNativeTexturePointer(TextureID texture) { return 0; }
    virtual void InsertCustomMarker(int eventId);
    virtual void InsertCustomMarkerCallback(void (*callback)(int), int eventId);
    virtual ComputeBufferID CreateComputeBufferID();
    virtual void FreeComputeBufferID(ComputeBufferID id) {}
    // The compute interface is the back-end's to fill.
    virtual void SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size) {}
    virtual void GetComputeBufferData(ComputeBufferID buffer, void* dest, size_t destSize) {}
    virtual void CopyComputeBufferCount(ComputeBufferID src, ComputeBufferID dst, unsigned dstOffset) {}
    virtual void SetRandomWriteTargetTexture(int index, TextureID texture) {}
    virtual void SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer) {}
    virtual void ClearRandomWriteTargets() {}
    virtual bool HasActiveRandomWriteTarget() const { return false; }
    virtual ComputeProgramHandle CreateComputeProgram(const unsigned char* code, size_t codeSize) { return ComputeProgramHandle(); }
    virtual void DestroyComputeProgram(ComputeProgramHandle& program) {}
    // Fills the kernel from the program's reflection; preserveSlots keeps the
    // kernel's resources and only rebinds (or drops) them.
    virtual void ResolveComputeProgramResources(ComputeProgramHandle program, ComputeShaderKernel& kernel, std::vector<ComputeShaderCB>& constantBuffers,
                                                std::vector<ComputeShaderParam>& uniforms, bool preserveSlots) {}
    virtual void CreateComputeConstantBuffers(unsigned count, const unsigned* sizes, ConstantBufferHandle* outBuffers) {}
    virtual void DestroyComputeConstantBuffers(unsigned count, ConstantBufferHandle* buffers) {}
    virtual void CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, unsigned flags) {}
    virtual void DestroyComputeBuffer(ComputeBufferID handle) {}
    virtual void SetComputeUniform(ComputeProgramHandle program, ComputeShaderParam& param, size_t size, const void* data) {}
    virtual void UpdateComputeConstantBuffers(unsigned count, ConstantBufferHandle* buffers, unsigned dirtyMask, size_t dataSize, const unsigned char* data,
                                              const unsigned* sizes, const unsigned* offsets, const int* bindPoints) {}
    // Random-write entries with a negative bind point are textures on the
    // image unit of the bind point without its top bit.
    virtual void UpdateComputeResources(unsigned textureCount, const TextureID* textures, const TextureDimension* textureDims,
                                        const int* textureBindPoints, unsigned samplerCount, const unsigned* samplers, unsigned bufferCount,
                                        const ComputeBufferID* buffers, const int* bufferBindPoints, const ComputeBufferCounter* bufferCounters,
                                        unsigned randomWriteCount, const ComputeBufferID* randomWriteBuffers, const TextureID* randomWriteTextures,
                                        const TextureDimension* randomWriteDims, const int* randomWriteBindPoints,
                                        const ComputeBufferCounter* randomWriteCounters) {}
    virtual void SetComputeProgram(void* program) {}
    virtual void DispatchComputeProgram(ComputeProgramHandle program, unsigned threadGroupsX, unsigned threadGroupsY, unsigned threadGroupsZ) {}
    virtual void DrawNullGeometry(GfxPrimitiveType topology, int vertexCount, int instanceCount) {}
    virtual void DrawNullGeometryIndirect(GfxPrimitiveType topology, ComputeBufferID bufferHandle, unsigned bufferOffset) {}
    virtual void SetStereoTarget(StereoscopicEye eye) {}
    virtual void BeginFrameVR(unsigned frame) {}
    virtual void EndFrameVR(unsigned frame) {}
    virtual void EndEyeVR(unsigned eye) {}
    virtual int GetMultiGPUCount() { return 1; }
    virtual int GetCurrentGPU() { return 0; }
    virtual void ActivateDisplay(unsigned displayId) {}
    virtual bool SetDisplayTarget(unsigned displayId) { return false; }
    virtual void AsyncResourceUpload(int timeSliceMs, int bufferSizeMB);
    virtual void SyncAsyncResourceUpload(TextureID texture, AsyncFence fence, int bufferSizeMB);
    virtual void CopyContextDataFrom(const GfxDevice* other);
    virtual void ExecuteAsync(void (*function)(void*), GfxDeviceAsyncCommand::Arg* argument, JobFence& fence);
    virtual DynamicVBO* CreateDynamicVBO() = 0;

    // ---- shared state and helpers (not virtual)
    GfxDeviceRenderer GetRenderer() const { return (GfxDeviceRenderer)m_Renderer; }
    // The renderer field itself, which the back-end sets when it initialises.
    const int& GetRendererField() const { return m_Renderer; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    bool IsThreadable() const { return m_IsThreadable; }
    bool GetInvertProjectionMatrix() const { return m_InvertProjectionMatrix; }
    int GetActiveCubemapFace() const { return m_ActiveCubemapFace; }
    int GetMaxBufferedFrames() const { return m_MaxBufferedFrames; }
    // Unique for the process's lifetime (from 1): what a cache of objects this
    // device made, its vertex declarations, checks before reusing them, since a
    // later device may take the address of a destroyed one.
    uint64_t GetDeviceSerial() const { return m_DeviceSerial; }
    float GetGlobalDepthBias() const { return m_GlobalDepthBias; }
    float GetGlobalSlopeDepthBias() const { return m_GlobalSlopeDepthBias; }
    int GetStencilRefWhenStencilWasSkipped() const { return m_StencilRefWhenStencilWasSkipped; }

    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetFrameStats() const { return m_Stats; }
    const GfxDeviceStats& GetSavedStats() const { return m_SavedStats; }
    const BuiltinShaderParamIndices& GetBuiltinParamIndices(ShaderType stage) const { return *m_BuiltinParamIndices[stage]; }
    UniqueIDGenerator& GetGeometryJobIDs() { return m_GeometryJobIDs; }
    // The geometry-job tasks, for a render-thread worker that schedules jobs
    // on this device for a client.
    GeometryJobTasks& GetGeometryJobTasks() { return m_GeometryJobs; }
    dynamic_array<uint8_t>& GetParamBuffer() { return m_ParamBuffer; }
    // The buffers this device made, newest first (OnCreateBuffer), by target.
    GfxBuffer* GetFirstBuffer(GfxBufferTarget target) const { return *m_BufferLists[target]; }

    // Creates the dynamic VBO with CreateDynamicVBO on first use.
    DynamicVBO& GetDynamicVBO();
    void DeleteDynamicVBO();
    // Deletes the immediate-mode drawer and the default vertex buffers; back-ends
    // call it (and DeleteDynamicVBO) from their destructors.
    void CleanupSharedBuffers();
    void OnCreateBuffer(GfxBuffer* buffer);
    void OnDeleteBuffer(GfxBuffer* buffer);
    // A stream of 8-byte elements for vertexCount vertices a mesh lacks.
    VertexStreamSource GetDefaultVertexBuffer(GfxDefaultVertexBufferType type, size_t vertexCount);
    // Bit 2 reloads textures, bit 1 reports that shaders cannot be reloaded,
    // bit 0 releases render textures, in that order.
    void CommonReloadResources(unsigned flags);
    // Between top-left and bottom-left origin for a target of that height.
    static void FlipRectForViewport(RectT<int>& rect, int targetHeight);
    static int GetMaxStaticBatchIndices() { return 0xC000; }

    // Parameterless functions other subsystems register: resources to make
    // after device creation, to clean up before destruction, dynamic
    // resources to reset.
    static CallbackArray<> InitializeGfxDeviceResourcesCallbacks;
    static CallbackArray<> CleanupGfxDeviceResourcesCallbacks;
    static CallbackArray<> ResetGfxDeviceDynamicResourcesCallbacks;

protected:
    void OnCreate();
    void OnDelete();

    // 1
    BuiltinShaderParamValues m_BuiltinParamValues;
    // 2, 3
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    // 4-6
    bool m_InsideFrame = false;
    bool m_IsRecording = false;
    bool m_IsThreadable = false;
    // 7
    int m_ActiveCubemapFace = -1;
    // 8
    GfxBuffer* m_DefaultVertexBuffers[kDefaultVertexBufferTypeCount] = {};
    // 9, 10
    const BuiltinShaderParamIndices* m_BuiltinParamIndices[kShaderTypeCount];
    BuiltinShaderParamIndices m_NullBuiltinParamIndices;
    // 11-15
    float m_GlobalDepthBias = 0.0F;
    float m_GlobalSlopeDepthBias = 0.0F;
    int m_StencilRefWhenStencilWasSkipped = 0;
    bool m_InvertProjectionMatrix = false;
    bool m_UserBackfaceMode = false;
    int m_ForceCullMode = -1;
    // 16-18
    int m_Renderer = kGfxRendererNone;
    int m_MaxBufferedFrames = 0;
    uint64_t m_DeviceSerial;
    int m_BackEndValue = 0;  // set by back-ends, copied by a threaded client; unread here
    // 19
    RenderSurfaceBase* m_BackBufferColorSurface = nullptr;
    RenderSurfaceBase* m_BackBufferDepthSurface = nullptr;
    // 20-24
    DrawImmediate* m_DrawImmediate = nullptr;
    GeometryJobTasks m_GeometryJobs;
    UniqueIDGenerator m_GeometryJobIDs;
    dynamic_array<uint8_t> m_ParamBuffer;
    DynamicVBO* m_DynamicVBO = nullptr;
    // 25: list heads, each a link to the newest buffer of its target
    GfxBuffer** m_BufferLists[kGfxBufferTargetCount] = {};
    // 26: the dynamic-batching accumulator
    bool m_BatchActive = false;
    uint64_t m_BatchStartTicks = 0;
    ChannelAssigns m_BatchChannels;
    uint32_t m_BatchChannelMask = 0;
    size_t m_BatchMaxVertices = 0;
    size_t m_BatchMaxIndices = 0;
    size_t m_BatchVertexCount = 0;
    size_t m_BatchIndexCount = 0;
    size_t m_BatchMeshCount = 0;
    GfxPrimitiveType m_BatchTopology = kPrimitiveTriangles;
    size_t m_BatchStride = 0;
    DynamicVBOChunkHandle m_BatchChunk;
    uint8_t* m_BatchVertexWrite = nullptr;
    uint16_t* m_BatchIndexWrite = nullptr;
    VertexDeclaration* m_BatchVertexDecl = nullptr;

    static std::atomic<int> ms_TextureIDGenerator;
    static std::atomic<int> ms_ComputeBufferIDGenerator;
};

// The base of devices a render thread can own: they take prepared parameter
// buffers, so SetShadersMainThread is refused.
class GfxThreadableDevice : public GfxDevice
{
public:
    void SetShadersMainThread(DadedoRoz::SubProgram** programs, const ShaderPropertySheet* localProps, const ShaderPropertySheet* globalProps) override;
    virtual void OnDeviceCreated(bool callingFromRenderThread) {}
    // Binds each of the six stages' program with its table and prepared values.
    virtual void SetShadersThreadable(GpuProgram** programs, const GpuProgramParameters** params, const unsigned char* const* paramsBuffer) = 0;
};

bool IsGfxDevice();
// The current device (null before creation); neither checks.
GfxDevice& GetGfxDevice();
GfxDevice* GetUncheckedGfxDevice();
// Installs the current device (not owned; null removes it).
void SetGfxDevice(GfxDevice* device);
// The real device behind a threaded client, else the current one.
GfxDevice& GetRealGfxDevice();
GfxDevice* GetUncheckedRealGfxDevice();
// Sets the real device and makes the calling thread its owner.
void SetRealGfxDevice(GfxDevice* device);
void SetRealGfxDeviceThreadOwnership();
// True without a real device, else whether the calling thread owns it.
bool IsRealGfxDeviceThreadOwner();
void DestroyRealGfxDevice();
void SetGfxThreadingMode(GfxThreadingMode mode);
GfxThreadingMode GetGfxThreadingMode();

// Device creation flags: 1 threaded, 2 passed on to the back-end's
// constructor, 4 the real device made directly (no client; always, as no
// threading mode is forced), 8 and 16 the client's own (no real device; a
// worker without a thread). 32 is InitializeGfxDevice's alone: the new
// device not made current. The client's maker gets bits 0 to 4 only, so that
// it never reads 32 as its own 0x20 (no worker, never wait).
enum
{
    kGfxCreateThreaded = 1 << 0,
    kGfxCreateDeviceFlag = 1 << 1,
    kGfxCreateDirect = 1 << 2,
    kGfxCreateClientFlagsMask = 0x1F,
    kGfxCreateDontMakeCurrent = 1 << 5,
};
// A request to force threaded rendering on (> 0) or off (< 0); creation resets
// it to 0 before it is read, so it never forces anything.
extern int g_ForcedGfxThreadingMode;

// The back-end constructors above this library: the OpenGL ES device's
// library installs its own (at the level the shell's selection gives) before
// creation; null when the back-end's start failed.
typedef GfxDevice* GfxDeviceMaker();
void SetGLESGfxDeviceMaker(GfxDeviceMaker* maker);
// The Metal device's constructor (CreateMetalGfxDevice, library
// GfxDeviceMetal), which start-up installs beside the OpenGL ES maker.
void SetMetalGfxDeviceMaker(GfxDeviceMaker* maker);
// The threaded client's creation (CreateClientGfxDevice, library
// GfxDeviceThreaded), which start-up installs beside the OpenGL ES maker:
// with flag 4 it makes the real device directly. Without a maker no device
// is made.
typedef GfxDevice* ClientGfxDeviceMaker(GfxDeviceRenderer renderer, unsigned flags);
void SetClientGfxDeviceMaker(ClientGfxDeviceMaker* maker);
// What creation touches of the player settings, which live above the device:
// start-up installs the lookup; without one nothing is read.
typedef const void* GfxPlayerSettingsQuery();
void SetGfxPlayerSettingsQuery(GfxPlayerSettingsQuery* query);

// The back-end for a renderer: 8, 11 and 17 the OpenGL ES device, 16 the
// Metal device, every other value none. The bool is unused.
GfxDevice* CreateRealGfxDevice(GfxDeviceRenderer renderer, bool flag);
// The player's graphics start-up: runs the callbacks registered before device
// creation, makes the device for the shell's selected API (2 OpenGL ES 2.0,
// 3 OpenGL ES 3.x, 4 Metal; anything else none) directly on the calling
// thread, or the null device in batch mode ("-batchmode"), and unless flag 32
// is given makes it current; then caches the colour space, completes the
// capabilities, makes the texture-ID and render-texture maps, activates the
// back buffer, reports the renderer to plug-ins, runs the resource
// callbacks and sends plug-ins the initialise event. Null (and nothing of
// that done) when no device could be made or one was made already.
GfxDevice* InitializeGfxDevice(unsigned flags);
// Sends plug-ins the shutdown event, runs the resource clean-up callbacks,
// removes the device InitializeGfxDevice made and deletes it (the OpenGL ES
// device makes its context current first); nothing otherwise.
void DestroyGfxDevice();
// Test hook: the next devices created report an OpenGL ES 3.0 context of
// version 0.0, which the GPU support check refuses.
void SetGfxDeviceGPURefusedForTests(bool refused);
