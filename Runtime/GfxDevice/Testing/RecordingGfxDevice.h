#pragma once
// A test device: records every pure operation with its arguments (numbers in
// call order: pointers as addresses, matrices as their 16 values), keeps its
// buffers in CPU memory (BeginBufferWrite points into them) and records each
// range DrawBuffers draws with the indices and vertex bytes it covers, unless
// told not to copy them. Counting only, it keeps per-operation counts alone.
// Its renderer is settable (4 by default); its dynamic VBO is a
// GenericDynamicVBO of a settable mode (2, 1 MiB and 64 KiB by default).
// Threadable like the real back-ends, so SetShadersMainThread is refused.
// Programs are made as the real device makes them until a test turns on test
// programs: then every format gets a supported program, which fills one
// vector parameter ("_RecordedVector", location 0) and binds the vertex
// channel to component 0, except the formats the test names, which get an
// unsupported program or none; creation and naming are recorded. Destroyed
// programs and sub-programs are recorded and deleted.
//
// Threads: the test's.

#include <map>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxRenderTargetSetup.h"

#define RECORDING_GFX_DEVICE_OPS(X) \
    X(Clear) X(CreateBlendState) X(CreateDepthState) X(CreateStencilState) X(CreateRasterState) X(SetBlendState) X(SetRasterState) \
    X(SetDepthState) X(SetStencilState) X(SetSRGBWrite) X(GetSRGBWrite) X(SetUserBackfaceMode) X(SetForceCullMode) X(SetWireframe) \
    X(GetWireframe) X(SetWorldMatrix) X(SetViewMatrix) X(SetProjectionMatrix) X(GetWorldViewMatrix) X(GetWorldMatrix) X(GetViewMatrix) \
    X(GetProjectionMatrix) X(GetDeviceProjectionMatrix) X(SetBackfaceMode) X(SetViewport) X(GetViewport) X(SetScissorRect) \
    X(DisableScissor) X(IsScissorEnabled) X(GetScissorRect) X(SetTextures) X(SetTextureParams) X(SetShaderPropertiesCopied) \
    X(SetShadersThreadable) X(IsShaderActive) X(DestroySubProgram) X(SetRenderTargets) X(ResolveColorSurface) X(DiscardContents) \
    X(GetActiveRenderColorSurface) X(GetActiveRenderDepthSurface) X(GetActiveRenderTargetCount) X(RenderSurfaceStructMemorySize) \
    X(CreateColorRenderSurfacePlatform) X(CreateDepthRenderSurfacePlatform) X(DestroyRenderSurfacePlatform) X(SetSurfaceFlags) \
    X(RegisterNativeTexture) X(UploadTexture2D) X(UploadTextureSubData2D) X(UploadTextureCube) X(UploadTexture3D) X(DeleteTexture) X(GetPresentMode) \
    X(BeginFrame) X(EndFrame) X(PresentFrame) X(IsValidState) X(FinishRendering) X(CaptureScreenshot) X(ReadbackImage) \
    X(GrabIntoRenderTexture) X(BeforeDrawCall) X(ReloadResources) X(CreateDynamicVBO) \
    X(CreateIndexBuffer) X(CreateVertexBuffer) X(UpdateBuffer) X(BeginBufferWrite) X(EndBufferWrite) X(DeleteBuffer) \
    X(GetVertexDeclaration) X(DrawBuffers) X(CreateGpuProgram) X(SetGpuProgramName) X(DestroyGpuProgram)

class RecordingGfxDevice : public GfxThreadableDevice
{
public:
    enum Op
    {
#define RECORDING_GFX_DEVICE_ENUM(name) k##name,
        RECORDING_GFX_DEVICE_OPS(RECORDING_GFX_DEVICE_ENUM)
#undef RECORDING_GFX_DEVICE_ENUM
        kOpCount
    };
    static const char* GetOpName(Op op);

    struct Call
    {
        Op op;
        std::vector<double> args;
    };

    // A buffer in CPU memory.
    class Buffer : public GfxBuffer
    {
    public:
        std::vector<uint8_t> data;
    };

    // One drawn range, with the indices and the first stream's vertex bytes it covers.
    struct Draw
    {
        GfxBuffer* indexBuffer;
        std::vector<VertexStreamSource> streams;
        DrawBuffersRange range;
        VertexDeclaration* vertexDecl;
        ChannelAssigns channels;
        std::vector<uint16_t> indices;      // range.indexCount indices (indexed draws)
        std::vector<uint8_t> vertexBytes;   // the vertices drawn, from stream 0
    };

    RecordingGfxDevice();
    ~RecordingGfxDevice() override;

