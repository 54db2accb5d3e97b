#pragma once
// The graphics device over Metal (renderer 16; Platform/Metal's layer here).
// Made only when the shell handed the engine a Metal device; draws through
// the shell's command queue, one command buffer a frame, render passes
// opened lazily (RenderPassMetal.h). Memory the CPU rewrites each frame
// (constants, dynamic buffers) rotates through rings gated by the frame the
// GPU completed last (MetalContext.h).
//
// State objects are interned: equal descriptions give one pointer for the
// device's life, so a Set...State that does not change the pointer costs one
// comparison. Pipelines and depth-stencil states are cached by bytewise keys.
//
// Threads: the device's thread (the main thread).

#include <cstring>
#include <map>

#include "Platform/Metal/Metal.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxRenderTargetSetup.h"
#include "Runtime/GfxDevice/metal/ConstantBuffersMetal.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"
#include "Runtime/GfxDevice/metal/TexturesMetal.h"
#include "Runtime/GfxDevice/metal/VertexDeclarationMetal.h"

class GpuProgramMetal;

// Orders keys by their bytes (keys are zero-filled as a whole first).
template <class T>
struct MemcmpLess
{
    bool operator()(const T& a, const T& b) const { return std::memcmp(&a, &b, sizeof(T)) < 0; }
};

class GfxDeviceMetal : public GfxThreadableDevice
{
public:
    enum { kMaxStreams = 4 };

    // What a draw's pipeline depends on; zero-filled, compared bytewise.
    struct PipeKey
    {
        const GpuProgramMetal* vertexProgram;
        const GpuProgramMetal* fragmentProgram;
        const VertexDeclaration* vertexDecl;
        const DeviceBlendState* blendState;
        ChannelAssigns channels;
        uint32_t strides[kMaxStreams];  // 32 bits: wide strides keep their own entries
        uint64_t colorFormats[kMaxSupportedRenderTargets];
        uint64_t depthFormat;
        uint64_t stencilFormat;
        int32_t sampleCount;
        uint8_t depthWrite;
        uint8_t stencilPresent;
        uint8_t defaultStreamNeeded;
    };
    struct DepthStencilKey
    {
        const DeviceDepthState* depthState;
        const DeviceStencilState* stencilState;
        uint8_t invertProjection;
        uint8_t depthPresent;
        uint8_t stencilPresent;
    };

    explicit GfxDeviceMetal(mtl::Device* device);
    ~GfxDeviceMetal() override;

