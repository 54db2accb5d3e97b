#pragma once
// How a texture is sampled: filter, anisotropic level, mip bias and wrap
// mode, stored as "GLTextureSettings", with the process-wide anisotropy
// limits every applied level is clamped to.
//
// Threads: main thread; the limits carry no lock.

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureFormat.h"

class GfxDevice;
class Object;

struct TextureSettings
{
    int m_FilterMode = kTexFilterBilinear;
    int m_Aniso = 1;  // 0 turns anisotropic filtering off
    float m_MipBias = 0.0F;
    int m_WrapMode = kTexWrapRepeat;

    void Reset();
    // Clamps the filter to 0-2 and the wrap mode to 0-1.
    void CheckConsistency();
    // After a read: a stored filter or wrap mode no enumerator has becomes
    // the default, with a warning naming owner (the texture).
    void CheckStoredValues(const Object* owner);
    // The level applied: 1 for point filtering or m_Aniso 0, else m_Aniso
    // clamped to the user limits (the minimum first).
    int GetAniso() const;

    // Hands the settings to the device's SetTextureParams.
    void Apply(GfxDevice& device, TextureID texture, TextureDimension dimension, bool hasMipMap, TextureColorSpace colorSpace,
               ShadowSamplingMode shadowSamplingMode) const;
    // The same on the current device.
    void Apply(TextureID texture, TextureDimension dimension, bool hasMipMap, TextureColorSpace colorSpace,
               ShadowSamplingMode shadowSamplingMode) const;

    // The range every applied level is clamped to, 1 to 16 at start. Both
    // values are stored; a minimum below 1 or a maximum above 16 is logged.
    static void SetAnisoLimits(int minAniso, int maxAniso);
    static void GetAnisoLimits(int& minAniso, int& maxAniso);

    static const char* GetTypeString() { return "GLTextureSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FilterMode, "m_FilterMode");
        transfer.Transfer(m_Aniso, "m_Aniso");
        transfer.Transfer(m_MipBias, "m_MipBias");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
    }
};
