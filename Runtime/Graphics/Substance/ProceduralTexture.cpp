#include "Runtime/Graphics/Substance/ProceduralTexture.h"

#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const uint8_t kPlaceholderPixel[4] = {0xFF, 0x00, 0x00, 0xFF};

    void LogAbout(const std::string& message, int mode, const Object* object)
    {
        DebugStringToFile(message.c_str(), 0, __FILE__, __LINE__, mode, object != nullptr ? object->GetInstanceID() : 0);
    }
}

int GetSubstanceTextureFormat(int outputFormat)
{
    switch (outputFormat)
    {
        case 0: return kTexFormatPVRTC_RGBA4;
        case 2: return kTexFormatPVRTC_RGB4;
        default: return kTexFormatRGBA32;
    }
}

ProceduralTexture::ProceduralTexture(MemLabelIdentifier label, ObjectCreationMode mode) : Texture(label, mode), m_SourceTextureID(0) {}

ProceduralTexture::~ProceduralTexture() = default;

Object* ProceduralTexture::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<ProceduralTexture>(label, mode);
}

void ProceduralTexture::RegisterClass()
{
    if (Object::ClassIDToRTTI(Texture::GetClassIDStatic()) == nullptr)
        Texture::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Texture::GetClassIDStatic(), "ProceduralTexture", (int)sizeof(ProceduralTexture),
                          &ProceduralTexture::PRODUCE, false, false);
}

template<class TransferFunction>
void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    Texture::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    transfer.Transfer(m_Data.substanceTextureUID, "m_SubstanceTextureUID");
    transfer.Transfer(m_Data.type, "Type");
    transfer.Transfer(m_Data.alphaSource, "AlphaSource");
    transfer.Transfer(m_Data.alphaSourceUID, "m_AlphaSourceUID");
    transfer.Transfer(m_Data.alphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
    transfer.Transfer(m_Data.alphaSourceIsInverted, "m_AlphaSourceIsInverted");
    transfer.Align();
    transfer.Transfer(m_Data.mipmaps, "m_Mipmaps");
    transfer.Transfer(m_Data.format, "Format");
    if ((unsigned)m_Data.format > 3)
        m_Data.format = 0;
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_BakedData, "m_BakedData");
    transfer.Align();
    transfer.Transfer(m_BakedParameters, "m_BakedParameters");
    transfer.Transfer(m_UsageMode, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
}

IMPLEMENT_OBJECT_SERIALIZE(ProceduralTexture)

void ProceduralTexture::MainThreadCleanup()
{
    RemoveTexture();
    // Settings applied before the first upload (a filter mode set on an
    // output not generated yet) leave the device a record of the ID too.
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->DeleteTexture(m_TexID);
    Texture::MainThreadCleanup();
}

void ProceduralTexture::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeFromLoad(mode);
    m_Data.textureInstanceID = GetInstanceID();
    if ((mode & 2) == 0)
        (void)static_cast<ProceduralMaterial*>(m_SubstanceMaterial);
    if (m_BakedParameters.width != 0 && !m_BakedData.empty())
    {
        if (m_Data.uploadState == ProceduralTextureData::kNothingUploaded || m_Data.uploadState == ProceduralTextureData::kPlaceholder)
            UploadBakedTexture();
    }
    else if (m_Data.uploadState == ProceduralTextureData::kNothingUploaded)
        UploadWaitingTexture();
    FixNormalUsageAndFormatAtRuntime();
}

void ProceduralTexture::AwakeFromLoadThreaded()
{
    Texture::AwakeFromLoadThreaded();
    FixNormalUsageAndFormatAtRuntime();
}

void ProceduralTexture::FixNormalUsageAndFormatAtRuntime()
{
    m_Data.runtimeTextureFormat = GetSubstanceTextureFormat(m_Data.format);
    if (m_UsageMode == 3)
        m_UsageMode = 4;
    if ((m_Data.usageMode == 3 || m_Data.usageMode == 4) && m_Data.runtimeTextureFormat == kTexFormatDXT1)
        m_Data.runtimeTextureFormat = kTexFormatDXT5;
    m_Data.usageMode = m_UsageMode;
}

void ProceduralTexture::UploadWaitingTexture()
{
    RemoveTexture();
    if (GfxDevice* device = GetUncheckedGfxDevice())
    {
        device->UploadTexture2D(m_TexID, kTexDim2D, kPlaceholderPixel, (int)sizeof(kPlaceholderPixel), 1, 1, kTexFormatARGB32, 1,
                                kUploadTextureDontUseSubImage, (TextureUsageMode)m_UsageMode, kTexColorSpaceLinear);
        InsertIntoTextureIDMap(m_TexID, this);
        m_Data.runtimeFlags |= ProceduralTextureData::kOnDevice;
        m_Data.uploadState = ProceduralTextureData::kPlaceholder;
        m_TextureSettings.Apply(*device, m_TexID, kTexDim2D, false, GetActiveTextureColorSpace(), GetShadowSamplingMode());
    }
}

