#include "Runtime/Graphics/Texture.h"

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Image/ImagePixels.h"  // GetTextureDecodeValues
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureMap.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Math/Vector4.h"

Texture::TextureIDMap* Texture::s_TextureIDMap = nullptr;
Texture::ReloadProceduralMaterialsFunc* Texture::s_ReloadProceduralMaterials = nullptr;

namespace
{
    // What the device's resource reload and upload manager ask of the texture code.
    class TextureService : public GfxTextureService
    {
    public:
        void ReloadAllTextures(bool unload, bool load, bool forceUnloadAll) override { Texture::ReloadAll(unload, load, forceUnloadAll); }
        void ReleaseAllRenderTextures() override { RenderTexture::ReleaseAll(); }
        void InitializeRenderTextureMap() override { RenderTextureMap::Initialize(); }
        void CleanupRenderTextureMap() override { RenderTextureMap::Cleanup(); }
        void ActivateBackBuffer(int mipLevel, int face, unsigned flags) override { RenderTexture::SetActive(nullptr, mipLevel, face, flags); }
        AsyncFence GetAsyncFence(const Object* object) override
        {
            const Texture2D* texture = dynamic_cast<const Texture2D*>(object);
            return texture != nullptr ? texture->GetAsyncFence() : AsyncFence();
        }
        bool UploadTexture2DData(int texture, const uint8_t* data, size_t size, int width, int height, int mipCount, int format,
                                 unsigned uploadFlags, int usageMode, int colorSpace, int masterTextureLimit, GfxDevice& device) override
        {
            return ::UploadTexture2DData(texture, data, size, width, height, mipCount, (TextureFormat)format, uploadFlags, usageMode,
                                         (TextureColorSpace)colorSpace, masterTextureLimit, device);
        }
        bool UploadCubemapData(int texture, const uint8_t* data, size_t size, size_t faceDataSize, int width, int height, int mipCount,
                               int format, unsigned uploadFlags, int colorSpace, GfxDevice& device) override
        {
            return ::UploadCubemapData(texture, data, size, faceDataSize, width, height, mipCount, (TextureFormat)format, uploadFlags,
                                       (TextureColorSpace)colorSpace, device);
        }
        int GetMasterTextureLimit() override { return Texture::GetMasterTextureLimit(); }
    };
    TextureService s_TextureService;
    const bool s_TextureServiceInstalled = (SetGfxTextureService(&s_TextureService), true);

    // What the shader property sheets read of textures.
    class ShaderTextures : public ShaderTextureService
    {
    public:
        void GetShaderTextureInfo(const Texture& texture, ShaderTextureInfo& info) override
        {
            info.textureID = texture.GetTextureID();
            info.unscaledTextureID = texture.GetUnscaledTextureID();
            info.dimension = texture.GetDimension();
            info.glWidth = texture.GetGLWidth();
            info.glHeight = texture.GetGLHeight();
            info.dataWidth = texture.GetDataWidth();
            info.dataHeight = texture.GetDataHeight();
            info.texelSizeX = texture.GetTexelSizeX();
            info.texelSizeY = texture.GetTexelSizeY();
            info.usageMode = texture.GetUsageMode();
            info.colorSpace = texture.GetStoredColorSpace();
        }
        void GetTextureDecodeValues(int usageMode, int colorSpace, float values[4]) override
        {
            const Vector4f decode = ::GetTextureDecodeValues(usageMode, colorSpace);
            values[0] = decode.x;
            values[1] = decode.y;
            values[2] = decode.z;
            values[3] = decode.w;
        }
        const TexEnvData* GetDefaultTexEnv(int dimension) override { return &builtintex::GetDefaultTexEnv(dimension); }
    };
    ShaderTextures s_ShaderTextures;
    const bool s_ShaderTexturesInstalled = (SetShaderTextureService(&s_ShaderTextures), true);

    int gTextureBaseLevel = 0;
    Texture::AnisotropicFiltering gAnisoSetting = Texture::kAnisotropicEnable;
    const int gForceAnisoMinLevel = 9;
    const int gAnisoMaxLevel = 16;

    Texture::TextureIDMap& GetTextureIDMap()
    {
        // Tests and tools may upload before the class is initialised.
        if (Texture::s_TextureIDMap == nullptr)
            Texture::InitializeClass();
        return *Texture::s_TextureIDMap;
    }

    void ReloadProceduralMaterialsAndSprites(bool unload, bool load)
    {
        if (Texture::s_ReloadProceduralMaterials != nullptr)
            Texture::s_ReloadProceduralMaterials(unload, load);
        Sprite::ReloadAll();
    }
}

TextureID Texture::CreateTextureID()
{
    GfxDevice* device = GetUncheckedRealGfxDevice();
    return device != nullptr ? device->CreateTextureID() : GfxDevice::CreateTextureIDWithoutDevice();
}

Texture::Texture(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode), m_TexID(CreateTextureID()) {}

Texture::~Texture()
{
    // A texture destroyed without its main-thread clean-up leaves no entry
    // behind. After that clean-up the ID is 0 and the map is left alone: the
    // destructor may run on the batch-delete thread.
    if (m_TexID != 0)
        RemoveFromTextureIDMap(m_TexID);
}

void Texture::RegisterClass()
{
    if (Object::ClassIDToRTTI(NamedObject::GetClassIDStatic()) == nullptr)
        NamedObject::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), NamedObject::GetClassIDStatic(), "Texture", (int)sizeof(Texture), nullptr, true, false);
}

