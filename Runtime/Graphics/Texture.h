#pragma once
// The base of every texture asset (class 27, abstract): the device texture
// ID it gets at construction, its sampler settings, usage mode, stored colour
// space, texel size and mip count, and the engine-wide texture state: the
// ordered map from device texture IDs back to textures, the master texture
// limit (top mip levels every upload skips), the anisotropic filtering mode
// and the operations that unload and reload every texture.
//
// Threads: main thread; the map and the globals carry no lock.

#include <map>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

class SharedTextureData;

class Texture : public NamedObject
{
public:
    enum AnisotropicFiltering
    {
        kAnisotropicDisable = 0,
        kAnisotropicEnable = 1,
        kAnisotropicForceEnable = 2,
    };

    Texture(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Texture() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 27; }
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();

    // Removes the texture ID from the map and frees it on the real device.
    void MainThreadCleanup() override;
    void CheckConsistency() override;
    void Reset() override;
    bool ShouldIgnoreInGarbageDependencyTracking() override { return true; }
    DECLARE_OBJECT_SERIALIZE()

    virtual int GetDimension() const = 0;
    virtual ShadowSamplingMode GetShadowSamplingMode() const { return kShadowSamplingNone; }
    virtual TextureID GetUnscaledTextureID() const { return m_TexID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual bool IsNPOTAllowed() const { return false; }
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const { return m_MipCount > 1; }
    virtual int CountMipmaps() const { return m_MipCount; }
    // Applies the sampler settings to the texture ID on the current device,
    // with the stored colour space only in linear rendering.
    virtual void ApplySettings();
    virtual void UnloadFromGfxDevice(bool forceUnloadAll) = 0;
    virtual void UploadToGfxDevice() = 0;
    // Copies pixels into the image reference; false when there are none.
    virtual bool ExtractImageImpl(ImageReference* image, ImageReference::BlitMode mode, bool useMipMap, int imageIndex) const = 0;

    TextureID GetTextureID() const { return m_TexID; }

    // Each stores the value and applies the settings when it changed.
    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    void SetAnisoLevel(int level);
    void SetUsageMode(int mode);
    void SetStoredColorSpace(TextureColorSpace space);
    void SetStoredColorSpaceNoDirtyNoApply(TextureColorSpace space) { m_ColorSpace = space; }
    int GetFilterMode() const { return m_TextureSettings.m_FilterMode; }
    int GetWrapMode() const { return m_TextureSettings.m_WrapMode; }
    int GetAnisoLevel() const { return m_TextureSettings.m_Aniso; }
    int GetUsageMode() const { return m_UsageMode; }
    TextureColorSpace GetStoredColorSpace() const { return (TextureColorSpace)m_ColorSpace; }
    // The colour space the device samples with: the stored one in linear
    // rendering, 0 otherwise.
    TextureColorSpace GetActiveTextureColorSpace() const;

    TextureSettings& GetSettings() { return m_TextureSettings; }
    const TextureSettings& GetSettings() const { return m_TextureSettings; }
    float GetMipMapBias() const { return m_TextureSettings.m_MipBias; }
    // Applied at once.
    void SetMipMapBias(float bias);

    // 1 / device width and 1 / device height, kept current by the subclasses.
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    void SetTexelSize(float x, float y)
    {
        m_TexelSizeX = x;
        m_TexelSizeY = y;
    }

    // The device texture ID -> texture map every upload inserts into; an
    // existing key keeps its first entry.
    typedef std::map<TextureID, Texture*> TextureIDMap;
    static TextureIDMap* s_TextureIDMap;
    static void InsertIntoTextureIDMap(TextureID id, Texture* texture);
    static void RemoveFromTextureIDMap(TextureID id);
    // Null for an ID no texture uploaded.
    static Texture* FindTextureByID(TextureID id);

    // The master texture limit: top mip levels every 2D upload skips. A new
    // level with reloadTextures re-uploads every texture but procedural ones,
    // then the procedural materials and the sprites.
    static void SetMasterTextureLimit(int level, bool reloadTextures);
    static int GetMasterTextureLimit();
    // Unloads and/or uploads every texture, in instance-ID order, then the
    // procedural materials and the sprites.
    static void ReloadAll(bool unload, bool load, bool forceUnloadAll);
    // Sets the user anisotropy limits for the mode and reapplies every texture's settings.
    static void SetAnisoLimit(AnisotropicFiltering mode);
    static AnisotropicFiltering GetAnisoLimit();

    // Reloads the procedural materials, set by their code; unset, none exist.
    typedef void ReloadProceduralMaterialsFunc(bool unload, bool load);
    static ReloadProceduralMaterialsFunc* s_ReloadProceduralMaterials;

    // A texture ID from the real device.
    static TextureID CreateTextureID();

protected:
    TextureSettings m_TextureSettings;
    TextureID m_TexID;
    SharedTextureData* m_TexData = nullptr;
    int m_UsageMode = 0;
    int m_ColorSpace = 0;
    float m_TexelSizeX = 1.0F;
    float m_TexelSizeY = 1.0F;
    int m_MipCount = 1;
};

// Moves a negative x or y of a pixel rectangle to 0, shortening the width or
// the height by as much (reads and grabs that start left of or below an image).
inline void ClipRectOriginToZero(int& x, int& y, int& width, int& height)
{
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
}

// The class ID of procedural textures, which the reloads skip.
const int kProceduralTextureClassID = 186;

template<class TransferFunction>
void Texture::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
}

void RegisterClass_Texture();
