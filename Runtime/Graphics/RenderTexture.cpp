#include "Runtime/Graphics/RenderTexture.h"

#include <algorithm>
#include <climits>

#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/GfxDevice/GfxRenderTargetSetup.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTextureMap.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/LogRepeatingMessages.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"

// The screen manager lives above this library; a program without it answers
// the back buffer's size for the screen.
ScreenManager* GetScreenManagerPtr() __attribute__((weak));

const int kRenderTextureFormatBPP[kRTFormatCount] = { 4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4, 4 };
const int kDepthFormatBPP[kDepthFormatCount] = { 0, 2, 4 };

namespace
{
    // Every render texture that went through AwakeFromLoad, most recent first.
    RenderTexture::RenderTextureList gRenderTextures;

    enum
    {
        kColorSurfaceMips = 0x2,
        kColorSurfaceSRGB = 0x4,
        kColorSurfaceExtraB = 0x10,
        kColorSurfaceGenerateMips = 0x80,
        kColorSurfaceExtraA = 0x400,
        kSurfaceNoTexture = 0x40,
        kColorSurfaceResolve = 0x200,
        kDepthSurfaceShadowMap = 0x8,
        kDepthSurfaceSampleOnly = 0x20,
        kBackBufferFlipped = 0x800,
        kLoadActionDiscard = 2,
    };

    bool RenderTextureIsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    bool IsValidRTFormat(int format) { return format >= 0 && format < kRTFormatCount; }
    bool IsValidDepthFormat(int format) { return format >= 0 && format < kDepthFormatCount; }

    void LogError(const char* message, const Object* context)
    {
        DebugStringToFile(message, 0, __FILE__, __LINE__, kError, context != nullptr ? context->GetInstanceID() : 0);
    }
    void LogWarning(const char* message, const Object* context)
    {
        DebugStringToFile(message, 0, __FILE__, __LINE__, kScriptingWarning, context != nullptr ? context->GetInstanceID() : 0);
    }

    RenderTextureFormat DefaultHDRFormat()
    {
        return IsGfxDevice() ? GetGfxDevice().GetDefaultHDRRTFormat() : kRTFormatARGBHalf;
    }

    // The device formats behind the two stand-for-default values.
    RenderTextureFormat ResolveDefaultFormat(int format)
    {
        if (format == kRTFormatDefaultHDR)
            return DefaultHDRFormat();
        if (format == kRTFormatDefault)
            return IsGfxDevice() ? GetGfxDevice().GetDefaultRTFormat() : kRTFormatARGB32;
        return (RenderTextureFormat)format;
    }

    bool IsNativeDepthFormat(int format)
    {
        const GraphicsCaps& caps = GetGraphicsCaps();
        return (format == kRTFormatDepth && caps.hasNativeDepthTexture) || (format == kRTFormatShadowMap && caps.hasNativeShadowMap);
    }

    int64_t& MemoryCounter(GfxDevice& device) { return device.GetFrameStats().m_Screen.renderTextureMemory; }

    bool IsVolumeRefused(const RenderTexture* texture)
    {
        if (texture == nullptr || texture->GetDimension() != kTexDim3D)
            return false;
        LogRepeatingStringWithFlags("3D RenderTexture cannot be set as active render target", kError, texture->GetInstanceID());
        return true;
    }

    // The screen manager's type information lives with it, above this
    // library: the sanitizer's type check of the call is left out.
    __attribute__((no_sanitize("vptr"))) void ScreenSize(GfxDevice& device, int& width, int& height)
    {
        if (&GetScreenManagerPtr != nullptr)
        {
            if (ScreenManager* screen = GetScreenManagerPtr())
            {
                width = screen->GetWidth();
                height = screen->GetHeight();
                return;
            }
        }
        const RenderSurfaceHandle back = device.GetBackBufferColorSurface();
        width = back.IsValid() ? back.object->width : 0;
        height = back.IsValid() ? back.object->height : 0;
    }
}

// ---------------------------------------------------------------- object

