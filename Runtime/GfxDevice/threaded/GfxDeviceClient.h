#pragma once
// The device the engine talks to when device calls are to run on a render
// thread: it implements the whole device interface and, for every call,
// answers from the state it mirrors, asks the real device directly, calls the
// real device at once (when it does not serialize), or writes the call into
// the threaded command stream (ThreadedCommands.h), which the worker replays
// on the real device. Callers get the same results either way; the client's
// own objects (ClientDeviceObjects.h) stand for real objects that may not
// exist yet.
//
// Creation flags: 0x01 threaded (the 8 MiB ring; serializes while no thread
// holds the real device), 0x02 passed on to the real device's creation, 0x04
// no client (the real device directly), 0x08 no real device and no worker,
// 0x10 a worker without a thread of its own, 0x20 never wait for a worker.
//
// Between BeginRecording and EndRecording every call is written into a
// growable recording instead, which becomes a display list
// (ThreadedDisplayList.h).
//
// Threads: one thread at a time, the main thread; it is the ring's only writer.

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/threaded/ClientDeviceObjects.h"
#include "Runtime/GfxDevice/threaded/ThreadedCommandStream.h"
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"

class GfxDeviceWorker;

class GfxDeviceClient : public GfxDevice
{
public:
    enum
    {
        kFlagThreaded = 0x01,
        kFlagDeviceFlag = 0x02,
        kFlagDirect = 0x04,
        kFlagNoRealDevice = 0x08,
        kFlagWorkerWithoutThread = 0x10,
        kFlagNeverWait = 0x20,
    };

    GfxDeviceClient(bool threaded, unsigned flags);
    ~GfxDeviceClient() override;

    // Attaches the real device (its renderer, buffered frames and back-buffer
    // surfaces; the fast states made on it directly), or detaches it for null.
    void SetRealGfxDevice(GfxThreadableDevice* device);
    GfxThreadableDevice* GetRealDevice() const { return m_RealDevice; }
    bool IsThreaded() const { return m_Threaded; }
    bool IsSerializing() const { return m_Serialize; }
    // The stream commands are written into; null for a client that neither
    // is threaded nor records.
    ThreadedStreamBuffer* GetCommandQueue() const { return m_CommandQueue; }
    unsigned GetCreationFlags() const { return m_Flags; }
    // The worker replaying the ring (null with creation flag 0x08 or 0x20).
    GfxDeviceWorker* GetWorker() const { return m_Worker; }

    // Records the calls up to EndRecording; one level only.
    bool BeginRecording();
    // Ends the recording, plays it once with `properties` and hands back the
    // list (true), or, when it held something that must run only once, no
    // list (false).
    bool EndRecording(GfxDisplayList** outList, const ShaderPropertySheet& properties);
    bool IsRecording() const { return m_RecordingDepth > 0; }
    // A called display list: the stages its programs left active, and its
    // reference held by the list being recorded.
    void UpdateShadersActive(const bool active[kShaderTypeCount]);
    void NoteCalledDisplayList(ThreadedDisplayList* list);
    void SetStencilRefWhenStencilWasSkipped(int stencilRef) override;

