#pragma once
// The headless device: always valid, draws nothing, and counts the frame
// operations the player loop makes, so tests see what a frame asked of it.
// Every other operation is neutral (null, 0, false, identity matrices). Its
// renderer value is 4, which shader code treats as "no real device".
//
// Threads: main thread.

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"

class GfxDeviceNull : public GfxDevice
{
public:
    enum Call
    {
        kBeginFrame,
        kEndFrame,
        kPresentFrame,
        kResetFrameStats,
        kBeginFrameStats,
        kSetInvertProjectionMatrix,
        kSetDisplayTarget,
        kSetStereoTarget,
        kSetSRGBWrite,
        kEndGeometryJobFrame,
        kSwapDynamicVBOBuffers,
        kFinishRendering,
        kInvalidateState,
        kBeforePluginRender,
        kAfterPluginRender,
        kDestroyRenderSurfacePlatform,
        kCallCount
    };

    // The renderer it reports: none, unless a test has it pose as another.
    explicit GfxDeviceNull(GfxDeviceRenderer renderer = kGfxRendererNone);
    ~GfxDeviceNull() override;

    // ---- counted
    void BeforePluginRender() override;
    void AfterPluginRender() override;
    PresentMode GetPresentMode() override { return m_PresentMode; }
    void SetPresentMode(int mode) { m_PresentMode = mode; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override { Count(kPresentFrame); }
    void ResetFrameStats() override;
    void BeginFrameStats() override;
    void SetInvertProjectionMatrix(bool invert) override;
    bool SetDisplayTarget(unsigned displayId) override;
    void SetStereoTarget(StereoscopicEye eye) override { Count(kSetStereoTarget); }
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override { return m_SRGBWrite; }
    void EndGeometryJobFrame() override;
    void SwapDynamicVBOBuffers(unsigned frameIndex) override;
    void FinishRendering() override { Count(kFinishRendering); }
    void InvalidateState() override;

    // Fills the pixels with zeros and succeeds, unless a capture hook is set:
    // then the hook fills them and answers (tests that need to see what was
    // read, or a failed read).
    bool CaptureScreenshot(int left, int bottom, int width, int height, unsigned char* rgba32) override;
    typedef bool CaptureHook(int x, int y, int width, int height, uint8_t* rgba32);
    void SetCaptureHook(CaptureHook* hook) { m_CaptureHook = hook; }
    int GetCaptureCount() const { return m_Captures; }

    int GetCallCount(Call call) const { return m_Calls[call]; }
    void ResetCallCounts();
    // Called with each counted operation (tests that record an order).
    typedef void CallObserver(Call call);
    void SetCallObserver(CallObserver* observer) { m_Observer = observer; }

    // ---- neutral
    void Clear(unsigned, const ColorRGBAf&, float, unsigned) override {}
    DeviceBlendState* CreateBlendState(const GfxBlendState&) override { return nullptr; }
    DeviceDepthState* CreateDepthState(const GfxDepthState&) override { return nullptr; }
    DeviceStencilState* CreateStencilState(const GfxStencilState&) override { return nullptr; }
    DeviceRasterState* CreateRasterState(const GfxRasterState&) override { return nullptr; }
    void SetBlendState(const DeviceBlendState*) override {}
    void SetRasterState(const DeviceRasterState*) override {}
    void SetDepthState(const DeviceDepthState*) override {}
    void SetStencilState(const DeviceStencilState*, int) override {}
    void SetUserBackfaceMode(bool) override {}
    void SetForceCullMode(CullMode) override {}
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }
    void SetWorldMatrix(const Matrix4x4f&) override {}
    void SetViewMatrix(const Matrix4x4f&) override {}
    void SetProjectionMatrix(const Matrix4x4f&) override {}
    const Matrix4x4f& GetWorldViewMatrix() const override { return m_Identity; }
    const Matrix4x4f& GetWorldMatrix() const override { return m_Identity; }
    const Matrix4x4f& GetViewMatrix() const override { return m_Identity; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Identity; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_Identity; }
    void SetBackfaceMode(bool) override {}
    void SetViewport(const RectT<int>&) override {}
    const RectT<int>& GetViewport() const override { return m_EmptyRect; }
    void SetScissorRect(const RectT<int>&) override {}
    void DisableScissor() override {}
    bool IsScissorEnabled() const override { return false; }
    const RectT<int>& GetScissorRect() const override { return m_EmptyRect; }
    void SetTextures(ShaderType, int, const GfxTextureParam*) override {}
    void SetTextureParams(TextureID, TextureDimension, TextureFilterMode, TextureWrapMode, int, float, bool, TextureColorSpace, ShadowSamplingMode) override {}
    void SetShaderPropertiesCopied(const ShaderPropertySheet&) override {}
    void SetShadersMainThread(DadedoRoz::SubProgram**, const ShaderPropertySheet*, const ShaderPropertySheet*) override {}
    bool IsShaderActive(ShaderType) const override { return false; }
    void DestroySubProgram(DadedoRoz::SubProgram* subprogram) override { DeleteSubProgramOnDevice(subprogram); }
    void SetRenderTargets(const GfxRenderTargetSetup&) override {}
    void ResolveColorSurface(RenderSurfaceHandle, RenderSurfaceHandle) override {}
    void DiscardContents(RenderSurfaceHandle&) override {}
    RenderSurfaceHandle GetActiveRenderColorSurface(int) const override { return RenderSurfaceHandle(); }
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override { return RenderSurfaceHandle(); }
    int GetActiveRenderTargetCount() const override { return 0; }
    size_t RenderSurfaceStructMemorySize(bool) override { return sizeof(RenderSurfaceBase); }
    bool CreateColorRenderSurfacePlatform(RenderSurfaceBase*, RenderTextureFormat) override { return true; }
    bool CreateDepthRenderSurfacePlatform(RenderSurfaceBase*, DepthBufferFormat) override { return true; }
    void DestroyRenderSurfacePlatform(RenderSurfaceBase*) override { Count(kDestroyRenderSurfacePlatform); }
    void SetSurfaceFlags(RenderSurfaceHandle, unsigned, unsigned) override {}
    void UploadTexture2D(TextureID, TextureDimension, const unsigned char*, int, int, int, TextureFormat, int, unsigned, TextureUsageMode, TextureColorSpace) override {}
    void UploadTextureSubData2D(TextureID, const unsigned char*, int, int, int, int, int, int, TextureFormat, TextureColorSpace) override {}
    void UploadTextureCube(TextureID, const unsigned char*, int, int, int, TextureFormat, int, unsigned, TextureColorSpace) override {}
    void UploadTexture3D(TextureID, const unsigned char*, int, int, int, int, TextureFormat, int, unsigned) override {}
    void DeleteTexture(TextureID) override {}
    bool IsValidState() override { return true; }
    bool ReadbackImage(ImageReference&, int, int, int, int, int, int) override { return false; }
    void GrabIntoRenderTexture(RenderSurfaceHandle, RenderSurfaceHandle, int, int, int, int) override {}
    void BeforeDrawCall() override {}
    void ReloadResources() override {}
    // Its buffers are never created, so every chunk is refused.
    DynamicVBO* CreateDynamicVBO() override;

private:
    void Count(Call call);

    int m_Calls[kCallCount] = {};
    int m_PresentMode = 1;
    bool m_SRGBWrite = false;
    CallObserver* m_Observer = nullptr;
    CaptureHook* m_CaptureHook = nullptr;
    int m_Captures = 0;
    Matrix4x4f m_Identity;
    RectT<int> m_EmptyRect{ 0, 0, 0, 0 };
};

// The installed device as the null device; null when another one (or none) is installed.
GfxDeviceNull* GetGfxDeviceNull();
