#include "Runtime/Graphics/GeneratedTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    const int kHiddenBuiltin = 61;
    const int kDimensionCount = 6;
    const float kPi = 3.14159265358979323846F;

    // The generated textures, held by reference so a destroyed one reads null.
    PPtr<Texture2D> s_NormalMapTex, gWhiteTex, gBlackTex, s_RandomRotationTex, s_RedTex, s_GrayTex, s_GrayRampTex, gHaloTex, gAttenuationTex;
    PPtr<Texture2D> s_Default2DTex, gDitherMask2DTex, s_NHxRoughnessTex, gGUIClipTexture;
    PPtr<Cubemap> gBlackCube, s_DefaultCubeTex;
    PPtr<Texture3D> s_Default3DTex, gDitherMask3DTex;
    bool s_Generated = false;
    builtintex::LightAttenuationCurve* s_AttenuationCurve = nullptr;

    std::array<TextureID, kDimensionCount> gDefaultTextures{};
    std::array<DadedoRoz::TexEnv, kDimensionCount> gDefaultTexEnvs{};

    // The random-rotation generator (xorshift-128): fixed start, never reseeded.
    struct RotationRandom
    {
        uint32_t x = 0, y = 1, z = 0x6C078966u, w = 0x714ACB3Fu;
        uint32_t Next()
        {
            uint32_t t = x ^ (x << 11);
            t ^= t >> 8;
            x = y;
            y = z;
            z = w;
            w = t ^ w ^ (w >> 19);
            return w;
        }
    };
    RotationRandom s_Random;

    uint8_t Quantize(float value) { return value > 1.0F ? 255 : (uint8_t)(std::max(value, 0.0F) * 255.0F + 0.5F); }

    template<typename T>
    T* CreateHidden()
    {
        T* texture = CreateObjectFromCode<T>();
        texture->SetHideFlags(kHiddenBuiltin);
        return texture;
    }

    // Fills level 0 texel by texel: rows from y = 0 upward, x from 0, each
    // call given the texel, x, y and the device edges.
    template<typename Texel, typename PixelFunction>
    void FillLevel0(Texture2D& texture, PixelFunction pixel)
    {
        // Level 0 of the only image, rows back to back; a private block
        // after the unshare, so it may be written (R16 has no image view).
        texture.UnshareTextureData();
        Texel* texels = reinterpret_cast<Texel*>(const_cast<uint8_t*>(texture.GetRawImageData(0)));
        if (texels == nullptr)
            return;
        const int width = texture.GetGLWidth();
        const int height = texture.GetGLHeight();
        const int components = GetBytesForOnePixel(texture.GetDataFormat()) / (int)sizeof(Texel);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixel(texels + ((size_t)y * width + x) * components, x, y, width, height);
    }

    Texture2D* CreateTexture2D(const char* name, int width, int height, TextureFormat format, TextureColorSpace colorSpace, bool mipmapped)
    {
        Texture2D* texture = CreateHidden<Texture2D>();
        texture->InitTexture(width, height, format, mipmapped ? kTextureCreateMipMap : 0, 1, -1, 0);
        texture->SetStoredColorSpaceNoDirtyNoApply(colorSpace);
        texture->SetName(name);
        texture->GetSettings().m_Aniso = 0;
        return texture;
    }

    void Upload(Texture2D& texture, bool mipmapped)
    {
        if (mipmapped)
            texture.UpdateImageData();
        else
            texture.UpdateImageDataDontTouchMipmap();
    }

    template<typename Texel = uint8_t, typename PixelFunction>
    Texture2D* BuildTexture(const char* name, int width, int height, TextureFormat format, PixelFunction pixel, TextureColorSpace colorSpace,
                            bool mipmapped = false)
    {
        Texture2D* texture = CreateTexture2D(name, width, height, format, colorSpace, mipmapped);
        FillLevel0<Texel>(*texture, pixel);
        Upload(*texture, mipmapped);
        return texture;
    }

    // A texture of one colour (bytes in memory order).
    Texture2D* BuildColorTexture(const char* name, int edge, uint32_t rgba, TextureColorSpace colorSpace, bool mipmapped = false)
    {
        const uint8_t bytes[4] = { uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba) };
        return BuildTexture(
            name, edge, edge, kTexFormatRGBA32, [&](uint8_t* texel, int, int, int, int) { std::memcpy(texel, bytes, 4); }, colorSpace, mipmapped);
    }

    void ClampAndApply(Texture& texture)
    {
        texture.GetSettings().m_WrapMode = kTexWrapClamp;
        texture.ApplySettings();
    }

    // Which axis and sign each face's x, y and z go to.
    const int kCubeXRemap[6] = { 2, 2, 0, 0, 0, 0 };
    const int kCubeYRemap[6] = { 1, 1, 2, 2, 1, 1 };
    const int kCubeZRemap[6] = { 0, 0, 1, 1, 2, 2 };
    const float kCubeXSign[6] = { -1, 1, 1, 1, 1, -1 };
    const float kCubeYSign[6] = { -1, -1, 1, -1, -1, -1 };
    const float kCubeZSign[6] = { 1, -1, 1, -1, 1, -1 };

    template<typename FaceFunction>
    Cubemap* BuildCubeTexture(const char* name, int edge, TextureFormat format, FaceFunction face, TextureColorSpace colorSpace)
    {
        Cubemap* cube = CreateHidden<Cubemap>();
        cube->InitTexture(edge, edge, format, 0, 6, -1, 0);
        cube->SetStoredColorSpaceNoDirtyNoApply(colorSpace);
        cube->SetName(name);
        const int bytesPerPixel = GetBytesForOnePixel(format);
        for (int f = 0; f < 6; ++f)
        {
            ImageReference level;
            if (!cube->GetWriteImageReference(&level, f, 0))
                continue;
            for (int y = 0; y < edge; ++y)
                for (int x = 0; x < edge; ++x)
                {
                    float direction[3];
                    direction[kCubeXRemap[f]] = kCubeXSign[f] * (2.0F * (float)x / (float)edge - 1.0F);
                    direction[kCubeYRemap[f]] = kCubeYSign[f] * (2.0F * (float)y / (float)edge - 1.0F);
                    direction[kCubeZRemap[f]] = kCubeZSign[f];
                    face(level.GetRowPtr(y) + x * bytesPerPixel, direction);
                }
        }
        cube->UpdateImageDataDontTouchMipmap();
        ClampAndApply(*cube);
        return cube;
    }

    Cubemap* BuildColorCube(const char* name, uint32_t rgba)
    {
        const uint8_t bytes[4] = { uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba) };
        return BuildCubeTexture(
            name, 1, kTexFormatRGBA32, [&](uint8_t* texel, const float*) { std::memcpy(texel, bytes, 4); }, kTexColorSpaceSRGB);
    }

    template<typename VoxelFunction>
    Texture3D* Build3DTexture(const char* name, int width, int height, int depth, TextureFormat format, VoxelFunction voxel,
                              TextureColorSpace colorSpace)
    {
        Texture3D* texture = CreateHidden<Texture3D>();
        texture->InitTexture(width, height, depth, format, false);
        texture->SetStoredColorSpaceNoDirtyNoApply(colorSpace);
        texture->SetName(name);
        if (uint8_t* data = texture->GetImageDataPointer())
        {
            const int bytesPerPixel = GetBytesForOnePixel(format);
            for (int z = 0; z < depth; ++z)
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        voxel(data + (((size_t)z * height + y) * width + x) * bytesPerPixel, x, y, z, width, height, depth);
        }
        texture->UpdateImageData(false);
        return texture;
    }

    void RandomRotationPixel(uint8_t* texel, int, int, int, int)
    {
        const float angle = (float)(s_Random.Next() & 0x7FFFFFu) * (1.0F / 8388608.0F) * 2.0F * kPi;
        const float cosine = std::cos(angle);
        const float sine = std::sin(angle);
        texel[0] = Quantize(cosine * 0.5F + 0.5F);
        texel[1] = Quantize(0.5F - sine * 0.5F);
        texel[2] = Quantize(sine * 0.5F + 0.5F);
        texel[3] = texel[0];
    }

    void HaloPixel(uint8_t* texel, int x, int y, int width, int height)
    {
        const int cx = width >> 1;
        const int cy = height >> 1;
        const float dx = ((float)(x - cx) + 0.5F) / (float)cx;
        const float dy = ((float)(y - cy) + 0.5F) / (float)cy;
        const float r = dx * dx + dy * dy;
        *texel = r > 1.0F ? 0 : (uint8_t)std::floor((1.0F - r) * 255.0F);
    }

    float EncodeSRGB(float value)
    {
        if (value <= 0.0F)
            return 0.0F;
        if (value <= 0.0031308F)
            return value * 12.92F;
        if (value < 1.0F)
            return 1.055F * std::pow(value, 0.4166667F) - 0.055F;
        return 1.0F;
    }

    float NHxRoughness(int x, int y, int width, int height)
    {
        const float nh = std::pow((float)x / (float)(width - 1), 0.25F);
        const float s = (float)y / ((float)height - 0.5F);
        const float roughness = (1.0F - s) * 0.968F + 0.03F;
        const float exponentBase = 10.0F / std::log2(roughness);
        const float n = exponentBase * exponentBase * 0.25F;
        float value = (n + 2.0F) / (2.0F * kPi) * std::pow(nh, n) / 445.72195F;
        value = EncodeSRGB(std::clamp(value, 0.0F, 1.0F));
        if (x >= width - 1 && s <= 0.05F)
            value *= s / 0.05F;
        return value;
    }

    // A linear single-channel texture of values 0 to 1 (value of x, y and the
    // edges), 16-bit where the device has R16, else 8-bit; wrap clamp.
    template<typename ValueFunction>
    Texture2D* BuildClampedValueTexture(const char* name, int width, int height, bool r16, ValueFunction value)
    {
        Texture2D* texture =
            r16 ? BuildTexture<uint16_t>(
                      name, width, height, kTexFormatR16,
                      [&](uint16_t* texel, int x, int y, int w, int h) { *texel = (uint16_t)std::floor(value(x, y, w, h) * 65535.0F + 0.5F); },
                      kTexColorSpaceLinear)
                : BuildTexture(
                      name, width, height, kTexFormatAlpha8,
                      [&](uint8_t* texel, int x, int y, int w, int h) { *texel = (uint8_t)std::floor(value(x, y, w, h) * 255.0F + 0.5F); },
                      kTexColorSpaceLinear);
        ClampAndApply(*texture);
        return texture;
    }

    // Sixteen 4 x 4 slices; slice i has FF where the pattern's entry is below i.
    std::array<uint8_t, 256> DitherMask()
    {
        static const int mask[16] = { 0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5 };
        std::array<uint8_t, 256> bytes{};
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 16; ++j)
            {
                bytes[16 * i + j] = mask[j] < i ? 0xFF : 0x00;
                bytes[240 - 16 * i + j] = mask[j] >= i ? 0xFF : 0x00;
            }
        return bytes;
    }

    void SetPointFilterNoAniso(Texture& texture)
    {
        texture.GetSettings().m_FilterMode = kTexFilterNearest;
        texture.GetSettings().m_Aniso = 0;
        texture.ApplySettings();
    }

    void GenerateDitherTextures()
    {
        const std::array<uint8_t, 256> bytes = DitherMask();
        Texture2D* mask2D = CreateTexture2D("ZuvevDitherMask2D", 4, 64, kTexFormatAlpha8, kTexColorSpaceLinear, false);
        SetPointFilterNoAniso(*mask2D);
        FillLevel0<uint8_t>(*mask2D, [&](uint8_t* texel, int x, int y, int width, int) { *texel = bytes[(size_t)(y * width + x)]; });
        gDitherMask2DTex = mask2D;
        if (GetGraphicsCaps().has3DTextures)
        {
            Texture3D* mask3D = CreateHidden<Texture3D>();
            mask3D->InitTexture(4, 4, 16, kTexFormatAlpha8, false);
            mask3D->SetName("ZuvevDitherMask3D");
            SetPointFilterNoAniso(*mask3D);
            if (uint8_t* data = mask3D->GetImageDataPointer())
                std::memcpy(data, bytes.data(), bytes.size());
            mask3D->UpdateImageData(false);
            gDitherMask3DTex = mask3D;
        }
        mask2D->UpdateImageDataDontTouchMipmap();
    }

    TextureID IDOf(const Texture* texture) { return texture != nullptr ? texture->GetTextureID() : TextureID(0); }
}

