#pragma once
// The OpenGL ES graphics device: the engine's device interface over one
// ApiGLES (entry points and GL state cache), the device state record with
// its interned render states, and the record of the native GL contexts with
// their framebuffer managers. It brackets frames, presents through the
// platform context, and forgets every cached state whenever GL may have been
// changed behind its back (a native plug-in, a context switch or loss).
//
// Compute programs, compute buffers and random-write targets live in
// GfxDeviceGLESCompute.cpp, transform-feedback skinning in
// GfxDeviceGLESSkinning.cpp.
//
// Threads: one thread at a time, the one that owns the GL context (the main
// thread); AcquireThreadOwnership and ReleaseThreadOwnership move the context.

#include <map>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/GfxContextGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESBuffers.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"

class DataBufferGLES;

// One compute buffer: its GL buffer of compute usage, the counter it was last
// bound with, its shape and the barrier serial of its last shader write.
struct ComputeBufferGLES
{
    DataBufferGLES* buffer = nullptr;
    int32_t counterBindIndex = -1;
    int32_t counterOffset = 0;
    uint64_t count = 0;
    uint64_t stride = 0;
    uint32_t flags = 0;  // bit 8 (0x100): may hold indirect draw arguments
    uint64_t lastWriteSerial = 0;
};
enum { kComputeBufferIndirectArgs = 0x100 };

class GfxDeviceGLES : public GfxThreadableDevice
{
public:
    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    // Makes the platform context and brings GL up at the level, which the
    // driver's capabilities may lower. Never fails.
    virtual bool Init(GfxDeviceLevelGL level);
    virtual int GetCurrentTargetAA() const;
    virtual void SetAntiAliasFlag(bool enable);

