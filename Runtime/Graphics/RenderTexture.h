#pragma once
// The render texture (class 84): a texture that cameras, filters, shadow and
// depth passes and blits render into. It holds its settings (size, colour and
// depth formats, anti-aliasing, dimension, mip and sRGB flags), creates its
// device surfaces on demand after a fixed sequence of checks, makes itself or
// the back buffer the active render target at a mip level and cube face,
// resolves its multisampled surface when it is left, discards its contents on
// request and binds itself as a shader texture. Its settings are fixed while
// its surfaces exist: each setter refuses a created texture with an error
// naming the setting. While created, its memory estimate is charged to the
// device's render-texture memory counter.
//
// Threads: main thread; device calls go through the current device.

#include <cstdint>

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

struct GfxRenderTargetSetup;
struct ShaderPassContext;
namespace DadedoRoz { struct FastPropertyName; }

// Bytes per pixel of the colour formats (for memory estimates) and of the
// depth formats.
enum { kRTFormatCount = 22, kDepthFormatCount = 3 };
extern const int kRenderTextureFormatBPP[kRTFormatCount];
extern const int kDepthFormatBPP[kDepthFormatCount];

// Flags of the single-target SetActive.
enum RenderTextureSetActiveFlags
{
    kRTSetActiveKeepViewport = 0x1,    // the viewport is left as it is
    kRTSetActiveFlag2 = 0x2,           // passed on as setup flag 0x8
    kRTSetActiveDiscardColor = 0x4,    // the colour surfaces' old contents are not needed
    kRTSetActiveDiscardDepth = 0x8,    // the depth surface's old contents are not needed; a
                                       // multisampled target that stays active is resolved too
    kRTSetActiveForce = 0x10,          // apply even when unchanged
};

class RenderTexture : public Texture
{
public:
    RenderTexture(MemLabelIdentifier label, ObjectCreationMode mode);
    ~RenderTexture() override;
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 84; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();

    // ---- Object
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // The anti-aliasing times the memory estimate, held within the int range
    // (GetRuntimeMemorySize64 has the whole figure).
    int GetRuntimeMemorySize() const override;
    int64_t GetRuntimeMemorySize64() const;
    DECLARE_OBJECT_SERIALIZE()

