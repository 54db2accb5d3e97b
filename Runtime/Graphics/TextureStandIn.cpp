#include "Runtime/Graphics/TextureStandIn.h"

#include <algorithm>

#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/Graphics/RenderTextureStandIn.h"
#include "Runtime/Utilities/StandInCallLog.h"

namespace
{
    int s_MinAniso = 1;
    int s_MaxAniso = 16;

    // What the device's resource reload asks of the texture code.
    class TextureService : public GfxTextureService
    {
    public:
        void ReloadAllTextures(bool unload, bool load, bool forceUnloadAll) override { Texture::ReloadAll(unload, load, forceUnloadAll); }
        void ReleaseAllRenderTextures() override { RenderTexture::ReleaseAll(); }
    };
    TextureService s_TextureService;
    const bool s_TextureServiceInstalled = (SetGfxTextureService(&s_TextureService), true);
}

void Texture::ReloadAll(bool, bool, bool)
{
    StandInCallLog::Note("Texture::ReloadAll");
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