RenderTexture::RenderTexture(MemLabelIdentifier label, ObjectCreationMode mode)
    : Texture(label, mode), m_DepthTexID(Texture::CreateTextureID()), m_RenderTexturesNode(this)
{
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

RenderTexture::~RenderTexture()
{
    // Destroyed without its main-thread clean-up: nothing may point here afterwards.
    if (IsCreated())
        DestroySurfaces();
    m_RenderTexturesNode.RemoveFromList();
    // After the main-thread clean-up the ID is gone; the destructor may run
    // on the batch-delete thread, where the ID map and the device are not its own.
    if (m_DepthTexID != 0)
    {
        RemoveFromTextureIDMap(m_DepthTexID);
        if (GfxDevice* device = GetUncheckedRealGfxDevice())
            device->FreeTextureID(m_DepthTexID);
    }
}

Object* RenderTexture::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<RenderTexture>(label, mode); }

void RenderTexture::RegisterClass()
{
    if (Object::ClassIDToRTTI(Texture::GetClassIDStatic()) == nullptr)
        Texture::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Texture::GetClassIDStatic(), "RenderTexture", (int)sizeof(RenderTexture), &RenderTexture::PRODUCE,
                          false, false);
}

void RegisterClass_RenderTexture()
{
    RegisterInitializeClassCallback(RenderTexture::GetClassIDStatic(), &RenderTexture::RegisterClass, nullptr, nullptr, nullptr);
}

IMPLEMENT_OBJECT_SERIALIZE(RenderTexture)

void RenderTexture::MainThreadCleanup()
{
    Release();
    m_RenderTexturesNode.RemoveFromList();
    if (m_DepthTexID != 0)
    {
        RemoveFromTextureIDMap(m_DepthTexID);
        if (GfxDevice* device = GetUncheckedRealGfxDevice())
            device->FreeTextureID(m_DepthTexID);
        m_DepthTexID = 0;
    }
    Texture::MainThreadCleanup();
}

void RenderTexture::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeFromLoad(mode);
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, 8);
    // Stored formats index the size tables: values no build writes fall back to the defaults.
    if (!IsValidRTFormat(m_ColorFormat))
    {
        LogError("Invalid RenderTextureFormat!", this);
        m_ColorFormat = kRTFormatARGB32;
    }
    if (!IsValidDepthFormat(m_DepthFormat))
    {
        LogError("Invalid DepthBufferFormat!", this);
        m_DepthFormat = kDepthFormat24;
    }
    if (IsDepthRTFormat(m_ColorFormat))
        m_MipMap = false;
    if (m_Dimension == kTexDimCube)
        m_Height = m_Width;
    const bool pot = RenderTextureIsPowerOfTwo(m_Width) && RenderTextureIsPowerOfTwo(m_Height);
    if ((!pot && m_TextureSettings.m_WrapMode == kTexWrapRepeat) || IsDepthRTFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    m_RenderTexturesNode.RemoveFromList();
    gRenderTextures.push_front(m_RenderTexturesNode);
    OnUpdateExtents(m_MipMap);
}

int64_t RenderTexture::GetRuntimeMemorySize64() const
{
    return (int64_t)m_AntiAliasing *
           EstimateRenderTextureSize(m_Width, m_Height, m_VolumeDepth, (RenderTextureFormat)m_ColorFormat, (DepthBufferFormat)m_DepthFormat, m_Dimension,
                                     m_MipMap);
}

int RenderTexture::GetRuntimeMemorySize() const
{
    return (int)std::clamp<int64_t>(GetRuntimeMemorySize64(), 0, INT_MAX);
}

int64_t RenderTexture::EstimateRenderTextureSize(int width, int height, int depth, RenderTextureFormat colorFormat, DepthBufferFormat depthFormat,
                                                 int dimension, bool mipMap)
{
    const int64_t bytes = IsNativeDepthFormat(colorFormat) || !IsValidRTFormat(colorFormat) ? 0 : kRenderTextureFormatBPP[colorFormat];
    const int64_t pixels = (int64_t)std::max(width, 0) * std::max(height, 0);
    int64_t color = bytes * pixels;
    if (dimension == kTexDimCube)
        color *= 6;
    else if (dimension == kTexDim3D)
        color *= std::max(depth, 0);
    int64_t size = color;
    if (mipMap && GetGraphicsCaps().hasMipmappedRenderTextures)
        size += color / 3;
    if (IsValidDepthFormat(depthFormat))
        size += pixels * kDepthFormatBPP[depthFormat];
    return size;
}

