#pragma once
// Stand-in for the texture base (class 27) until the texture code exists:
// the texture ID every texture gets (counted, without a device), the data and
// GPU sizes, texel size, usage mode and the colour space it was stored in, its
// dimension and mip-map presence, and its sampling settings (anisotropy and
// mip-map bias) with the global anisotropy limits that applying them obeys.
// Without a device, applying records what the device would get. Beside it
// stand the shader decode values of a usage mode and the default texture of
// each dimension; it installs the texture service the shader property sheets
// read textures through. The texture code replaces it here.
//
// Threads: main thread.

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Graphics/Image/ImagePixels.h"  // GetTextureDecodeValues
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/TexEnv.h"

// How a texture is sampled: its anisotropy level and its mip-map bias.
struct TextureSettings
{
    int m_Aniso = 1;
    float m_MipBias = 0.0F;

    // The range every texture's anisotropy is clamped to when its settings
    // are applied: 1 to 16 at start. A range whose minimum exceeds its
    // maximum clamps to the maximum.
    static void SetAnisoLimits(int minAniso, int maxAniso);
    static void GetAnisoLimits(int& minAniso, int& maxAniso);

    // m_Aniso within the limits.
    int GetEffectiveAniso() const;
};

class Texture : public NamedObject
{
public:
    Texture(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode), m_TexID(CreateTextureID()) {}
    // Re-uploads every texture to the device (stand-in: counted, nothing to upload).
    static void ReloadAll(bool unload, bool load, bool forceUnloadAll);
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 27; }

    // A new texture ID, never 0 (without a device, the next of a count).
    static TextureID CreateTextureID();

    TextureID GetTextureID() const { return m_TexID; }
    virtual TextureID GetUnscaledTextureID() const { return m_TexID; }

    // The size of the texture's data in pixels, and on the GPU.
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }

    // 1 / GPU width and 1 / GPU height, kept current by the subclasses; 1 at start.
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    void SetTexelSize(float x, float y)
    {
        m_TexelSizeX = x;
        m_TexelSizeY = y;
    }

    // How the pixels are meant (a TextureUsageMode); 0, plain, at start.
    int GetUsageMode() const { return m_UsageMode; }
    void SetUsageMode(int mode) { m_UsageMode = mode; }

    void SetStoredColorSpace(TextureColorSpace space) { m_StoredColorSpace = space; }
    TextureColorSpace GetStoredColorSpace() const { return m_StoredColorSpace; }

    // A TextureDimension code; 2 unless a subclass says otherwise.
    virtual int GetDimension() const { return kTexDim2D; }
    virtual bool HasMipMap() const { return false; }

    // Changing a setting takes effect when the settings are applied.
    TextureSettings& GetSettings() { return m_Settings; }
    const TextureSettings& GetSettings() const { return m_Settings; }
    float GetMipMapBias() const { return m_Settings.m_MipBias; }
    void SetMipMapBias(float bias) { m_Settings.m_MipBias = bias; }

    // Hands the settings to the device texture, the anisotropy clamped to the
    // current limits.
    virtual void ApplySettings();
    // What the last ApplySettings handed over, and how often it ran, since no
    // device exists to show it otherwise.
    struct AppliedSettings
    {
        int aniso = 1;
        float mipBias = 0.0F;
    };
    const AppliedSettings& GetAppliedSettings() const { return m_AppliedSettings; }
    int GetApplySettingsCount() const { return m_ApplySettingsCount; }

private:
    TextureID m_TexID;
    float m_TexelSizeX = 1.0F;
    float m_TexelSizeY = 1.0F;
    int m_UsageMode = 0;
    TextureColorSpace m_StoredColorSpace = kTexColorSpaceSRGB;
    TextureSettings m_Settings;
    AppliedSettings m_AppliedSettings;
    int m_ApplySettingsCount = 0;
};

namespace builtintex
{
    // The ID of the default texture of a TextureDimension (0 to 5): one fixed
    // texture each for 2D (also answered for any), 3D and cube; 0 for the
    // others and out of range.
    TextureID GetDefaultTexture(int dimension);
    // The environment of that texture, bound as its dimension; the one of
    // "any" binds nothing, as does one out of range.
    const DadedoRoz::TexEnv& GetDefaultTexEnv(int dimension);
}
