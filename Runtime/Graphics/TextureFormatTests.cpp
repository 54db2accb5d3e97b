#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureFormatInfo.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    TextureFormat F(int value) { return (TextureFormat)value; }

    std::set<int> Values(std::initializer_list<std::pair<int, int>> ranges)
    {
        std::set<int> values;
        for (const auto& range : ranges)
            for (int v = range.first; v <= range.second; ++v)
                values.insert(v);
        return values;
    }

    // Sets the non-power-of-two fields of the capability record for one test.
    class CapsScope
    {
    public:
        CapsScope(int npot, bool compressedNeedPOT) : m_Saved(GetGraphicsCaps())
        {
            GetGraphicsCaps().npotTextures = npot;
            GetGraphicsCaps().compressedTexturesNeedPOT = compressedNeedPOT;
        }
        ~CapsScope()
        {
            GetGraphicsCaps().npotTextures = m_Saved.npotTextures;
            GetGraphicsCaps().compressedTexturesNeedPOT = m_Saved.compressedTexturesNeedPOT;
        }

    private:
        GraphicsCaps m_Saved;
    };
}

TEST(TextureFormat, ImageAndChainSizes_FollowTheBlockAndMinimumRules)
{
    struct Case
    {
        int width, height, format;
        int64_t bytes;
    };
    const Case cases[] = {
        {1, 1, kTexFormatDXT1, 8},
        {4, 4, kTexFormatPVRTC_RGBA2, 32},
        {4, 4, kTexFormatPVRTC_RGB4, 32},
        {2, 2, kTexFormatETC_RGB4, 8},
        {5, 5, kTexFormatASTC_RGB_4x4, 64},
        {13, 13, kTexFormatASTC_RGBA_12x12, 64},
        {2, 2, kTexFormatETC2_RGBA8, 16},
        {4, 2, kTexFormatReserved21, 16},
        {4, 4, kTexFormatReserved60, 0},
        {4, 4, kTexFormatCrunched28, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, CalculateImageSize(c.width, c.height, F(c.format))) << "format " << c.format;

    EXPECT_EQ(84, CalculateImageMipMapSize(4, 4, kTexFormatRGBA32));
    EXPECT_EQ(0, CalculateImageMipMapSize(0, 4, kTexFormatRGBA32));
    EXPECT_EQ(64 + 16, CalculateMipMapOffset(4, 4, kTexFormatRGBA32, 2));
    EXPECT_EQ(0, CalculateMipMapOffset(4, 4, kTexFormatRGBA32, 0));
    EXPECT_EQ(9, CalculateMipMapCount3D(256, 64, 1));
    EXPECT_EQ(1, CalculateMipMapCount3D(1, 1, 1));
    EXPECT_EQ(12, CalculateMipMapCount3D(3, 2048, 7));
}

TEST(TextureFormat, ALargeFloatImage_SizesWithoutWrapping)
{
    EXPECT_EQ(int64_t(16384) * 16383 * 16, CalculateImageSize(16384, 16383, kTexFormatARGBFloat));
}

TEST(TextureFormat, Predicates_AnswerTheirListsOverEveryValue)
{
    struct Predicate
    {
        const char* name;
        bool (*test)(TextureFormat);
        std::set<int> expected;
    };
    const std::vector<Predicate> predicates = {
        {"IsValidTextureFormat", IsValidTextureFormat, Values({{1, 22}, {30, 36}, {41, 61}})},
        {"HasAlphaTextureFormat", HasAlphaTextureFormat,
         Values({{1, 2}, {4, 6}, {9, 9}, {11, 14}, {17, 17}, {20, 20}, {31, 31}, {33, 33}, {36, 36}, {46, 47}, {54, 59}})},
        {"IsHalfTextureFormat", IsHalfTextureFormat, Values({{15, 17}})},
        {"IsFloatTextureFormat", IsFloatTextureFormat, Values({{6, 6}, {18, 20}, {23, 23}})},
        {"compressed (no bytes for one pixel)", [](TextureFormat f) { return IsCompressedTextureFormat(f); },
         Values({{10, 12}, {28, 36}, {41, 59}})},
        {"size multiple 4", [](TextureFormat f) { return GetTextureSizeAllowedMultiple(f) == 4; }, Values({{10, 12}, {34, 36}, {41, 47}})},
    };
    std::vector<int> values;
    for (int v = 0; v <= 61; ++v)
        values.push_back(v);
    values.push_back(kTexFormatABGR32);
    for (const Predicate& p : predicates)
        for (int v : values)
            EXPECT_EQ(p.expected.count(v) == 1, p.test(F(v))) << p.name << " of " << v;

    for (int v = 0; v <= 61; ++v)
    {
        const bool compressed = IsCompressedTextureFormat(F(v));
        EXPECT_EQ(compressed ? 0 : GetBytesFromTextureFormat(F(v)), GetBytesForOnePixel(F(v))) << v;
        EXPECT_EQ(16, GetMaxBytesPerPixel(F(v)));
    }
    // Values outside the byte table answer 0 instead of reading past it.
    for (int v : {-1, 62, (int)kTexFormatABGR32})
    {
        EXPECT_EQ(0, GetBytesFromTextureFormat(F(v))) << v;
        EXPECT_EQ(0, GetBytesForOnePixel(F(v))) << v;
    }
    const int minimums[][2] = {{30, 16}, {31, 16}, {32, 8}, {33, 8}, {10, 4}, {47, 4}, {48, 1}, {4, 1}};
    for (const auto& m : minimums)
        EXPECT_EQ(m[1], GetMinimumTextureMipSizeForFormat(F(m[0]))) << m[0];

    for (int rt = 0; rt < 22; ++rt)
    {
        EXPECT_EQ(rt == 1 || rt == 3, IsDepthRTFormat(rt)) << rt;
        EXPECT_EQ(rt == 1 || rt == 2 || rt == 3 || rt == 13 || rt == 15, IsHalfRTFormat(rt)) << rt;
        EXPECT_EQ(rt == 11 || rt == 12 || rt == 14, IsFloatRTFormat(rt)) << rt;
    }
}

TEST(TextureFormat, InformationRecords_MatchTheFormats)
{
    EXPECT_EQ(&gTexFormatRGBA8888Info, &GetTextureFormatInfo(kTexFormatRGBA32));
    EXPECT_EQ(&gTexFormatRGBA8888Info, &GetTextureFormatInfo(kTexFormatR16));
    EXPECT_EQ(&gTexFormatRGBA8888Info, &GetTextureFormatInfo(kTexFormatDXT5));
    EXPECT_EQ(&gTexFormatABGR8888Info, &GetTextureFormatInfo(kTexFormatABGR32));
    EXPECT_EQ(&gTexFormatRGBFloatInfo, &GetTextureFormatInfo(kTexFormatRGBFloat));
    // Every record's byte count agrees with the byte table, and its integer
    // masks are its bit counts at its shifts.
    const int formats[] = {1, 2, 3, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18, 19, 20, 23};
    for (int f : formats)
    {
        const TextureFormatInfo& info = GetTextureFormatInfo(F(f));
        EXPECT_EQ((uint32_t)GetBytesFromTextureFormat(F(f)), info.bytesPerPixel) << f;
        for (const TextureFormatChannel& c : {info.alpha, info.red, info.green, info.blue})
            if (info.kind == kTexFormatKindInteger)
                EXPECT_EQ(((1u << c.bits) - 1) << c.shift, c.mask) << f;
            else
                EXPECT_EQ(c.bits ? 1u << c.shift : 0u, c.mask) << f;
    }
    EXPECT_EQ(0xF800u, gTexFormatRGB565Info.red.mask);
    EXPECT_EQ(0xFF000000u, gTexFormatBGRA8888Info.alpha.mask);
    EXPECT_EQ(0u, gTexFormatARGBFloatInfo.alpha.shift);
    EXPECT_EQ(3u, gTexFormatRGBAHalfInfo.alpha.shift);
}

TEST(TextureFormat, NextAllowedSize_FollowsTheDeviceNonPowerOfTwoLevel)
{
    struct Case
    {
        int npot;
        bool compressedNeedPOT;
        int size;
        bool mipmapped;
        int format;
        int expected;
    };
    const Case cases[] = {
        {kNPOTFull, false, 30, true, kTexFormatRGBA32, 30},
        {kNPOTFull, false, 30, false, kTexFormatDXT5, 32},
        {kNPOTFull, true, 30, false, kTexFormatDXT5, 32},
        {kNPOTRestricted, false, 30, true, kTexFormatRGBA32, 32},
        {kNPOTRestricted, false, 30, false, kTexFormatRGBA32, 30},
        {kNPOTRestricted, false, 50, false, kTexFormatETC_RGB4, 52},
        {kNPOTRestricted, true, 50, false, kTexFormatETC_RGB4, 64},
        {kNPOTRestricted, true, 20, false, kTexFormatASTC_RGB_6x6, 32},
        {kNPOTNone, false, 30, false, kTexFormatRGBA32, 32},
        {kNPOTNone, false, 30, true, kTexFormatRGBA32, 32},
        {kNPOTNone, false, 100, false, kTexFormatDXT1, 128},
        {kNPOTNone, false, 1, false, kTexFormatRGBA32, 1},
    };
    for (const Case& c : cases)
    {
        CapsScope caps(c.npot, c.compressedNeedPOT);
        EXPECT_EQ(c.expected, GetNextAllowedTextureSize(c.size, c.mipmapped, F(c.format)))
            << "npot " << c.npot << ", size " << c.size << ", format " << c.format;
    }
}

TEST(TextureFormat, SourceMipLevelForBlit_ReadsTheLevelNearestTheDestination)
{
    EXPECT_EQ(3, SourceMipLevelForBlit(1024, 512, 100, 100));
    EXPECT_EQ(0, SourceMipLevelForBlit(100, 100, 1024, 512));
    EXPECT_EQ(4, SourceMipLevelForBlit(64, 1024, 64, 64));
}