// ---------------------------------------------------------------- settings

bool RenderTexture::RefuseWhenCreated(const char* message) const
{
    if (!IsCreated())
        return false;
    LogError(message, this);
    return true;
}

void RenderTexture::SetWidth(int width)
{
    if (RefuseWhenCreated("Setting width of already created render texture is not supported!"))
        return;
    m_Width = width;
    OnUpdateExtents(m_MipMap);
}

void RenderTexture::SetHeight(int height)
{
    if (RefuseWhenCreated("Setting height of already created render texture is not supported!"))
        return;
    m_Height = height;
    OnUpdateExtents(m_MipMap);
}

void RenderTexture::SetDimension(int dimension)
{
    if (RefuseWhenCreated("Setting dimension of already created render texture is not supported!"))
        return;
    m_Dimension = dimension;
}

void RenderTexture::SetVolumeDepth(int depth)
{
    if (RefuseWhenCreated("Setting volume depth of already created render texture is not supported!"))
        return;
    m_VolumeDepth = depth;
}

void RenderTexture::SetAntiAliasing(int antiAliasing)
{
    if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8)
    {
        LogError("Invalid antiAliasing value (must be 1, 2, 4 or 8)", this);
        return;
    }
    if (RefuseWhenCreated("Setting anti-aliasing of already created render texture is not supported!"))
        return;
    m_AntiAliasing = antiAliasing;
}

void RenderTexture::SetColorFormat(RenderTextureFormat format)
{
    int value = format;
    if (value == kRTFormatDefault)
        value = ResolveDefaultFormat(value);
    if (!IsValidRTFormat(value))
    {
        ErrorString("Invalid RenderTextureFormat!");
        return;
    }
    if (RefuseWhenCreated("Setting color format of already created render texture is not supported!"))
        return;
    m_ColorFormat = value;
    if (IsDepthRTFormat(m_ColorFormat) || m_ExtraColorFlagA)
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDepthFormat(DepthBufferFormat format)
{
    if (!IsValidDepthFormat(format))
    {
        ErrorString("Invalid DepthBufferFormat!");
        return;
    }
    if (RefuseWhenCreated("Setting depth format of already created render texture is not supported!"))
        return;
    m_DepthFormat = format;
}

void RenderTexture::SetMipMap(bool mipMap)
{
    if (RefuseWhenCreated("Setting mipmap mode of already created render texture is not supported!"))
        return;
    m_MipMap = GetSupportedMipMapFlag(mipMap);
    OnUpdateExtents(m_MipMap);
}

void RenderTexture::SetGenerateMips(bool generateMips)
{
    if (RefuseWhenCreated("Setting mipmap generation of already created render texture is not supported!"))
        return;
    if (m_MipMap && m_DepthFormat != kDepthFormatNone && !generateMips)
    {
        LogWarning("Mipmapped RenderTextures with manual mip generation can't have depth buffer", this);
        generateMips = true;
    }
    m_GenerateMips = generateMips;
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    if (RefuseWhenCreated("Setting sRGB mode of already created render texture is not supported!"))
        return;
    m_SRGB = sRGB && GetActiveColorSpace() == kLinearColorSpace && m_ColorFormat != DefaultHDRFormat();
}

void RenderTexture::SetShadowSamplingMode(ShadowSamplingMode mode)
{
    if (m_ColorFormat != kRTFormatShadowMap || mode == m_ShadowSamplingMode)
        return;
    m_ShadowSamplingMode = mode;
    ApplySettings();
}

bool RenderTexture::GetSupportedMipMapFlag(bool requested) const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!requested || !caps.hasMipmappedRenderTextures)
        return false;
    if (m_Dimension == kTexDimCube && caps.noCubeRenderTextureMips)
        return false;
    if (m_Dimension == kTexDim3D && caps.noVolumeRenderTextureMips)
        return false;
    return true;
}