namespace builtintex
{
    void GenerateBuiltinTextures()
    {
        if (s_Generated && Object::IDToPointer(gWhiteTex.GetInstanceID()) != nullptr)
            return;
        s_Generated = true;
        const GraphicsCaps& caps = GetGraphicsCaps();
        s_NormalMapTex = BuildColorTexture("ZuvevNormalMap", 4, 0x7F7FFF7Fu, kTexColorSpaceLinear);
        gWhiteTex = BuildColorTexture("ZuvevWhite", 4, 0xFFFFFFFFu, kTexColorSpaceSRGB);
        gBlackTex = BuildColorTexture("ZuvevBlack", 4, 0x00000000u, kTexColorSpaceSRGB);
        s_RandomRotationTex = BuildTexture("ZuvevRandomRotation", 16, 16, kTexFormatRGBA32, &RandomRotationPixel, kTexColorSpaceLinear);
        s_RedTex = BuildColorTexture("ZuvevRed", 4, 0xFF000000u, kTexColorSpaceSRGB, true);
        s_GrayTex = BuildColorTexture("ZuvevGrey", 4, 0x7F7F7F7Fu, kTexColorSpaceSRGB);
        Texture2D* ramp = BuildTexture(
            "ZuvevGrayscaleRamp", 256, 2, kTexFormatRGBA32, [](uint8_t* texel, int x, int, int, int) { std::memset(texel, x, 4); },
            kTexColorSpaceLinear);
        ClampAndApply(*ramp);
        s_GrayRampTex = ramp;
        Texture2D* halo = BuildTexture("ZuvevHalo", 64, 64, kTexFormatAlpha8, &HaloPixel, kTexColorSpaceLinear);
        ClampAndApply(*halo);
        gHaloTex = halo;
        const bool r16 = caps.supportsTextureFormat[kTexFormatR16];
        if (builtintex::LightAttenuationCurve* curve = s_AttenuationCurve)
            gAttenuationTex =
                BuildClampedValueTexture("ZuvevAttenuation", 1024, 1, r16, [curve](int x, int, int, int) { return curve((float)x / 1024.0F); });
        gBlackCube = BuildColorCube("ZuvevBlackCube", 0x00000000u);

        Texture2D* default2D = BuildColorTexture("ZuvevDefault2D", 16, 0x80808080u, kTexColorSpaceSRGB);
        s_Default2DTex = default2D;
        gDefaultTextures[kTexDim2D] = IDOf(default2D);
        if (caps.has3DTextures)
        {
            Texture3D* default3D = Build3DTexture(
                "ZuvevDefault3D", 1, 1, 1, kTexFormatRGBA32, [](uint8_t* texel, int, int, int, int, int, int) { std::memset(texel, 0x80, 4); },
                kTexColorSpaceSRGB);
            s_Default3DTex = default3D;
            gDefaultTextures[kTexDim3D] = IDOf(default3D);
        }
        Cubemap* defaultCube = BuildColorCube("ZuvevDefaultCube", 0x80808080u);
        s_DefaultCubeTex = defaultCube;
        gDefaultTextures[kTexDimCube] = IDOf(defaultCube);
        const int envName = DadedoRoz::FastPropertyName("default TexEnvs").index;
        for (int dimension = 0; dimension < kDimensionCount; ++dimension)
            gDefaultTexEnvs[dimension].SetTextureInfo(gDefaultTextures[dimension], dimension, envName);

        GenerateDitherTextures();

        s_NHxRoughnessTex = BuildClampedValueTexture("ZuvevNHxRoughness", 256, 64, r16, &NHxRoughness);

        gDefaultTextures[kTexDimAny] = gDefaultTextures[kTexDim2D];
        ReinitBuiltinTextures();
    }