    // ---- Texture
    int GetDimension() const override { return m_Dimension; }
    ShadowSamplingMode GetShadowSamplingMode() const override { return m_ShadowSamplingMode; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    void ApplySettings() override;
    // Render textures have no data of their own to unload, upload or extract.
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    bool ExtractImageImpl(ImageReference*, ImageReference::BlitMode, bool, int) const override { return false; }

    // ---- Surfaces
    // Creates the surfaces; true when they exist. Failures log the reason
    // with the texture as context and leave the texture released.
    bool Create();
    // Destroys the surfaces, keeping the settings; the back buffer becomes
    // active first when this texture is the active one.
    void Release();
    // Takes the surfaces out of the render texture map and the memory
    // counter and destroys them.
    void DestroySurfaces();
    bool IsCreated() const { return m_ColorHandle.IsValid() || m_DepthHandle.IsValid(); }
    // The back buffer becomes active, then every loaded render texture is released (device loss).
    static void ReleaseAll();

    // ---- Active target
    // Makes the texture (null: the back buffer) the single colour target at
    // the mip level and cube face (-1 none); flags from RenderTextureSetActiveFlags.
    static bool SetActive(RenderTexture* texture, int mipLevel = 0, int face = -1, unsigned flags = 0);
    static bool SetActive(int count, RenderSurfaceHandle* colorSurfaces, RenderSurfaceHandle depthSurface, RenderTexture* texture,
                          int mipLevel, int face, unsigned flags);
    static bool SetActive(GfxRenderTargetSetup& setup, RenderTexture* texture, unsigned flags);
    // The texture owning the active colour surface at the index (or the active
    // depth surface when there is no colour surface); null for the back buffer.
    static RenderTexture* GetActive(int index = 0);

    void ResolveAntiAliasedSurface();
    void DiscardContents();
    void DiscardContents(bool discardColor, bool discardDepth);
    // Copies a rectangle of the active target into this texture.
    void GrabPixels(int x, int y, int width, int height);
    // Gives the texel height the sign the target's orientation asks for.
    void CorrectVerticalTexelSize(bool upsideDown);
    // This texture into the pass context's sheet, scale (1, 1), offset (0, 0).
    void SetGlobalProperty(const DadedoRoz::FastPropertyName& name, ShaderPassContext& context);
    // Requested, and the device renders into mip levels of this dimension.
    bool GetSupportedMipMapFlag(bool requested) const;
    // Texel size and mip count after a change of size or mip mode.
    void OnUpdateExtents(bool mipMap);

    // ---- Settings (each refuses a created texture)
    void SetWidth(int width);
    void SetHeight(int height);
    void SetDimension(int dimension);
    void SetVolumeDepth(int depth);
    void SetAntiAliasing(int antiAliasing);
    void SetColorFormat(RenderTextureFormat format);
    void SetDepthFormat(DepthBufferFormat format);
    void SetMipMap(bool mipMap);
    void SetGenerateMips(bool generateMips);
    void SetSRGBReadWrite(bool sRGB);
    void SetShadowSamplingMode(ShadowSamplingMode mode);
    // Set by the temporary pool.
    void SetDepthSampleFlag(bool value) { m_DepthSample = value; }
    void SetDiscardOnReuseFlag(bool value) { m_DiscardOnReuse = value; }
    void SetInvertProjectionFlag(bool value) { m_InvertProjection = value; }

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetVolumeDepth() const { return m_VolumeDepth; }
    int GetAntiAliasing() const { return m_AntiAliasing; }
    RenderTextureFormat GetColorFormat() const { return (RenderTextureFormat)m_ColorFormat; }
    DepthBufferFormat GetDepthFormat() const { return (DepthBufferFormat)m_DepthFormat; }
    bool GetMipMap() const { return m_MipMap; }
    bool GetGenerateMips() const { return m_GenerateMips; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool GetDepthSampleFlag() const { return m_DepthSample; }
    bool GetDiscardOnReuseFlag() const { return m_DiscardOnReuse; }
    bool GetInvertProjectionFlag() const { return m_InvertProjection; }
    TextureID GetDepthTextureID() const { return m_DepthTexID; }
    bool UsesDepthTextureID() const { return m_UsesDepthTextureID; }
    RenderSurfaceHandle GetColorSurfaceHandle() const { return m_ColorHandle; }
    RenderSurfaceHandle GetResolveSurfaceHandle() const { return m_ResolveHandle; }
    RenderSurfaceHandle GetDepthSurfaceHandle() const { return m_DepthHandle; }
    // What is charged to the device while the surfaces exist.
    int64_t GetChargedMemorySize() const { return m_MemorySize; }

    // The memory estimate of a texture with those settings, in 64 bits.
    static int64_t EstimateRenderTextureSize(int width, int height, int depth, RenderTextureFormat colorFormat, DepthBufferFormat depthFormat,
                                             int dimension, bool mipMap);

    typedef List<ListNode<RenderTexture> > RenderTextureList;

private:
    bool IsNativeDepth() const;
    bool RefuseWhenCreated(const char* message) const;

    int m_Width = 256;
    int m_Height = 256;
    int m_AntiAliasing = 1;
    int m_VolumeDepth = 1;
    int m_ColorFormat = kRTFormatARGB32;  // RenderTextureFormat
    int m_DepthFormat = kDepthFormat24;   // DepthBufferFormat
    int m_Dimension = kTexDim2D;
    ShadowSamplingMode m_ShadowSamplingMode = kShadowSamplingNone;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_ExtraColorFlagA = false;  // no setter: adds colour surface flag 0x400, no anisotropy
    bool m_ExtraColorFlagB = false;  // no setter: adds colour surface flag 0x10
    bool m_DiscardOnReuse = false;
    bool m_DepthSample = false;
    bool m_InvertProjection = true;
    TextureID m_DepthTexID;
    RenderSurfaceHandle m_ColorHandle;
    RenderSurfaceHandle m_ResolveHandle;
    RenderSurfaceHandle m_DepthHandle;
    int64_t m_MemorySize = 0;
    ListNode<RenderTexture> m_RenderTexturesNode;
    bool m_UsesDepthTextureID = false;
};

// Null when the device has no render textures or the texture cannot be
// created; otherwise the texture, created.
RenderTexture* EnsureRenderTextureIsCreated(RenderTexture* texture);
// For null, the back buffer's colour and depth surfaces.
void RenderTextureDiscardContents(RenderTexture* texture, bool discardColor, bool discardDepth);

template<class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Texture::Transfer(transfer);
    // The reference remapping visits the texture part only.
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_GenerateMips, "m_GenerateMips");
    transfer.Transfer(m_SRGB, "m_SRGB");
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    if (transfer.IsReading())
        m_TextureSettings.CheckStoredValues(this);
}

void RegisterClass_RenderTexture();