void RenderTexture::OnUpdateExtents(bool mipMap)
{
    if (m_Width != 0 && m_Height != 0)
        SetTexelSize(1.0F / (float)m_Width, 1.0F / (float)m_Height);
    m_MipCount = mipMap ? CalculateMipMapCount3D(m_Width, m_Height, 1) : 1;
}

void RenderTexture::ApplySettings()
{
    // Settings reach the device with the surfaces; creation applies them.
    if (!IsCreated() || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GfxDeviceRenderer renderer = device.GetRenderer();
    if (renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x || renderer == kGfxRendererOpenGLCore)
    {
        if ((IsHalfRTFormat(m_ColorFormat) && !caps.gles.hasHalfFloatLinearFilter) || (IsFloatRTFormat(m_ColorFormat) && !caps.gles.hasFloatLinearFilter))
            m_TextureSettings.m_FilterMode = kTexFilterNearest;
    }
    if (IsDepthRTFormat(m_ColorFormat) || m_UsesDepthTextureID || m_ExtraColorFlagA)
        m_TextureSettings.m_Aniso = 0;
    const TextureColorSpace colorSpace = GetActiveColorSpace() == kLinearColorSpace ? GetStoredColorSpace() : kTexColorSpaceLinear;
    m_TextureSettings.Apply(device, m_TexID, (TextureDimension)m_Dimension, HasMipMap(), colorSpace, m_ShadowSamplingMode);
    if (m_UsesDepthTextureID)
        m_TextureSettings.Apply(device, m_DepthTexID, (TextureDimension)m_Dimension, HasMipMap(), colorSpace, m_ShadowSamplingMode);
}

bool RenderTexture::IsNativeDepth() const { return IsNativeDepthFormat(m_ColorFormat); }

// ---------------------------------------------------------------- surfaces

bool RenderTexture::Create()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture || !IsGfxDevice())
        return false;
    if (IsCreated())
        return true;
    DestroySurfaces();
    GfxDevice& device = GetGfxDevice();

    if (m_Width < 1 || m_Height < 1)
    {
        LogError("RenderTexture.Create failed: width & height must be larger than 0", this);
        return false;
    }
    if (m_Dimension == kTexDimCube && (m_Width != m_Height || !RenderTextureIsPowerOfTwo(m_Width)))
    {
        LogError("RenderTexture.Create failed: cube maps must be power of two and width must match height", this);
        return false;
    }
    if (!IsValidRTFormat(m_ColorFormat) || !IsValidDepthFormat(m_DepthFormat))
    {
        LogError("RenderTexture.Create failed: format unsupported.", this);
        return false;
    }
    const RenderTextureFormat storedFormat = (RenderTextureFormat)m_ColorFormat;
    if (!device.IsRenderTargetConfigValid(m_Width, m_Height, storedFormat, (DepthBufferFormat)m_DepthFormat))
    {
        if (!RenderTextureIsPowerOfTwo(m_Width) || !RenderTextureIsPowerOfTwo(m_Height))
        {
            LogError("RenderTexture.Create failed: requested size is too large.", this);
            return false;
        }
        if (caps.maxRenderTextureSize <= 3)
        {
            LogError("RenderTexture.Create failed: maxRenderTextureSize is too small", this);
            return false;
        }
        int width = m_Width, height = m_Height;
        do
        {
            // A device refusing even 4 x 4 would otherwise be asked forever.
            if (width <= 4 && height <= 4)
            {
                LogError("RenderTexture.Create failed: requested size is too large.", this);
                return false;
            }
            width = std::max(width / 2, 4);
            height = std::max(height / 2, 4);
        } while (!device.IsRenderTargetConfigValid(width, height, storedFormat, (DepthBufferFormat)m_DepthFormat));
        m_Width = width;
        m_Height = height;
    }
    if (!caps.supportsRenderTextureFormat[m_ColorFormat])
    {
        LogError("RenderTexture.Create failed: format unsupported.", this);
        return false;
    }
    const bool pot = RenderTextureIsPowerOfTwo(m_Width) && RenderTextureIsPowerOfTwo(m_Height);
    if (!pot && caps.npotRenderTextures == kNPOTNone)
    {
        LogError("RenderTexture.Create failed: non-power-of-two sizes not supported.", this);
        return false;
    }
    if (m_Dimension == kTexDimCube && (!caps.hasRenderToCubemap || IsDepthRTFormat(m_ColorFormat)))
    {
        LogError("RenderTexture.Create failed: cubemap not supported.", this);
        return false;
    }
    if (m_Dimension == kTexDim3D && (!caps.has3DTextures || !caps.hasRenderTo3D))
    {
        LogError("RenderTexture.Create failed: volume texture not supported.", this);
        return false;
    }
    const bool nativeDepth = IsNativeDepth();
    if (nativeDepth && m_DepthFormat == kDepthFormatNone)
    {
        LogWarning("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. Changing to a 16 bit depth buffer.", this);
        m_DepthFormat = kDepthFormat16;
    }

    bool mips = GetSupportedMipMapFlag(m_MipMap) && pot;
    const RenderTextureFormat format = ResolveDefaultFormat(m_ColorFormat);

    int samples = std::clamp(m_AntiAliasing, 1, 8);
    if (caps.hasMultiSample)
    {
        const int colorMask = IsValidRTFormat(format) ? (m_SRGB ? caps.msaaSampleMaskSRGB[format] : caps.msaaSampleMask[format]) : 0;
        const int depthMask = caps.msaaSampleMaskDepth[m_DepthFormat];
        while (samples >= 2 && ((colorMask & (1 << samples)) == 0 || (depthMask & (1 << samples)) == 0))
            samples /= 2;
    }
    else
        samples = 1;
    if (m_Dimension != kTexDim2D)
        samples = 1;
    if (samples >= 2)
        mips = false;

    const bool resolveSurface = samples > 1 && !caps.canSampleMultisampledSurfaces;
    TextureID colorID = 0, resolveID = 0, depthID = 0;
    m_UsesDepthTextureID = false;
    if (nativeDepth)
        depthID = samples > 1 ? 0 : m_TexID;
    else
    {
        if (resolveSurface)
            resolveID = m_TexID;
        else
            colorID = m_TexID;
        if (m_Dimension == kTexDim2D && samples == 1 && m_DepthFormat != kDepthFormatNone && caps.canSampleDepthBuffers && !caps.noDepthBufferSampling)
        {
            depthID = m_DepthTexID;
            m_UsesDepthTextureID = true;
        }
    }

    unsigned colorFlags = 0;
    if (mips)
        colorFlags |= kColorSurfaceMips;
    if (m_SRGB)
        colorFlags |= kColorSurfaceSRGB;
    if (m_ExtraColorFlagB)
        colorFlags |= kColorSurfaceExtraB;
    if (m_GenerateMips)
        colorFlags |= kColorSurfaceGenerateMips;
    if (m_ExtraColorFlagA)
        colorFlags |= kColorSurfaceExtraA;
    if ((samples == 1 && colorID == 0) || nativeDepth)
        colorFlags |= kSurfaceNoTexture;
    m_ColorHandle = device.CreateRenderColorSurface(colorID, m_Width, m_Height, samples, m_VolumeDepth, (TextureDimension)m_Dimension, format, colorFlags);
    if (resolveSurface)
        m_ResolveHandle = device.CreateRenderColorSurface(resolveID, m_Width, m_Height, 1, m_VolumeDepth, (TextureDimension)m_Dimension, format,
                                                          colorFlags | kColorSurfaceResolve);

    unsigned depthFlags = 0;
    if (m_ColorFormat == kRTFormatShadowMap)
    {
        depthFlags |= kDepthSurfaceShadowMap;
        m_ShadowSamplingMode = kShadowSamplingCompareDepths;
    }
    if (m_DepthSample)
        depthFlags |= kDepthSurfaceSampleOnly;
    if (m_DepthFormat == kDepthFormatNone && depthID == 0)
        depthFlags |= kSurfaceNoTexture;
    m_DepthHandle = device.CreateRenderDepthSurface(depthID, m_Width, m_Height, samples, (TextureDimension)m_Dimension, (DepthBufferFormat)m_DepthFormat,
                                                    depthFlags);

    if (!m_ColorHandle.IsValid() || !m_DepthHandle.IsValid())
    {
        LogError("RenderTexture.Create failed", this);
        DestroySurfaces();
        return false;
    }

    m_MemorySize = GetRuntimeMemorySize64();
    MemoryCounter(device) += m_MemorySize;
    InsertIntoTextureIDMap(m_TexID, this);
    if (m_UsesDepthTextureID)
        InsertIntoTextureIDMap(m_DepthTexID, this);
    if (m_DiscardOnReuse)
    {
        device.SetSurfaceFlags(m_ColorHandle, 2, ~3u);
        device.SetSurfaceFlags(m_DepthHandle, 2, ~3u);
    }
    device.SetRenderSurfaceName(m_ColorHandle.object, GetName());
    device.SetRenderSurfaceName(m_DepthHandle.object, GetName());
    RenderTextureMap::Update(m_ColorHandle.object, this);
    RenderTextureMap::Update(m_DepthHandle.object, this);
    // The resolve surface can be made active too (to read what was resolved).
    RenderTextureMap::Update(m_ResolveHandle.object, this);
    SetStoredColorSpaceNoDirtyNoApply(m_SRGB ? kTexColorSpaceSRGB : kTexColorSpaceLinear);
    OnUpdateExtents(mips);
    ApplySettings();
    return true;
}

