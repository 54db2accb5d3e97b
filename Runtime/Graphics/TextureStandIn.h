#pragma once
// Stand-in for the texture base (class 27) until the texture code exists:
// the data size every texture answers, the colour space it was stored in, its
// dimension and mip-map presence, and its sampling settings (anisotropy and
// mip-map bias) with the global anisotropy limits that applying them obeys.
// Without a device, applying records what the device would get. The texture
// code replaces it here.
//
// Threads: main thread.

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Graphics/TextureFormat.h"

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
    Texture(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    // Re-uploads every texture to the device (stand-in: counted, nothing to upload).
    static void ReloadAll(bool unload, bool load, bool forceUnloadAll);
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 27; }

    // The size of the texture's data in pixels.
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;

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
    TextureColorSpace m_StoredColorSpace = kTexColorSpaceSRGB;
    TextureSettings m_Settings;
    AppliedSettings m_AppliedSettings;
    int m_ApplySettingsCount = 0;
};
