#include "Runtime/Graphics/TextureSettings.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions/StoredEnum.h"

namespace
{
    int gUserMinAniso = 1;
    int gUserMaxAniso = 16;
}

void TextureSettings::Reset()
{
    m_FilterMode = kTexFilterBilinear;
    m_Aniso = 1;
    m_MipBias = 0.0F;
    m_WrapMode = kTexWrapRepeat;
}

void TextureSettings::CheckConsistency()
{
    m_FilterMode = std::clamp(m_FilterMode, (int)kTexFilterNearest, (int)kTexFilterTrilinear);
    m_WrapMode = std::clamp(m_WrapMode, (int)kTexWrapRepeat, (int)kTexWrapClamp);
}

void TextureSettings::CheckStoredValues(const Object* owner)
{
    m_FilterMode = (int)CheckStoredEnum(m_FilterMode, kTexFilterNearest, kTexFilterTrilinear, kTexFilterBilinear, "m_FilterMode", owner);
    m_WrapMode = (int)CheckStoredEnum(m_WrapMode, kTexWrapRepeat, kTexWrapClamp, kTexWrapRepeat, "m_WrapMode", owner);
}

int TextureSettings::GetAniso() const
{
    if (m_FilterMode == kTexFilterNearest || m_Aniso == 0)
        return 1;
    if (m_Aniso < gUserMinAniso)
        return gUserMinAniso;
    return std::min(m_Aniso, gUserMaxAniso);
}

void TextureSettings::Apply(GfxDevice& device, TextureID texture, TextureDimension dimension, bool hasMipMap, TextureColorSpace colorSpace,
                            ShadowSamplingMode shadowSamplingMode) const
{
    device.SetTextureParams(texture, dimension, (TextureFilterMode)m_FilterMode, (TextureWrapMode)m_WrapMode, GetAniso(), m_MipBias, hasMipMap,
                            colorSpace, shadowSamplingMode);
}

void TextureSettings::Apply(TextureID texture, TextureDimension dimension, bool hasMipMap, TextureColorSpace colorSpace,
                            ShadowSamplingMode shadowSamplingMode) const
{
    if (IsGfxDevice())
        Apply(GetGfxDevice(), texture, dimension, hasMipMap, colorSpace, shadowSamplingMode);
}

void TextureSettings::SetAnisoLimits(int minAniso, int maxAniso)
{
    gUserMinAniso = minAniso;
    gUserMaxAniso = maxAniso;
    if (minAniso < 1)
        ErrorString("gUserMinAniso < 1");
    if (maxAniso > 16)
        ErrorString("gUserMaxAniso > 16");
}

void TextureSettings::GetAnisoLimits(int& minAniso, int& maxAniso)
{
    minAniso = gUserMinAniso;
    maxAniso = gUserMaxAniso;
}