void RenderTexture::DestroySurfaces()
{
    RenderSurfaceHandle* surfaces[] = { &m_ColorHandle, &m_ResolveHandle, &m_DepthHandle };
    for (RenderSurfaceHandle* surface : surfaces)
        if (surface->IsValid())
            RenderTextureMap::Remove(surface->object);
    GfxDevice* device = GetUncheckedGfxDevice();
    if (m_MemorySize != 0)
    {
        if (device != nullptr)
            MemoryCounter(*device) -= m_MemorySize;
        m_MemorySize = 0;
        RemoveFromTextureIDMap(m_TexID);
        if (m_UsesDepthTextureID)
            RemoveFromTextureIDMap(m_DepthTexID);
    }
    if (RenderManager* manager = GetRenderManagerPtr())
        for (RenderSurfaceHandle* surface : surfaces)
            if (surface->IsValid())
                manager->OnRenderSurfaceDestroyed(surface->object, this);
    for (RenderSurfaceHandle* surface : surfaces)
    {
        if (device != nullptr)
            device->DestroyRenderSurface(*surface);
        surface->Reset();
    }
}

void RenderTexture::Release()
{
    if (IsCreated() && GetActive(0) == this)
    {
        LogError("Releasing render texture that is set to be RenderTexture.active!", this);
        SetActive(nullptr);
    }
    DestroySurfaces();
}