    void SetRenderer(GfxDeviceRenderer renderer) { m_Renderer = renderer; }
    // Before the dynamic VBO's first use.
    void SetDynamicVBOMode(GfxBufferMode mode, unsigned minVertexBufferSize, unsigned minIndexBufferSize);
    void SetCountingOnly(bool countingOnly) { m_CountingOnly = countingOnly; }
    // Texture pixel blocks handed back by uploads stay referenced (as a
    // threaded device holds them) until ReleaseKeptTextureData or destruction.
    void ReleaseSharedTextureData(SharedTextureData* data) override;
    const std::vector<SharedTextureData*>& GetKeptTextureData() const { return m_KeptTextureData; }
    void ReleaseKeptTextureData();
    void SetCopyDrawnBytes(bool copy) { m_CopyDrawnBytes = copy; }
    void SetPlatformSurfaceCreationFails(bool fails) { m_SurfaceCreationFails = fails; }
    void SetActiveColorSurface(RenderSurfaceHandle surface) { m_ActiveColor = surface; }
    void SetBackBufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth) { m_BackBufferColorSurface = color; m_BackBufferDepthSurface = depth; }
    void SetTestPrograms(bool enable) { m_TestPrograms = enable; }
    enum ProgramAnswer { kProgramSupported, kProgramUnsupported, kProgramNone };
    void SetProgramAnswer(ShaderGpuProgramType type, ProgramAnswer answer) { m_ProgramAnswers[(int)type] = answer; }
    // The names SetGpuProgramName gave, in call order.
    const std::vector<std::string>& GetProgramNames() const { return m_ProgramNames; }

    const std::vector<Call>& GetCalls() const { return m_Calls; }
    int GetCallCount(Op op) const { return m_Counts[op]; }
    // The calls of one operation, in order.
    std::vector<Call> GetCalls(Op op) const;
    const std::vector<Draw>& GetDraws() const { return m_Draws; }
    void ClearRecord();

    // ---- pure operations, recorded
    void Clear(unsigned clearFlags, const ColorRGBAf& color, float depth, unsigned stencil) override;
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state) override { Record(kSetBlendState, { Address(state) }); }
    void SetRasterState(const DeviceRasterState* state) override { Record(kSetRasterState, { Address(state) }); }
    void SetDepthState(const DeviceDepthState* state) override { Record(kSetDepthState, { Address(state) }); }
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override { Record(kSetStencilState, { Address(state), (double)stencilRef }); }
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override;
    void SetUserBackfaceMode(bool enable) override { m_UserBackfaceMode = enable; Record(kSetUserBackfaceMode, { (double)enable }); }
    void SetForceCullMode(CullMode mode) override { m_ForceCullMode = mode; Record(kSetForceCullMode, { (double)mode }); }
    void SetWireframe(bool wire) override { m_Wireframe = wire; Record(kSetWireframe, { (double)wire }); }
    bool GetWireframe() const override;
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() const override;
    const Matrix4x4f& GetWorldMatrix() const override;
    const Matrix4x4f& GetViewMatrix() const override;
    const Matrix4x4f& GetProjectionMatrix() const override;
    const Matrix4x4f& GetDeviceProjectionMatrix() const override;
    void SetBackfaceMode(bool backface) override { m_Backface = backface; Record(kSetBackfaceMode, { (double)backface }); }
    // Recorded as (texture, native texture, dimension), then mapped as the base device does.
    void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture, TextureDimension dim) override
    {
        Record(kRegisterNativeTexture, { (double)texture, (double)nativeTexture, (double)dim });
        GfxThreadableDevice::RegisterNativeTexture(texture, nativeTexture, dim);
    }
    void SetViewport(const RectT<int>& rect) override;
    const RectT<int>& GetViewport() const override;
    void SetScissorRect(const RectT<int>& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override;
    const RectT<int>& GetScissorRect() const override;
    void SetTextures(ShaderType shaderType, int count, const GfxTextureParam* textures) override;
    void SetTextureParams(TextureID texture, TextureDimension dim, TextureFilterMode filter, TextureWrapMode wrap, int anisoLevel, float mipBias,
                          bool hasMipMap, TextureColorSpace colorSpace, ShadowSamplingMode shadowSamplingMode) override;
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override { Record(kSetShaderPropertiesCopied, { Address(&properties) }); }
    void SetShadersThreadable(GpuProgram** programs, const GpuProgramParameters** params, const unsigned char* const* paramsBuffer) override;
    bool IsShaderActive(ShaderType type) const override;
    void DestroySubProgram(DadedoRoz::SubProgram* subprogram) override;
    // With test programs, records the format and the program answered (0 for none).
    GpuProgram* CreateGpuProgram(ShaderGpuProgramType type, const dynamic_array<unsigned char>& source, CreateGpuProgramOutput& output) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    void DestroyGpuProgram(const GpuProgram* program) override;
    // Recorded, and the first colour surface and the depth surface become the active ones.
    void SetRenderTargets(const GfxRenderTargetSetup& targets) override;
    // A copy of the setup the last SetRenderTargets received.
    const GfxRenderTargetSetup& GetLastRenderTargets() const { return m_LastRenderTargets; }
    void ResolveColorSurface(RenderSurfaceHandle src, RenderSurfaceHandle dst) override { Record(kResolveColorSurface, { Address(src.object), Address(dst.object) }); }
    void DiscardContents(RenderSurfaceHandle& surface) override { Record(kDiscardContents, { Address(surface.object) }); }
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) const override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override;
    int GetActiveRenderTargetCount() const override;
    size_t RenderSurfaceStructMemorySize(bool colorSurface) override;
    bool CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, RenderTextureFormat format) override;
    bool CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, DepthBufferFormat format) override;
    // Recorded; a destroyed active surface stops being active.
    void DestroyRenderSurfacePlatform(RenderSurfaceBase* surface) override
    {
        Record(kDestroyRenderSurfacePlatform, { Address(surface) });
        if (m_ActiveColor.object == surface)
            m_ActiveColor.Reset();
        if (m_ActiveDepth.object == surface)
            m_ActiveDepth.Reset();
    }
    void SetSurfaceFlags(RenderSurfaceHandle surface, unsigned flags, unsigned keepFlags) override;
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const unsigned char* srcData, int srcSize, int width, int height,
                         TextureFormat format, int mipCount, unsigned uploadFlags, TextureUsageMode usageMode, TextureColorSpace colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const unsigned char* srcData, int srcSize, int mipLevel, int x, int y, int width, int height,
                                TextureFormat format, TextureColorSpace colorSpace) override;
    void UploadTextureCube(TextureID texture, const unsigned char* srcData, int srcSize, int faceDataSize, int size, TextureFormat format, int mipCount,
                           unsigned uploadFlags, TextureColorSpace colorSpace) override;
    void UploadTexture3D(TextureID texture, const unsigned char* srcData, int srcSize, int width, int height, int depth, TextureFormat format,
                         int mipCount, unsigned uploadFlags) override;
    void DeleteTexture(TextureID texture) override { Record(kDeleteTexture, { (double)texture }); }
    PresentMode GetPresentMode() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override { Record(kPresentFrame, {}); }
    bool IsValidState() override;
    void FinishRendering() override { Record(kFinishRendering, {}); }
    bool CaptureScreenshot(int left, int bottom, int width, int height, unsigned char* rgba32) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width, int height) override;
    void BeforeDrawCall() override { Record(kBeforeDrawCall, {}); }
    void ReloadResources() override { Record(kReloadResources, {}); }
    DynamicVBO* CreateDynamicVBO() override;

    // ---- buffers in CPU memory, and the draws
    GfxBuffer* CreateIndexBuffer() override;
    GfxBuffer* CreateVertexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, GfxBufferMode mode, GfxBufferLabel label, size_t size, const void* data, unsigned flags) override;
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsInfo& channels) override;
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* vertexStreams, int vertexStreamCount, const DrawBuffersRange* drawRanges,
                     int drawRangeCount, VertexDeclaration* vertexDecl, const ChannelAssigns& channels) override;