    // ---- object, state and frame
    void InvalidateState() override;
    void BeforePluginRender() override;
    void AfterPluginRender() override;
    int GetDeviceLevel() const override;
    void OnDeviceCreated(bool) override {}
    PresentMode GetPresentMode() override { return 1; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void FinishRendering() override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;
    void SetActiveContext(void* context) override;
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void ReloadResources() override;
    RenderTextureFormat GetDefaultRTFormat() const override;
    RenderTextureFormat GetDefaultHDRRTFormat() const override;
    // The device drives a single display.
    bool SetDisplayTarget(unsigned) override { return false; }

    // ---- render states, transforms, viewport
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override;
    void UpdateSRGBWrite();
    void SetUserBackfaceMode(bool enable) override;
    void SetBackfaceMode(bool backface) override;
    void SetForceCullMode(CullMode mode) override;
    // No wireframe on OpenGL ES.
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }
    // OpenGL ES needs no projection flip.
    void SetInvertProjectionMatrix(bool) override {}
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    // Recomputes the cached product first when the world or view changed.
    const Matrix4x4f& GetWorldViewMatrix() const override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_WorldMatrix; }
    const Matrix4x4f& GetViewMatrix() const override;
    const Matrix4x4f& GetProjectionMatrix() const override { return m_ProjectionMatrix; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return GetProjectionMatrix(); }
    void SetViewport(const RectT<int>& rect) override;
    const RectT<int>& GetViewport() const override { return m_Viewport; }
    void SetScissorRect(const RectT<int>& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }
    const RectT<int>& GetScissorRect() const override { return m_ScissorRect; }

    // ---- render targets and readback
    void Clear(unsigned clearFlags, const ColorRGBAf& color, float depth, unsigned stencil) override;
    void RenderTargetBarrier() override;
    void SetRenderTargets(const GfxRenderTargetSetup& targets) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) const override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override;
    int GetActiveRenderTargetCount() const override;
    void SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    size_t RenderSurfaceStructMemorySize(bool) override { return sizeof(RenderSurfaceGLES); }
    // False when no storage resulted, so that the surface is marked failed.
    bool CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, RenderTextureFormat format) override;
    bool CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, DepthBufferFormat format) override;
    void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface) override;
    void SetSurfaceFlags(RenderSurfaceHandle, unsigned, unsigned) override {}
    // Copies the bound depth into the depth surface's texture; the colour surface is not used.
    void ResolveDepthIntoTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle depthHandle) override;
    // Labels the surface's renderbuffer or texture where the driver takes labels.
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    void SetStereoTarget(StereoscopicEye eye) override;
    // Reads the framebuffer bound for drawing as it is: pending work is not applied first.
    bool CaptureScreenshot(int left, int bottom, int width, int height, unsigned char* rgba32) override;
    // Copies out of the current target (a multisampled one resolved first),
    // the region clipped to the source and the destination; an empty region
    // is refused with an error (GfxDeviceGLESReadback.cpp). ReadbackImage
    // answers false for a format it cannot write.
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width, int height) override;

    // ---- buffers, vertex declarations, skinning entry points (GfxDeviceGLESBuffers.cpp)
    GfxBuffer* CreateIndexBuffer() override;
    GfxBuffer* CreateVertexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, GfxBufferMode mode, GfxBufferLabel label, size_t size, const void* data, unsigned flags) override;
    // Size 0 writes the buffer's whole stored size.
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset = 0, size_t size = 0) override;
    void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    void SetBufferName(GfxBuffer* buffer, const char* name) override;
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsInfo& channels) override;
    // Rings of 1 MiB and 64 KiB where ranges can be mapped, else buffers sized on demand.
    DynamicVBO* CreateDynamicVBO() override;
    void SetConstantBufferInfo(int id, int size) override;
    // Null without GPU skinning.
    GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() override;
    void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer) override;
    void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer, const Matrix4x4f* boneMatrices, int boneCount) override;
    void SkinOnGPU(const VertexStreamSource& sourceMesh, GfxBuffer* skinBuffer, GPUSkinPoseBuffer* poseBuffer, GfxBuffer* destBuffer,
                   int vertexCount, int bonesPerVertex, unsigned channelMask, bool lastThisFrame) override;

    // ---- programs, draws and memory barriers (GfxDeviceGLESDraw.cpp)
    // Only the vertex entry counts: a GLSL program holds all its stages.
    void SetShadersThreadable(GpuProgram** programs, const GpuProgramParameters** params, const unsigned char* const* paramsBuffer) override;
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override;
    bool IsShaderActive(ShaderType type) const override;
    void DestroySubProgram(DadedoRoz::SubProgram* subprogram) override;
    void DestroyGpuProgram(const GpuProgram* program) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    // The framebuffer, the per-draw matrices that changed (the
    // model-view-projection always), constant buffers, memory barriers.
    void BeforeDrawCall() override;
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* vertexStreams, int vertexStreamCount,
                     const DrawBuffersRange* drawRanges, int drawRangeCount, VertexDeclaration* vertexDecl,
                     const ChannelAssigns& channels) override;
    void DrawNullGeometry(GfxPrimitiveType topology, int vertexCount, int instanceCount) override;
    // Issues a barrier of the type now when a write at writeSerial is not covered yet.
    void MemoryBarrierImmediate(uint64_t writeSerial, int barrierType);
    // Issues the pending barriers the issue mask allows; the mask returns to the draws'.
    void DoMemoryBarriers();

    // ---- compute programs, compute buffers, random-write targets (GfxDeviceGLESCompute.cpp)
    // Nothing without compute shaders; a compile or link failure answers no program.
    ComputeProgramHandle CreateComputeProgram(const unsigned char* code, size_t codeSize) override;
    void DestroyComputeProgram(ComputeProgramHandle& program) override;
    void ResolveComputeProgramResources(ComputeProgramHandle program, ComputeShaderKernel& kernel, std::vector<ComputeShaderCB>& constantBuffers,
                                        std::vector<ComputeShaderParam>& uniforms, bool preserveSlots) override;
    void CreateComputeConstantBuffers(unsigned count, const unsigned* sizes, ConstantBufferHandle* outBuffers) override;
    void DestroyComputeConstantBuffers(unsigned count, ConstantBufferHandle* buffers) override;
    void UpdateComputeConstantBuffers(unsigned count, ConstantBufferHandle* buffers, unsigned dirtyMask, size_t dataSize, const unsigned char* data,
                                      const unsigned* sizes, const unsigned* offsets, const int* bindPoints) override;
    void SetComputeUniform(ComputeProgramHandle program, ComputeShaderParam& param, size_t size, const void* data) override;
    void UpdateComputeResources(unsigned textureCount, const TextureID* textures, const TextureDimension* textureDims, const int* textureBindPoints,
                                unsigned samplerCount, const unsigned* samplers, unsigned bufferCount, const ComputeBufferID* buffers,
                                const int* bufferBindPoints, const ComputeBufferCounter* bufferCounters, unsigned randomWriteCount,
                                const ComputeBufferID* randomWriteBuffers, const TextureID* randomWriteTextures,
                                const TextureDimension* randomWriteDims, const int* randomWriteBindPoints,
                                const ComputeBufferCounter* randomWriteCounters) override;
    void DispatchComputeProgram(ComputeProgramHandle program, unsigned threadGroupsX, unsigned threadGroupsY, unsigned threadGroupsZ) override;
    // New buffers read zeros; an ID already present keeps its buffer.
    void CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, unsigned flags) override;
    void DestroyComputeBuffer(ComputeBufferID id) override;
    void SetComputeBufferData(ComputeBufferID id, const void* data, size_t size) override;
    void GetComputeBufferData(ComputeBufferID id, void* dest, size_t size) override;
    // Copies the source's 4-byte counter; nothing when it never had one.
    void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID dest, unsigned destOffset) override;
    void SetRandomWriteTargetTexture(int index, TextureID texture) override;
    void SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer) override;
    void ClearRandomWriteTargets() override;
    bool HasActiveRandomWriteTarget() const override { return m_State.randomWriteMaxIndex != -1; }
    // Binds a texture to an image unit for reads and writes.
    void SetImageTexture(TextureID texture, int unit);
    // Binds a compute buffer as storage buffer, with its counter when the
    // counter's binding and offset are not negative.
    void SetComputeBuffer(ComputeBufferID id, int binding, ComputeBufferCounter counter, bool resetCounter, bool recordRender, bool markWritten);
    ComputeBufferGLES* FindComputeBuffer(ComputeBufferID id);
    // Binds the slots of the random-write targets before a draw.
    void BindRandomWriteTargets();
    // Frees the compute buffers left (device destruction).
    void DestroyComputeBuffers();

    // ---- textures and readback
    void SetTextures(ShaderType shaderType, int count, const GfxTextureParam* textures) override;
    void SetTextureParams(TextureID texture, TextureDimension dim, TextureFilterMode filter, TextureWrapMode wrap, int anisoLevel,
                          float mipBias, bool hasMipMap, TextureColorSpace colorSpace, ShadowSamplingMode shadowSamplingMode) override;
    void ResolveColorSurface(RenderSurfaceHandle srcHandle, RenderSurfaceHandle dstHandle) override;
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
    void UploadSparseTextureTile(TextureID texture, int tileX, int tileY, int mip, const unsigned char* srcData, int srcSize,
                                 int srcPitch) override;
    void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture, TextureDimension dim) override;
    void UnregisterNativeTexture(TextureID texture) override;
    intptr_t GetNativeTexturePointer(TextureID texture) override;
    void SetTextureName(TextureID texture, const char* name) override;

    // ---- not virtual
    GfxFramebufferGLES& GetFramebuffer() { return m_Context->GetFramebuffer(); }
    const GfxFramebufferGLES& GetFramebuffer() const { return m_Context->GetFramebuffer(); }
    GfxContextGLES& GetContext() { return *m_Context; }
    ApiGLES& GetApi() { return m_Api; }
    DeviceStateGLES& GetState() { return m_State; }
    void InitCommonState(DeviceStateGLES& state);
    // Bit 0 world, bit 1 view, bit 2 projection changed since the last draw.
    uint32_t GetMatrixDirtyFlags() const { return m_MatrixDirty; }
    bool GetBackfaceMode() const { return m_BackfaceMode; }