    void SetLightAttenuationCurve(LightAttenuationCurve* curve) { s_AttenuationCurve = curve; }

    void ReinitBuiltinTextures()
    {
        if (!IsGfxDevice())
            return;
        Texture2D* black = gBlackTex;
        Texture2D* grey = s_GrayTex;
        Texture2D* ramp = s_GrayRampTex;
        Cubemap* blackCube = gBlackCube;
        const Texture* textures[20] = { gWhiteTex, black, s_RedTex, grey, grey, ramp, ramp, s_NormalMapTex, blackCube, black,
                                        black, black, black, black, black, gDitherMask3DTex, gDitherMask2DTex, s_RandomRotationTex,
                                        s_NHxRoughnessTex, blackCube };
        BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
        for (int k = 0; k < 20; ++k)
        {
            DadedoRoz::TexEnv env(values.GetTexEnvParam(k));
            const Texture* texture = textures[k];
            env.SetTextureInfo(IDOf(texture), texture != nullptr ? texture->GetDimension() : 0, kShaderPropBuiltinTexEnvBits + k);
            values.SetTexEnvParam(k, env);
        }
    }

    Texture2D* GetGUIClipTexture()
    {
        if (Texture2D* existing = gGUIClipTexture)
            return existing;
        Texture2D* texture = BuildTexture(
            "ZuvevGUIClip", 16, 16, kTexFormatAlpha8,
            [](uint8_t* texel, int x, int y, int width, int height) { *texel = x == 0 || y == 0 || x == width - 1 || y == height - 1 ? 0 : 255; },
            kTexColorSpaceLinear);
        texture->GetSettings().m_WrapMode = kTexWrapClamp;
        SetPointFilterNoAniso(*texture);
        gGUIClipTexture = texture;
        return texture;
    }