    // ---- the device interface
    void InvalidateState() override;
    void BeforePluginRender() override {}
    void AfterPluginRender() override {}
    int GetDeviceLevel() const override;
    void SetMaxBufferedFrames(int frames) override;
    void Clear(unsigned clearFlags, const ColorRGBAf& color, float depth, unsigned stencil) override;
    void SetInvertProjectionMatrix(bool invert) override;
    void RenderTargetBarrier() override;
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override { return m_SRGBWrite; }
    void SetUserBackfaceMode(bool enable) override;
    void SetForceCullMode(CullMode mode) override;
    void SetWireframe(bool wire) override;
    bool GetWireframe() const override { return m_Wireframe; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() const override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_WorldMatrix; }
    const Matrix4x4f& GetViewMatrix() const override { return m_BuiltinParamValues.matrices[kShaderMatView]; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_ProjectionMatrix; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_BuiltinParamValues.matrices[kShaderMatProj]; }
    void SetLODFade(float fade) override;
    void SetBackfaceMode(bool backface) override;
    void SetViewport(const RectT<int>& rect) override;
    const RectT<int>& GetViewport() const override { return m_Viewport; }
    void SetScissorRect(const RectT<int>& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_ScissorState == 1; }
    const RectT<int>& GetScissorRect() const override { return m_ScissorRect; }
    void SetTextures(ShaderType shaderType, int count, const GfxTextureParam* textures) override;
    void SetTextureParams(TextureID texture, TextureDimension dim, TextureFilterMode filter, TextureWrapMode wrap, int anisoLevel, float mipBias,
                          bool hasMipMap, TextureColorSpace colorSpace, ShadowSamplingMode shadowSamplingMode) override;
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override;
    void SetShaderPropertiesShared(const ShaderPropertySheet& properties) override;
    GpuProgram* CreateGpuProgram(ShaderGpuProgramType type, const dynamic_array<unsigned char>& source, CreateGpuProgramOutput& output) override;
    void SetShadersMainThread(DadedoRoz::SubProgram** programs, const ShaderPropertySheet* localProps, const ShaderPropertySheet* globalProps) override;
    bool IsShaderActive(ShaderType type) const override { return m_CurrentContext->shadersActive[type]; }
    void DestroySubProgram(DadedoRoz::SubProgram* subprogram) override;
    void DestroyGpuProgram(const GpuProgram* program) override;
    void SetConstantBufferInfo(int id, int size) override;
    GfxBuffer* CreateIndexBuffer() override;
    GfxBuffer* CreateVertexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, GfxBufferMode mode, GfxBufferLabel label, size_t size, const void* data, unsigned flags) override;
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset = 0, size_t size = 0) override;
    void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsInfo& channels) override;
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* vertexStreams, int vertexStreamCount, const DrawBuffersRange* drawRanges,
                     int drawRangeCount, VertexDeclaration* vertexDecl, const ChannelAssigns& channels) override;
    void ScheduleGeometryJobsInternal(GeometryJobFunc* geometryJobFunc, const GeometryJobInstruction* instructions, unsigned instructionCount) override;
    void ScheduleDynamicVBOGeometryJobsInternal(GeometryJobFunc* geometryJobFunc, GeometryJobInstruction* instructions, unsigned instructionCount,
                                                GfxPrimitiveType topology, DynamicVBOChunkHandle* chunk) override;
    void PutGeometryJobFence(UniqueSmallID fence) override;
    void EndGeometryJobFrame() override;
    void AddStaticBatchStats(unsigned triangles, unsigned vertices, unsigned meshes) override;
    void BeginDynamicBatching(const ChannelAssigns& shaderChannels, unsigned channelMask, unsigned stride, VertexDeclaration* vertexDecl,
                              size_t maxVertices, size_t maxIndices, GfxPrimitiveType topology) override;
    void DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, unsigned firstVertex, unsigned vertexCount,
                          const unsigned short* indices, unsigned indexCount, GfxTransformVerticesFlags flags) override;
    void EndDynamicBatching(TransformType transformType) override;
    void AddBatchingStats(int batchedTris, int batchedVerts, int batchedCalls) override;
    void AddSetPassStat() override;
    void ReleaseSharedMeshData(SharedMeshData* data) override;
    void ReleaseSharedTextureData(SharedTextureData* data) override;
    void ReleaseAsyncCommandHeader(GfxDeviceAsyncCommand::Arg* header) override;
    GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() override;
    void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer) override;
    void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer, const Matrix4x4f* boneMatrices, int boneCount) override;
    void SkinOnGPU(const VertexStreamSource& sourceMesh, GfxBuffer* skinBuffer, GPUSkinPoseBuffer* poseBuffer, GfxBuffer* destBuffer,
                   int vertexCount, int bonesPerVertex, unsigned channelMask, bool lastThisFrame) override;
    void SetRenderTargets(const GfxRenderTargetSetup& targets) override;
    void ResolveColorSurface(RenderSurfaceHandle srcHandle, RenderSurfaceHandle dstHandle) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle depthHandle) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    void IgnoreNextUnresolveOnCurrentRenderTarget() override { m_Targets.ResetActiveStates(); }
    void IgnoreNextUnresolveOnRS(RenderSurfaceHandle surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) const override { return RenderSurfaceHandle(m_Targets.GetColor(index)); }
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override { return RenderSurfaceHandle(m_Targets.GetDepth()); }
    int GetActiveRenderTargetCount() const override { return m_Targets.GetColorCount(); }
    int GetActiveRenderSurfaceWidth() const override { return m_Targets.GetWidth(); }
    int GetActiveRenderSurfaceHeight() const override { return m_Targets.GetHeight(); }
    void SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    size_t RenderSurfaceStructMemorySize(bool colorSurface) override { return sizeof(ClientDeviceRenderSurface); }
    RenderSurfaceBase* AllocRenderSurface(bool colorSurface) override;
    void DeallocRenderSurface(RenderSurfaceBase* surface) override;
    bool CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, RenderTextureFormat format) override;
    bool CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, DepthBufferFormat format) override;
    void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface) override;
    void CopyRenderSurfaceDesc(RenderSurfaceBase* dst, const RenderSurfaceBase* src) override;
    bool IsRenderTargetConfigValid(unsigned width, unsigned height, RenderTextureFormat colorFormat, DepthBufferFormat depthFormat) override;
    void SetSurfaceFlags(RenderSurfaceHandle surface, unsigned flags, unsigned keepFlags) override;
    void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture, TextureDimension dim) override;
    void UnregisterNativeTexture(TextureID texture) override;
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const unsigned char* srcData, int srcSize, int width, int height,
                         TextureFormat format, int mipCount, unsigned uploadFlags, TextureUsageMode usageMode, TextureColorSpace colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const unsigned char* srcData, int srcSize, int mipLevel, int x, int y, int width, int height,
                                TextureFormat format, TextureColorSpace colorSpace) override;
    void UploadTextureCube(TextureID texture, const unsigned char* srcData, int srcSize, int faceDataSize, int size, TextureFormat format,
                           int mipCount, unsigned uploadFlags, TextureColorSpace colorSpace) override;
    void UploadTexture3D(TextureID texture, const unsigned char* srcData, int srcSize, int width, int height, int depth, TextureFormat format,
                         int mipCount, unsigned uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    std::pair<int, int> CreateSparseTexture(TextureID texture, int width, int height, TextureFormat format, int mipCount,
                                            TextureColorSpace colorSpace) override;
    void UploadSparseTextureTile(TextureID texture, int tileX, int tileY, int mip, const unsigned char* srcData, int srcSize, int srcPitch) override;
    PresentMode GetPresentMode() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override { PresentFrame(nullptr); }
    void PresentFrame(const ChannelAssigns* channels) override;
    void SwapDynamicVBOBuffers(unsigned frameIndex) override;
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void ResetDynamicResources() override;
    void FinishRendering() override;
    unsigned InsertCPUFence() override;
    unsigned GetNextCPUFence() override;
    void WaitOnCPUFence(unsigned fence) override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(GfxPrimitiveType type, const ChannelAssigns* channels) override;
    void ImmediateEnd() override;
    bool CaptureScreenshot(int left, int bottom, int width, int height, unsigned char* rgba32) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width, int height) override;
    void BeforeDrawCall() override { m_Targets.OnBeforeDraw(m_Stats.m_Measuring); }
    void SetActiveContext(void* context) override;
    void ResetFrameStats() override;
    void BeginFrameStats() override;
    void EndFrameStats() override;
    void SaveDrawStats() override;
    void RestoreDrawStats() override;
    void SynchronizeStats() override;
    void SetGlobalDepthBias(float bias, float slopeBias) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    void SetBufferName(GfxBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    void ReloadResources() override {}
    void WakeRenderThread() override;
    RenderTextureFormat GetDefaultRTFormat() const override;
    RenderTextureFormat GetDefaultHDRRTFormat() const override;
    void* GetNativeGfxDevice() override;
    intptr_t GetNativeTexturePointer(TextureID texture) override;
    void InsertCustomMarker(int eventId) override;
    void InsertCustomMarkerCallback(void (*callback)(int), int eventId) override;
    void SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size) override;
    void GetComputeBufferData(ComputeBufferID buffer, void* dest, size_t destSize) override;
    void CopyComputeBufferCount(ComputeBufferID src, ComputeBufferID dst, unsigned dstOffset) override;
    void SetRandomWriteTargetTexture(int index, TextureID texture) override;
    void SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer) override;
    void ClearRandomWriteTargets() override;
    bool HasActiveRandomWriteTarget() const override;
    ComputeProgramHandle CreateComputeProgram(const unsigned char* code, size_t codeSize) override;
    void DestroyComputeProgram(ComputeProgramHandle& program) override;
    void ResolveComputeProgramResources(ComputeProgramHandle program, ComputeShaderKernel& kernel, std::vector<ComputeShaderCB>& constantBuffers,
                                        std::vector<ComputeShaderParam>& uniforms, bool preserveSlots) override;
    void CreateComputeConstantBuffers(unsigned count, const unsigned* sizes, ConstantBufferHandle* outBuffers) override;
    void DestroyComputeConstantBuffers(unsigned count, ConstantBufferHandle* buffers) override;
    void CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, unsigned flags) override;
    void DestroyComputeBuffer(ComputeBufferID handle) override;
    void UpdateComputeConstantBuffers(unsigned count, ConstantBufferHandle* buffers, unsigned dirtyMask, size_t dataSize, const unsigned char* data,
                                      const unsigned* sizes, const unsigned* offsets, const int* bindPoints) override;
    void UpdateComputeResources(unsigned textureCount, const TextureID* textures, const TextureDimension* textureDims, const int* textureBindPoints,
                                unsigned samplerCount, const unsigned* samplers, unsigned bufferCount, const ComputeBufferID* buffers,
                                const int* bufferBindPoints, const ComputeBufferCounter* bufferCounters, unsigned randomWriteCount,
                                const ComputeBufferID* randomWriteBuffers, const TextureID* randomWriteTextures, const TextureDimension* randomWriteDims,
                                const int* randomWriteBindPoints, const ComputeBufferCounter* randomWriteCounters) override;
    void SetComputeProgram(void* program) override;
    void DispatchComputeProgram(ComputeProgramHandle program, unsigned threadGroupsX, unsigned threadGroupsY, unsigned threadGroupsZ) override;
    void DrawNullGeometry(GfxPrimitiveType topology, int vertexCount, int instanceCount) override;
    void DrawNullGeometryIndirect(GfxPrimitiveType topology, ComputeBufferID bufferHandle, unsigned bufferOffset) override;
    void SetStereoTarget(StereoscopicEye eye) override;
    void BeginFrameVR(unsigned frame) override;
    void EndFrameVR(unsigned frame) override;
    void EndEyeVR(unsigned eye) override;
    int GetMultiGPUCount() override;
    int GetCurrentGPU() override { return m_CurrentGPU; }
    bool SetDisplayTarget(unsigned displayId) override;
    void AsyncResourceUpload(int timeSliceMs, int bufferSizeMB) override;
    void SyncAsyncResourceUpload(TextureID texture, AsyncFence fence, int bufferSizeMB) override;
    void CopyContextDataFrom(const GfxDevice* other) override;
    DynamicVBO* CreateDynamicVBO() override;