    void InvalidateState() override;
    void Clear(unsigned clearFlags, const ColorRGBAf& color, float depth, unsigned stencil) override;
    void SetInvertProjectionMatrix(bool invert) override;
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool enable) override { m_SRGBWrite = enable; }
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
    const Matrix4x4f& GetViewMatrix() const override;
    const Matrix4x4f& GetProjectionMatrix() const override { return m_ProjectionMatrix; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override;
    void SetBackfaceMode(bool backface) override;
    void SetViewport(const RectT<int>& rect) override;
    const RectT<int>& GetViewport() const override { return m_Viewport; }
    void SetScissorRect(const RectT<int>& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return false; }
    const RectT<int>& GetScissorRect() const override { return m_Scissor; }
    void SetTextures(ShaderType shaderType, int count, const GfxTextureParam* textures) override;
    void SetTextureParams(TextureID texture, TextureDimension dim, TextureFilterMode filter, TextureWrapMode wrap, int anisoLevel, float mipBias,
                          bool hasMipMap, TextureColorSpace colorSpace, ShadowSamplingMode shadowSamplingMode) override;
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override;
    bool IsShaderActive(ShaderType type) const override { return m_Programs[type] != nullptr; }
    void DestroySubProgram(DadedoRoz::SubProgram* subprogram) override;
    void DestroyGpuProgram(const GpuProgram* program) override;
    void SetConstantBufferInfo(int, int) override {}
    GfxBuffer* CreateIndexBuffer() override;
    GfxBuffer* CreateVertexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, GfxBufferMode mode, GfxBufferLabel label, size_t size, const void* data, unsigned flags) override;
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsInfo& channels) override;
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* vertexStreams, int vertexStreamCount, const DrawBuffersRange* drawRanges,
                     int drawRangeCount, VertexDeclaration* vertexDecl, const ChannelAssigns& channels) override;
    void SetRenderTargets(const GfxRenderTargetSetup& targets) override;
    void ResolveColorSurface(RenderSurfaceHandle srcHandle, RenderSurfaceHandle dstHandle) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle, RenderSurfaceHandle) override {}
    void DiscardContents(RenderSurfaceHandle& surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) const override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override;
    int GetActiveRenderTargetCount() const override;
    size_t RenderSurfaceStructMemorySize(bool) override { return sizeof(RenderSurfaceMetal); }
    bool CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, RenderTextureFormat format) override;
    bool CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, DepthBufferFormat format) override;
    void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface) override;
    void CopyRenderSurfaceDesc(RenderSurfaceBase* dst, const RenderSurfaceBase* src) override;
    void SetSurfaceFlags(RenderSurfaceHandle, unsigned, unsigned) override {}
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
    PresentMode GetPresentMode() override { return 1; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() override { return true; }
    void FinishRendering() override {}
    bool CaptureScreenshot(int left, int bottom, int width, int height, unsigned char* rgba32) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width, int height) override;
    void BeforeDrawCall() override;
    void SetGlobalDepthBias(float bias, float slopeBias) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    void SetBufferName(GfxBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    void ReloadResources() override {}
    void* GetNativeGfxDevice() override;
    intptr_t GetNativeTexturePointer(TextureID texture) override;
    void ActivateDisplay(unsigned) override {}
    bool SetDisplayTarget(unsigned) override { return false; }
    DynamicVBO* CreateDynamicVBO() override;
    void SetShadersThreadable(GpuProgram** programs, const GpuProgramParameters** params, const unsigned char* const* paramsBuffer) override;

    virtual bool IsPositionRequiredForTexGen(int) const { return false; }
    virtual bool IsNormalRequiredForTexGen(int) const { return false; }
    virtual bool IsPositionRequiredForTexGen() const { return false; }
    virtual bool IsNormalRequiredForTexGen() const { return false; }

    // A new constant-buffer frame (the argument is not used).
    void StartFrameRendering(int frame);
    void SyncBuffers() { m_ConstantBuffers.Sync(); }

    mtl::RenderPipelineState* GetPipeline(const PipeKey& key);
    mtl::DepthStencilState* GetDepthStencil(const DepthStencilKey& key);

    ConstantBuffersMetal& GetConstantBuffers() { return m_ConstantBuffers; }
    size_t GetPipelineCacheSize() const { return m_Pipelines.size(); }
    size_t GetDepthStencilCacheSize() const { return m_DepthStencils.size(); }
    bool IsRasterStateDirty() const { return m_RasterDirty; }
    bool IsDepthStencilStateDirty() const { return m_DepthStencilDirty; }
    // Draws skipped: without both programs, or without a pipeline.
    int GetSkippedDrawCount() const { return m_SkippedDraws; }

private:
    void UpdateWorldViewMatrix() const;

    Matrix4x4f m_WorldMatrix;
    Matrix4x4f m_ProjectionMatrix;
    mutable Matrix4x4f m_WorldViewMatrix;
    mutable uint32_t m_MatrixFlags = 0;  // bit 0 world, bit 1 view, bit 2 projection changed
    ConstantBuffersMetal m_ConstantBuffers;
    GpuProgramMetal* m_Programs[kShaderTypeCount] = {};
    const GpuProgramParameters* m_Params[kShaderTypeCount] = {};
    std::map<PipeKey, mtl::RenderPipelineState*, MemcmpLess<PipeKey>> m_Pipelines;
    std::map<DepthStencilKey, mtl::DepthStencilState*, MemcmpLess<DepthStencilKey>> m_DepthStencils;
    const DeviceBlendState* m_BlendState = nullptr;
    const DeviceRasterState* m_RasterState = nullptr;
    const DeviceDepthState* m_DepthState = nullptr;
    const DeviceStencilState* m_StencilState = nullptr;
    bool m_RasterDirty = true;
    bool m_DepthStencilDirty = true;
    int m_StencilRef = -1;
    mtl::Buffer* m_BoundStreams[kMaxStreams] = {};
    int m_BoundOffsets[kMaxStreams] = { -1, -1, -1, -1 };
    mtl::RenderPipelineState* m_LastPipeline = nullptr;
    std::map<GfxBlendState, GfxBlendState, MemcmpLess<GfxBlendState>> m_BlendStates;
    std::map<GfxDepthState, GfxDepthState, MemcmpLess<GfxDepthState>> m_DepthStates;
    std::map<GfxStencilState, GfxStencilState, MemcmpLess<GfxStencilState>> m_StencilStates;
    std::map<GfxRasterState, GfxRasterState, MemcmpLess<GfxRasterState>> m_RasterStates;
    VertexDeclarationCacheMetal m_VertexDeclarations;
    RectT<int> m_Viewport;
    RectT<int> m_Scissor;
    TexturesMetal m_Textures;
    mtl::Buffer* m_DefaultVertexBuffer = nullptr;  // four floats 1.0, retained
    ChannelInfo m_DefaultChannel;
    int m_BackBufferStamp = -1;
    bool m_Backface = false;
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;
    int m_SkippedDraws = 0;
    bool m_PipelineFailureLogged = false;
};

// Null when the shell has no Metal device (the capabilities untouched);
// installed with SetMetalGfxDeviceMaker.
GfxDevice* CreateMetalGfxDevice();
