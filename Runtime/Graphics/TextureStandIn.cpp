#include "Runtime/Graphics/TextureStandIn.h"

#include <algorithm>

namespace
{
    int s_MinAniso = 1;
    int s_MaxAniso = 16;
}

void TextureSettings::SetAnisoLimits(int minAniso, int maxAniso)
{
    s_MinAniso = minAniso;
    s_MaxAniso = maxAniso;
}

void TextureSettings::GetAnisoLimits(int& minAniso, int& maxAniso)
{
    minAniso = s_MinAniso;
    maxAniso = s_MaxAniso;
}

int TextureSettings::GetEffectiveAniso() const { return std::min(std::max(m_Aniso, s_MinAniso), s_MaxAniso); }

void Texture::ApplySettings()
{
    m_AppliedSettings.aniso = m_Settings.GetEffectiveAniso();
    m_AppliedSettings.mipBias = m_Settings.m_MipBias;
    ++m_ApplySettingsCount;
}