void RenderTexture::ReleaseAll()
{
    if (IsGfxDevice())
        SetActive(nullptr);
    for (ListNode<RenderTexture>& node : gRenderTextures)
        node.GetData()->Release();
}

RenderTexture* EnsureRenderTextureIsCreated(RenderTexture* texture)
{
    if (texture == nullptr || !GetGraphicsCaps().hasRenderToTexture)
        return nullptr;
    if (!texture->IsCreated())
        texture->Create();
    return texture->IsCreated() ? texture : nullptr;
}

// ---------------------------------------------------------------- active target

bool RenderTexture::SetActive(RenderTexture* texture, int mipLevel, int face, unsigned flags)
{
    if (IsVolumeRefused(texture))
        return false;
    if (!IsGfxDevice())
        return false;
    texture = EnsureRenderTextureIsCreated(texture);
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle color, depth;
    if (texture != nullptr)
    {
        color = texture->m_ColorHandle;
        depth = texture->m_DepthHandle;
        if (!texture->HasMipMap())
            mipLevel = 0;
    }
    else
    {
        color = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
        mipLevel = 0;
    }
    return SetActive(1, &color, depth, texture, mipLevel, face, flags);
}

bool RenderTexture::SetActive(int count, RenderSurfaceHandle* colorSurfaces, RenderSurfaceHandle depthSurface, RenderTexture* texture, int mipLevel,
                              int face, unsigned flags)
{
    if (IsVolumeRefused(texture))
        return false;
    if (!IsGfxDevice())
        return false;
    GfxDevice& device = GetGfxDevice();
    GfxRenderTargetSetup setup = {};
    RenderSurfaceBase* backColor = device.GetBackBufferColorSurface().object;
    RenderSurfaceBase* backDepth = device.GetBackBufferDepthSurface().object;
    if (!GetGraphicsCaps().hasRenderToTexture)
    {
        count = 1;
        setup.color[0] = backColor;
        setup.depth = backDepth;
        texture = nullptr;
    }
    else
    {
        count = std::clamp(count, 1, (int)kMaxSupportedRenderTargets);
        for (int i = 0; i < count; ++i)
            setup.color[i] = colorSurfaces != nullptr && colorSurfaces[i].IsValid() ? colorSurfaces[i].object : backColor;
        setup.depth = depthSurface.IsValid() ? depthSurface.object : backDepth;
    }
    setup.colorCount = count;
    RenderSurfaceBase* first = setup.color[0];
    if (mipLevel < 0 || first == nullptr || first->backBuffer != 0 || first == backColor)
        mipLevel = 0;
    else
        mipLevel = std::min(mipLevel, CalculateMipMapCount3D(first->width, first->height, 1) - 1);
    setup.mipLevel = mipLevel;
    setup.cubemapFace = face;

    for (int i = 0; i < count; ++i)
    {
        if (RenderSurfaceBase* surface = setup.color[i])
        {
            setup.colorLoadAction[i] = surface->loadAction;
            setup.colorStoreAction[i] = surface->storeAction;
            surface->loadAction = surface->storeAction = 0;
        }
        if ((flags & kRTSetActiveDiscardColor) != 0)
            setup.colorLoadAction[i] = kLoadActionDiscard;
    }
    if (RenderSurfaceBase* surface = setup.depth)
    {
        setup.depthLoadAction = surface->loadAction;
        setup.depthStoreAction = surface->storeAction;
        surface->loadAction = surface->storeAction = 0;
    }
    if ((flags & kRTSetActiveDiscardDepth) != 0)
        setup.depthLoadAction = kLoadActionDiscard;

    uint32_t setupFlags = 0;
    if ((flags & kRTSetActiveDiscardColor) != 0)
        setupFlags |= 0x1;
    if ((flags & kRTSetActiveDiscardDepth) != 0)
        setupFlags |= 0x2;
    if ((flags & kRTSetActiveFlag2) != 0)
        setupFlags |= 0x8;
    if ((flags & kRTSetActiveForce) != 0)
        setupFlags |= 0x10;
    setup.flags = setupFlags;
    return SetActive(setup, texture, flags);
}

