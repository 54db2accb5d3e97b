#include "Runtime/Graphics/TextureStandIn.h"

#include <algorithm>
#include <array>

#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/Graphics/RenderTextureStandIn.h"
#include "Runtime/Graphics/Texture2DStandIn.h"
#include "Runtime/Shaders/FastPropertyName.h"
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

    const int kDimensionCount = 6;
    bool InDimensionRange(int dimension) { return dimension >= 0 && dimension < kDimensionCount; }

    // The default textures by dimension, made on first use: 2D (also any),
    // 3D and cube; their environments set from the table before "any" copies
    // the 2D entry, so that one binds nothing.
    struct DefaultTextureTable
    {
        std::array<TextureID, kDimensionCount> ids{};
        std::array<DadedoRoz::TexEnv, kDimensionCount> envs{};
        DefaultTextureTable()
        {
            ids[kTexDim2D] = Texture::CreateTextureID();
            ids[kTexDim3D] = Texture::CreateTextureID();
            ids[kTexDimCube] = Texture::CreateTextureID();
            const int name = DadedoRoz::FastPropertyName("default TexEnvs").index;
            for (int dimension = 0; dimension < kDimensionCount; ++dimension)
                envs[dimension].SetTextureInfo(ids[dimension], dimension, name);
            ids[kTexDimAny] = ids[kTexDim2D];
        }
    };
    DefaultTextureTable& DefaultTextures()
    {
        static DefaultTextureTable s_Table;
        return s_Table;
    }
}

TextureID Texture::CreateTextureID()
{
    static TextureID s_LastID = 0;
    return ++s_LastID;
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

namespace builtintex
{
    TextureID GetDefaultTexture(int dimension) { return InDimensionRange(dimension) ? DefaultTextures().ids[dimension] : 0; }

    const DadedoRoz::TexEnv& GetDefaultTexEnv(int dimension)
    {
        static const DadedoRoz::TexEnv s_None;
        return InDimensionRange(dimension) ? DefaultTextures().envs[dimension] : s_None;
    }
}