void ProceduralTexture::UploadBakedTexture()
{
    RemoveTexture();
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr || m_BakedParameters.width <= 0 || m_BakedParameters.height <= 0)
        return;
    SetTexelSize(1.0F / (float)m_BakedParameters.width, 1.0F / (float)m_BakedParameters.height);
    const TextureColorSpace colorSpace = GetActiveTextureColorSpace();
    UploadTexture2DData(m_TexID, m_BakedData.data(), m_BakedData.size(), m_BakedParameters.width, m_BakedParameters.height,
                        m_BakedParameters.mipLevels, (TextureFormat)m_BakedParameters.textureFormat, kUploadTextureDontUseSubImage, m_UsageMode,
                        colorSpace, GetMasterTextureLimit(), *device);
    InsertIntoTextureIDMap(m_TexID, this);
    m_Data.runtimeFlags |= ProceduralTextureData::kOnDevice;
    m_Data.uploadState = ProceduralTextureData::kBaked;
    m_TextureSettings.Apply(*device, m_TexID, kTexDim2D, m_BakedParameters.mipLevels != 1, colorSpace, GetShadowSamplingMode());
    m_UploadedWidth = m_BakedParameters.width;
    m_UploadedHeight = m_BakedParameters.height;
    m_UploadedMipCount = m_BakedParameters.mipLevels;
    m_UploadedFormat = m_BakedParameters.textureFormat;
    m_BakedData.clear();
}

void ProceduralTexture::UploadToGfxDevice()
{
    if (m_BakedParameters.width == 0)
        return;
    if (m_BakedData.empty())
    {
        // The baked pixels were dropped after their upload: read them again.
        GetPersistentManager().ReloadFromDisk(*this);
        return;
    }
    UploadBakedTexture();
}

void ProceduralTexture::UploadSubstanceTexture(SubstanceTexture_& record)
{
    const int width = record.level0Width;
    const int height = record.level0Height;
    if (record.mipmapCount == 0)
        record.mipmapCount = (uint8_t)CalculateMipMapCount3D(width, height, 1);
    const int mipCount = record.mipmapCount;
    const int format = m_Data.runtimeTextureFormat;
    unsigned flags = 0;
    if (width != m_UploadedWidth || height != m_UploadedHeight || mipCount != m_UploadedMipCount || format != m_UploadedFormat)
    {
        RemoveTexture();
        flags = kUploadTextureDontUseSubImage;
    }
    const int64_t size = CalculateMipMapOffset(width, height, (TextureFormat)format, mipCount);
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr || size <= 0 || record.buffer == nullptr)
        return;
    SetTexelSize(1.0F / (float)width, 1.0F / (float)height);
    const TextureColorSpace colorSpace = GetActiveTextureColorSpace();
    UploadTexture2DData(m_TexID, static_cast<const uint8_t*>(record.buffer), (size_t)size, width, height, mipCount, (TextureFormat)format, flags,
                        m_UsageMode, colorSpace, GetMasterTextureLimit(), *device);
    InsertIntoTextureIDMap(m_TexID, this);
    m_Data.runtimeFlags |= ProceduralTextureData::kOnDevice;
    m_UploadedWidth = width;
    m_UploadedHeight = height;
    m_UploadedMipCount = mipCount;
    m_UploadedFormat = format;
    ProceduralMaterial* owner = m_Owner;
    if (owner != nullptr && owner->IsFlagged(kProceduralReadable) && (format == kTexFormatRGBA32 || format == kTexFormatARGB32))
    {
        const uint8_t* pixels = static_cast<const uint8_t*>(record.buffer);
        m_BakedData.assign(pixels, pixels + (size_t)width * (size_t)height * 4);
        m_BakedParameters.width = width;
        m_BakedParameters.height = height;
        m_BakedParameters.mipLevels = mipCount;
        m_BakedParameters.textureFormat = format;
    }
    if ((m_Data.runtimeFlags & ProceduralTextureData::kCloneReplacesSource) != 0)
        AwakeClone();
    m_TextureSettings.Apply(*device, m_TexID, kTexDim2D, mipCount != 1, colorSpace, GetShadowSamplingMode());
    m_Data.uploadState = ProceduralTextureData::kGenerated;
}

void ProceduralTexture::RemoveTexture()
{
    if ((m_Data.runtimeFlags & ProceduralTextureData::kOnDevice) == 0)
        return;
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->DeleteTexture(m_TexID);
    m_Data.runtimeFlags &= ~ProceduralTextureData::kOnDevice;
    m_Data.uploadState = ProceduralTextureData::kNothingUploaded;
}

void ProceduralTexture::Invalidate()
{
    m_UploadedWidth = 0;
    m_UploadedHeight = 0;
    m_UploadedMipCount = 0;
    m_UploadedFormat = kTexFormatTotalCount;
}