void Texture::InitializeClass()
{
    if (s_TextureIDMap == nullptr)
        s_TextureIDMap = ZUVEV_NEW(TextureIDMap, kMemTexture)();
}

void Texture::CleanupClass()
{
    if (s_TextureIDMap != nullptr)
        ZUVEV_DELETE(s_TextureIDMap, kMemTexture);
}

void Texture::MainThreadCleanup()
{
    RemoveFromTextureIDMap(m_TexID);
    if (m_TexID != 0)
    {
        if (GfxDevice* device = GetUncheckedRealGfxDevice())
            device->FreeTextureID(m_TexID);
        m_TexID = 0;
    }
    NamedObject::MainThreadCleanup();
}

void Texture::CheckConsistency()
{
    NamedObject::CheckConsistency();
    m_TextureSettings.CheckConsistency();
}

void Texture::Reset()
{
    NamedObject::Reset();
    m_UsageMode = 0;
    m_ColorSpace = 0;
}

TextureColorSpace Texture::GetActiveTextureColorSpace() const
{
    return GetActiveColorSpace() == kLinearColorSpace ? (TextureColorSpace)m_ColorSpace : (TextureColorSpace)0;
}

void Texture::ApplySettings()
{
    m_TextureSettings.Apply(m_TexID, (TextureDimension)GetDimension(), HasMipMap(), GetActiveTextureColorSpace(), GetShadowSamplingMode());
}

void Texture::SetFilterMode(int mode)
{
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetWrapMode(int mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetAnisoLevel(int level)
{
    if (m_TextureSettings.m_Aniso == level)
        return;
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void Texture::SetUsageMode(int mode)
{
    if (m_UsageMode == mode)
        return;
    m_UsageMode = mode;
    ApplySettings();
}

void Texture::SetStoredColorSpace(TextureColorSpace space)
{
    if (m_ColorSpace == (int)space)
        return;
    m_ColorSpace = space;
    ApplySettings();
}

void Texture::SetMipMapBias(float bias)
{
    m_TextureSettings.m_MipBias = bias;
    ApplySettings();
}

void Texture::InsertIntoTextureIDMap(TextureID id, Texture* texture)
{
    if (id != 0)
        GetTextureIDMap().insert(std::make_pair(id, texture));
}

void Texture::RemoveFromTextureIDMap(TextureID id)
{
    if (s_TextureIDMap != nullptr)
        s_TextureIDMap->erase(id);
}

Texture* Texture::FindTextureByID(TextureID id)
{
    if (s_TextureIDMap == nullptr)
        return nullptr;
    TextureIDMap::const_iterator found = s_TextureIDMap->find(id);
    return found != s_TextureIDMap->end() ? found->second : nullptr;
}

void Texture::SetMasterTextureLimit(int level, bool reloadTextures)
{
    if (level == gTextureBaseLevel)
        return;
    gTextureBaseLevel = level;
    if (!reloadTextures)
        return;
    dynamic_array<Object*> textures(kMemTempAlloc);
    Object::FindObjectsOfType(GetClassIDStatic(), textures, true);
    for (Object* object : textures)
    {
        if (object->GetClassID() == kProceduralTextureClassID)
            continue;
        Texture* texture = static_cast<Texture*>(object);
        texture->UnloadFromGfxDevice(false);
        texture->UploadToGfxDevice();
    }
    ReloadProceduralMaterialsAndSprites(true, true);
}

int Texture::GetMasterTextureLimit() { return gTextureBaseLevel; }

void Texture::ReloadAll(bool unload, bool load, bool forceUnloadAll)
{
    dynamic_array<int> ids(kMemTempAlloc);
    Object::FindInstanceIDsOfType(GetClassIDStatic(), ids, true);
    for (int id : ids)
    {
        Texture* texture = PPtr<Texture>(id);
        if (texture == nullptr || texture->GetClassID() == kProceduralTextureClassID)
            continue;
        if (unload)
            texture->UnloadFromGfxDevice(forceUnloadAll);
        if (load)
            texture->UploadToGfxDevice();
    }
    ReloadProceduralMaterialsAndSprites(unload, load);
}

void Texture::SetAnisoLimit(AnisotropicFiltering mode)
{
    if (mode == gAnisoSetting)
        return;
    gAnisoSetting = mode;
    switch (mode)
    {
        case kAnisotropicDisable: TextureSettings::SetAnisoLimits(1, 1); break;
        case kAnisotropicEnable: TextureSettings::SetAnisoLimits(1, gAnisoMaxLevel); break;
        case kAnisotropicForceEnable: TextureSettings::SetAnisoLimits(gForceAnisoMinLevel, gAnisoMaxLevel); break;
    }
    dynamic_array<Object*> textures(kMemTempAlloc);
    Object::FindObjectsOfType(GetClassIDStatic(), textures);
    for (Object* object : textures)
        static_cast<Texture*>(object)->ApplySettings();
}

Texture::AnisotropicFiltering Texture::GetAnisoLimit() { return gAnisoSetting; }

IMPLEMENT_OBJECT_SERIALIZE(Texture)

void RegisterClass_Texture()
{
    RegisterInitializeClassCallback(Texture::GetClassIDStatic(), &Texture::RegisterClass, &Texture::InitializeClass, nullptr, &Texture::CleanupClass);
}