bool RenderTexture::SetActive(GfxRenderTargetSetup& setup, RenderTexture* texture, unsigned flags)
{
    if (IsVolumeRefused(texture))
        return false;
    if (!IsGfxDevice())
        return false;
    GfxDevice& device = GetGfxDevice();

    // A multisampled texture that stops being a target (or is asked to) is resolved.
    const int activeCount = device.GetActiveRenderTargetCount();
    for (int i = 0; i < activeCount; ++i)
    {
        const RenderSurfaceHandle current = device.GetActiveRenderColorSurface(i);
        if (!current.IsValid())
            continue;
        bool stays = false;
        for (int j = 0; j < setup.colorCount && !stays; ++j)
            stays = setup.color[j] == current.object;
        if (stays && (setup.flags & 0x2) == 0)
            continue;
        RenderTexture* leaving = RenderTextureMap::Query(current.object);
        if (leaving != nullptr && leaving->m_AntiAliasing >= 2)
            leaving->ResolveAntiAliasedSurface();
    }

    device.SetRenderTargets(setup);

    RenderSurfaceBase* backColor = device.GetBackBufferColorSurface().object;
    RenderSurfaceBase* first = setup.color[0];
    const bool backBuffer = first == nullptr || first == backColor || first->backBuffer != 0;
    if ((flags & kRTSetActiveKeepViewport) == 0)
    {
        RectInt viewport;
        if (backBuffer)
        {
            RenderManager* manager = GetRenderManagerPtr();
            if (manager != nullptr && manager->HasCurrentCamera())
                viewport = RectfToRectInt(manager->GetCurrentCameraRect());
            else
            {
                int width, height;
                ScreenSize(device, width, height);
                viewport = RectInt(0, 0, width, height);
            }
            ApplyViewportOffsetIfNeeded(device, viewport);
        }
        else
            viewport = RectInt(0, 0, first->width >> setup.mipLevel, first->height >> setup.mipLevel);
        device.SetViewport(viewport);
    }

    bool invert = false;
    if (!GetGraphicsCaps().renderTargetsUseTextureOrientation)
    {
        if (backBuffer)
            invert = backColor != nullptr && (backColor->flags & kBackBufferFlipped) != 0;
        else
            invert = texture != nullptr && texture->m_InvertProjection;
    }
    device.SetInvertProjectionMatrix(invert);
    return true;
}

