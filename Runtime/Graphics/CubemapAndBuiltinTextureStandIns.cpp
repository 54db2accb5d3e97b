#include "Runtime/Graphics/CubemapAndBuiltinTextureStandIns.h"

#include <array>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace
{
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

bool UploadCubemapData(TextureID texture, const uint8_t* data, size_t size, size_t faceDataSize, int width, int height, int mipCount,
                       TextureFormat format, unsigned uploadFlags, TextureColorSpace colorSpace, GfxDevice& device)
{
    if (data == nullptr || size == 0 || size > 0x7FFFFFFF || faceDataSize == 0 || faceDataSize * 6 > size || width <= 0 || mipCount <= 0)
        return false;
    device.UploadTextureCube(texture, data, (int)size, (int)faceDataSize, width, format, mipCount, uploadFlags, colorSpace);
    return true;
}

namespace builtintex
{
    Texture2D* GetWhiteTexture()
    {
        static int s_InstanceID = 0;
        if (Object* existing = Object::IDToPointer(s_InstanceID))
            return static_cast<Texture2D*>(existing);
        Texture2D* texture = CreateObjectFromCode<Texture2D>();
        texture->SetName("White");
        texture->SetHideFlags(61);
        texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, -1, 0);
        ImageReference pixels;
        if (texture->GetWriteImageReference(&pixels, 0, 0))
            pixels.ClearImage(ColorRGBA32(255, 255, 255, 255));
        texture->UpdateImageDataDontTouchMipmap();
        s_InstanceID = texture->GetInstanceID();
        return texture;
    }

    TextureID GetDefaultTexture(int dimension) { return InDimensionRange(dimension) ? DefaultTextures().ids[dimension] : 0; }

    const DadedoRoz::TexEnv& GetDefaultTexEnv(int dimension)
    {
        static const DadedoRoz::TexEnv s_None;
        return InDimensionRange(dimension) ? DefaultTextures().envs[dimension] : s_None;
    }
}