private:
    void ApplyFrontFace();
    void UploadUniformMatrix4(const BuiltinMatrixParamIndex& param, const Matrix4x4f& matrix);

    GfxContextGLES* m_Context = nullptr;
    ApiGLES m_Api;
    DeviceStateGLES m_State;
    VertexDeclarationCacheGLES m_VertexDeclarations;
    DataBufferGLES* m_AtomicCounterBuffers[8] = {};
    std::map<ComputeBufferID, ComputeBufferGLES*> m_ComputeBuffers;

    Matrix4x4f m_WorldMatrix;
    Matrix4x4f m_ProjectionMatrix;
    mutable Matrix4x4f m_WorldViewMatrix;
    mutable uint32_t m_MatrixDirty = 7;
    const DeviceBlendStateGLES* m_NoColorWriteBlendState = nullptr;
    RectT<int> m_Viewport{ 0, 0, 0, 0 };
    RectT<int> m_ScissorRect{ 0, 0, 0, 0 };
    bool m_BackfaceMode = false;
    bool m_ScissorEnabled = false;
};

// The device's state record and the device itself while one exists.
extern DeviceStateGLES* g_DeviceStateGLES;

// Creates and initialises the device. Level 4 (what device creation asks
// for) follows the shell's selected API: 2 ES 2.0, 3 ES 3.0, 4 ES 3.1, 5 ES
// 3.1 with the extension pack; other levels are used as given. Null when the
// device could not be initialised.
GfxDeviceGLES* CreateGLESGfxDevice(GfxDeviceLevelGL level);