RenderTexture* RenderTexture::GetActive(int index)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return nullptr;
    const RenderSurfaceHandle color = device->GetActiveRenderColorSurface(index);
    if (color.IsValid())
        return RenderTextureMap::Query(color.object);
    const RenderSurfaceHandle depth = device->GetActiveRenderDepthSurface();
    return depth.IsValid() ? RenderTextureMap::Query(depth.object) : nullptr;
}

// ---------------------------------------------------------------- contents

void RenderTexture::ResolveAntiAliasedSurface()
{
    if (m_ResolveHandle.IsValid() && IsGfxDevice())
        GetGfxDevice().ResolveColorSurface(m_ColorHandle, m_ResolveHandle);
}

void RenderTexture::DiscardContents()
{
    if (!IsCreated() || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    if (m_ColorHandle.IsValid())
        device.DiscardContents(m_ColorHandle);
    if (m_ResolveHandle.IsValid())
        device.DiscardContents(m_ResolveHandle);
    if (m_DepthHandle.IsValid())
        device.DiscardContents(m_DepthHandle);
}

void RenderTexture::DiscardContents(bool discardColor, bool discardDepth)
{
    if (!IsCreated() || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    if (discardColor && m_ColorHandle.IsValid())
        device.DiscardContents(m_ColorHandle);
    if (discardDepth && m_DepthHandle.IsValid())
        device.DiscardContents(m_DepthHandle);
}

void RenderTextureDiscardContents(RenderTexture* texture, bool discardColor, bool discardDepth)
{
    if (texture != nullptr)
    {
        texture->DiscardContents(discardColor, discardDepth);
        return;
    }
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle color = device.GetBackBufferColorSurface();
    RenderSurfaceHandle depth = device.GetBackBufferDepthSurface();
    if (discardColor && color.IsValid())
        device.DiscardContents(color);
    if (discardDepth && depth.IsValid())
        device.DiscardContents(depth);
}

void RenderTexture::GrabPixels(int x, int y, int width, int height)
{
    if (!IsCreated() && !Create())
        return;
    // The resolve surface holds what is sampled whenever there is one.
    RenderSurfaceHandle target = m_ResolveHandle.IsValid() ? m_ResolveHandle : m_ColorHandle;
    if (!target.IsValid())
        return;
    ClipRectOriginToZero(x, y, width, height);
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    GfxDevice& device = GetGfxDevice();
    device.GrabIntoRenderTexture(target, m_DepthHandle, x, y, width, height);
    ++device.GetFrameStats().m_GrabPixelsCount;
}

void RenderTexture::CorrectVerticalTexelSize(bool upsideDown)
{
    if (GetGraphicsCaps().renderTargetsUseTextureOrientation)
        return;
    const float height = GetTexelSizeY() < 0.0F ? -GetTexelSizeY() : GetTexelSizeY();
    SetTexelSize(GetTexelSizeX(), upsideDown ? -height : height);
}

void RenderTexture::SetGlobalProperty(const DadedoRoz::FastPropertyName& name, ShaderPassContext& context)
{
    context.m_GlobalProperties.SetTextureWithPlacement(name, this, Vector2f(1.0F, 1.0F), Vector2f(0.0F, 0.0F));
}