private:
    // The real device's constant-buffer handles are gathered in tables of this many.
    static constexpr unsigned kClientConstantBufferBatch = 16;

    // The command's id, then its values; publish where the table says.
    void Write(GfxCommand command) { ThreadedCommandStream::WriteCommand(*m_CommandQueue, command); }
    template<typename T> void WriteValue(const T& value) { m_CommandQueue->WriteValueType(value); }
    void Submit() { m_CommandQueue->WriteSubmitData(); }
    // Publishes and, unless told never to wait or without a worker, waits
    // for the worker to perform what was written.
    void SubmitAndWait();
    void WriteBool(bool value) { WriteValue<uint32_t>(value ? 1u : 0u); }
    void WriteName(GfxCommand command, void* object, const char* name);
    // For its span the top level is current, also while recording:
    // synchronous commands are answered at once and CPU fences passed in
    // order, never recorded into a list that plays later or many times.
    class TopLevelScope
    {
    public:
        explicit TopLevelScope(GfxDeviceClient& client);
        ~TopLevelScope();
        TopLevelScope(const TopLevelScope&) = delete;
        TopLevelScope& operator=(const TopLevelScope&) = delete;

    private:
        GfxDeviceClient& m_Client;
        bool m_Active;
        ThreadedStreamBuffer* m_Queue;
        bool m_Serialize;
    };
    // Sets the one-shot flag of the context being recorded.
    void MarkOneShot() { m_CurrentContext->oneShot = true; }

    static GfxBuffer* Real(GfxBuffer* buffer) { return buffer != nullptr ? static_cast<ThreadedBuffer*>(buffer)->m_RealBuffer : nullptr; }
    static RenderSurfaceBase* Real(RenderSurfaceBase* surface)
    {
        return surface != nullptr ? static_cast<ClientDeviceRenderSurface*>(surface)->internalHandle : nullptr;
    }
    static RenderSurfaceHandle Real(RenderSurfaceHandle surface) { return RenderSurfaceHandle(Real(surface.object)); }
    static VertexDeclaration* Real(VertexDeclaration* declaration)
    {
        return declaration != nullptr ? static_cast<ThreadedVertexDeclaration*>(declaration)->m_RealDecl : nullptr;
    }
    static ClientDeviceRenderSurface* Client(RenderSurfaceBase* surface) { return static_cast<ClientDeviceRenderSurface*>(surface); }
    void WriteUploadData(const unsigned char* data, int size, bool byReference);
    // A new render-state entry's real state: written, or made at once.
    template<typename Entry, typename RealState, typename Desc>
    Entry* MakeStateEntry(Entry* entry, bool isNew, GfxCommand command, RealState* (GfxDevice::*create)(const Desc&));

    ClientDeviceRenderStates m_States;
    unsigned m_Flags;
    GfxDeviceWorker* m_Worker = nullptr;
    GfxThreadableDevice* m_RealDevice = nullptr;
    bool m_Threaded;
    bool m_Serialize;
    int m_RecordingDepth = 0;
    // 0 the top level (whose stream is the ring when threaded), 1 the recording.
    DisplayListContext m_Contexts[2];
    DisplayListContext* m_CurrentContext = &m_Contexts[0];
    ThreadedStreamBuffer* m_CommandQueue = nullptr;

    Matrix4x4f m_WorldMatrix;
    Matrix4x4f m_ProjectionMatrix;
    mutable Matrix4x4f m_WorldViewMatrix;
    mutable unsigned m_MatrixFlags = 7;  // bit 0 world, 1 view, 2 projection changed
    RectT<int> m_Viewport{ 0, 0, 0, 0 };
    RectT<int> m_ScissorRect{ 0, 0, 0, 0 };
    int m_ScissorState = -1;  // 1 enabled, 0 disabled, -1 not yet known
    ClientDeviceRenderTargets m_Targets;
    ThreadedVertexDeclarationCache m_VertexDeclarations;
    ClientDeviceRenderSurface* m_ClientBackBufferColor = nullptr;
    ClientDeviceRenderSurface* m_ClientBackBufferDepth = nullptr;
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;
    bool m_RandomWriteActive = false;
    int m_ThreadOwnershipCount = 0;
    uint32_t m_CPUFence = 0;
    int m_CurrentGPU = 0;
    uint32_t m_PresentCount = 0;
    bool m_FramePending = false;
    dynamic_array<uint8_t> m_ParamScratch{ kMemGfxThread };
};

// The device to use for a renderer and creation flags: with flag 0x04 the
// real device made directly; otherwise a client (threaded with 0x01) whose
// worker makes the real device, or a client without one (0x08). Null, with
// the threading mode back at 0, when the real device cannot be made.
GfxDevice* CreateClientGfxDevice(GfxDeviceRenderer renderer, unsigned flags);