private:
    static double Address(const void* pointer) { return (double)(uintptr_t)pointer; }
    void Record(Op op, std::initializer_list<double> args) const;
    void RecordMatrix(Op op, const Matrix4x4f& matrix);

    mutable std::vector<Call> m_Calls;
    mutable int m_Counts[kOpCount] = {};
    std::vector<Draw> m_Draws;
    std::vector<VertexChannelsInfo> m_Declarations;  // a declaration is its index + 1
    bool m_CountingOnly = false;
    std::vector<SharedTextureData*> m_KeptTextureData;
    bool m_CopyDrawnBytes = true;
    bool m_SurfaceCreationFails = false;
    bool m_SRGBWrite = false;
    bool m_Wireframe = false;
    bool m_Backface = false;
    bool m_ScissorEnabled = false;
    GfxBufferMode m_VBOMode = kGfxBufferModeCircular;
    unsigned m_VBOMinVertexSize = 1048576;
    unsigned m_VBOMinIndexSize = 65536;
    Matrix4x4f m_World, m_View, m_Projection, m_WorldView;
    RectT<int> m_Viewport{ 0, 0, 0, 0 };
    RectT<int> m_Scissor{ 0, 0, 0, 0 };
    RenderSurfaceHandle m_ActiveColor;
    RenderSurfaceHandle m_ActiveDepth;
    GfxRenderTargetSetup m_LastRenderTargets = {};
    bool m_TestPrograms = false;
    std::map<int, ProgramAnswer> m_ProgramAnswers;
    std::vector<std::string> m_ProgramNames;
};