    Texture2D* GetWhiteTexture() { return gWhiteTex; }
    Texture2D* GetBlackTexture() { return gBlackTex; }
    Texture2D* GetAttenuationTexture() { return gAttenuationTex; }
    Texture2D* GetHaloTexture() { return gHaloTex; }
    Cubemap* GetBlackCube() { return gBlackCube; }
    TextureID GetBlackTextureID() { return IDOf(GetBlackTexture()); }
    TextureID GetBlackCubeTextureID() { return IDOf(GetBlackCube()); }

    TextureID GetDefaultTexture(int dimension) { return dimension >= 0 && dimension < kDimensionCount ? gDefaultTextures[dimension] : 0; }

    const DadedoRoz::TexEnv& GetDefaultTexEnv(int dimension)
    {
        static const DadedoRoz::TexEnv s_None;
        return dimension >= 0 && dimension < kDimensionCount ? gDefaultTexEnvs[dimension] : s_None;
    }

    void ForgetBuiltinTexturesForTests()
    {
        Object* textures[] = { s_NormalMapTex, gWhiteTex,    gBlackTex,  s_RandomRotationTex, s_RedTex,        s_GrayTex,
                               s_GrayRampTex,  gHaloTex,     gAttenuationTex, s_Default2DTex, gDitherMask2DTex, s_NHxRoughnessTex,
                               gBlackCube,     s_DefaultCubeTex, s_Default3DTex, gDitherMask3DTex, gGUIClipTexture };
        for (Object* texture : textures)
            if (texture != nullptr)
                DestroySingleObject(texture);
        s_NormalMapTex = gWhiteTex = gBlackTex = s_RandomRotationTex = s_RedTex = s_GrayTex = s_GrayRampTex = gHaloTex = gAttenuationTex =
            PPtr<Texture2D>();
        s_Default2DTex = gDitherMask2DTex = s_NHxRoughnessTex = gGUIClipTexture = PPtr<Texture2D>();
        gBlackCube = s_DefaultCubeTex = PPtr<Cubemap>();
        s_Default3DTex = gDitherMask3DTex = PPtr<Texture3D>();
        gDefaultTextures = {};
        gDefaultTexEnvs = {};
        s_Random = RotationRandom();
        s_Generated = false;
    }
}