void ProceduralTexture::OnSyncMaterial(const ProceduralTextureData& data)
{
    const int uploadState = m_Data.uploadState;
    const int runtimeFlags = m_Data.runtimeFlags;
    m_Data = data;
    m_Data.uploadState = uploadState;
    m_Data.runtimeFlags = runtimeFlags;
    m_Data.hasData = m_UploadedWidth != 0;
}

void ProceduralTexture::SetOwner(ProceduralMaterial* material)
{
    if (m_Owner.GetInstanceID() == 0)
        m_Owner = material;
}

ProceduralTexture* ProceduralTexture::Clone(ProceduralMaterial* material)
{
    ProceduralTexture* clone = CreateObjectFromCode<ProceduralTexture>();
    clone->m_SubstanceMaterial = material;
    clone->m_Owner = material;
    clone->m_Data = m_Data;
    clone->m_Data.hasData = m_UploadedWidth != 0;
    clone->m_Data.usageMode = m_UsageMode;
    clone->m_Data.textureInstanceID = clone->GetInstanceID();
    clone->m_SourceTextureID = m_TexID;
    clone->SetName(GetName());
    clone->m_Data.runtimeFlags = (clone->m_Data.runtimeFlags & ~(ProceduralTextureData::kCloneReplacesSource | 0x8)) |
                                 ProceduralTextureData::kCloneReplacesSource;
    clone->m_UsageMode = m_UsageMode;
    clone->m_ColorSpace = m_ColorSpace;
    return clone;
}

void ProceduralTexture::AwakeClone()
{
    if (ProceduralMaterial* owner = m_Owner)
    {
        std::vector<DadedoRoz::FastPropertyName> bound;
        for (const auto& entry : owner->GetSavedProperties().m_TexEnvs)
        {
            Texture* texture = entry.second.m_Texture;
            if (texture != nullptr && texture->GetTextureID() == m_SourceTextureID)
                bound.push_back(entry.first);
        }
        owner->UnshareMaterialData();
        for (const DadedoRoz::FastPropertyName& name : bound)
            owner->SetTexture(name, this);
    }
    m_Data.runtimeFlags &= ~ProceduralTextureData::kCloneReplacesSource;
}

bool ProceduralTexture::GetPixels32(std::vector<ColorRGBA32>& colors) const
{
    ProceduralMaterial* owner = m_Owner;
    const char* ownerName = owner != nullptr ? owner->GetName() : GetName();
    if (m_Data.format != 1)
    {
        LogAbout(Format("Substance %s should be set to RAW in order to use GetPixels32 on its texture outputs.", ownerName), kScriptingWarning, this);
        return false;
    }
    if (owner != nullptr && !owner->IsFlagged(kProceduralReadable))
    {
        LogAbout(Format("The isReadable property of Substance %s should be set to true in order to use GetPixels32 on its texture outputs.",
                        ownerName),
                 kScriptingWarning, this);
        return false;
    }
    const TextureFormat format = (TextureFormat)m_BakedParameters.textureFormat;
    const int width = m_BakedParameters.width;
    const int height = m_BakedParameters.height;
    if (m_BakedData.empty() || (format != kTexFormatRGBA32 && format != kTexFormatARGB32) || width <= 0 || height <= 0 ||
        m_BakedData.size() < (size_t)width * (size_t)height * 4)
        return false;
    colors.resize((size_t)width * (size_t)height);
    ImageReference source(width, height, width * 4, format, const_cast<uint8_t*>(m_BakedData.data()));
    ImageReference destination(width, height, width * 4, kTexFormatRGBA32, colors.data());
    destination.BlitImage(source);
    return true;
}

bool ProceduralTexture::ExtractImageImpl(ImageReference* image, ImageReference::BlitMode mode, bool, int) const
{
    std::vector<ColorRGBA32> colors;
    if (!GetPixels32(colors))
    {
        LogAbout("Texture data not accessible.", kError, this);
        return false;
    }
    // Straight into the destination only when it is the top level's own
    // geometry; anything else goes through the blitter.
    ImageReference top(m_BakedParameters.width, m_BakedParameters.height, m_BakedParameters.width * 4, kTexFormatRGBA32, colors.data());
    if (image->GetFormat() == kTexFormatRGBA32 && image->GetWidth() == top.GetWidth() && image->GetHeight() == top.GetHeight())
    {
        for (int row = 0; row < top.GetHeight(); ++row)
            std::memcpy(image->GetRowPtr(row), top.GetRowPtr(row), (size_t)top.GetWidth() * 4);
        return true;
    }
    image->BlitImage(top, mode);
    return true;
}

void RegisterClass_ProceduralTexture()
{
    RegisterInitializeClassCallback(ProceduralTexture::GetClassIDStatic(), &ProceduralTexture::RegisterClass, nullptr, nullptr, nullptr);
}
