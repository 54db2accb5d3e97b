#include "Runtime/Graphics/TextureDecompression.h"

#include "Runtime/Graphics/ETC2Decompression.h"
#include "Runtime/Graphics/Image/ImagePixels.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"

#include <astcenc.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

namespace
{
using Texel = std::array<uint8_t, 4>;
const uint8_t kGuard = 0xCD;

void PutBigEndian(std::vector<uint8_t>& bytes, uint64_t value)
{
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes.push_back(uint8_t(value >> shift));
}

void PutLittleEndian32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(uint8_t(value >> shift));
}

// Decodes into a guarded width x height destination and hands back its texels.
struct Decoded
{
    bool ok = false;
    std::vector<uint8_t> pixels;
    int width = 0;
    Texel At(int x, int y) const
    {
        const uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    bool AllEqual(Texel texel) const
    {
        for (size_t i = 0; i < pixels.size(); i += 4)
            if (Texel{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]} != texel)
                return false;
        return true;
    }
};

Decoded Decode(TextureFormat format, int width, int height, const std::vector<uint8_t>& source, int destWidth = -1, int destHeight = -1)
{
    Decoded result;
    destWidth = destWidth < 0 ? width : destWidth;
    destHeight = destHeight < 0 ? height : destHeight;
    const size_t bytes = size_t(destWidth) * destHeight * 4;
    std::vector<uint8_t> buffer(bytes + 64, kGuard);
    result.ok = DecompressNativeTextureFormat(format, width, height, source.data(), source.size(), destWidth, destHeight, buffer.data());
    for (size_t i = bytes; i < buffer.size(); ++i)
        EXPECT_EQ(kGuard, buffer[i]) << "written past the destination at byte " << i;
    buffer.resize(bytes);
    result.pixels = buffer;
    result.width = destWidth;
    return result;
}

struct CapsOverride
{
    GraphicsCaps saved = GetGraphicsCaps();
    ~CapsOverride() { GetGraphicsCaps() = saved; }
};
} // namespace

TEST(TextureDecompression, NeedToDecompress_OnlyCompressedFormatsTheDeviceLacks)
{
    CapsOverride restore;
    GraphicsCaps& caps = GetGraphicsCaps();
    for (int format = 0; format < kGraphicsCapsTextureFormatCount; ++format)
        caps.supportsTextureFormat[format] = false;
    for (int format : {10, 12, 28, 30, 34, 36, 41, 45, 47, 48, 59})
        EXPECT_TRUE(NeedToDecompressTextureFormat(TextureFormat(format))) << format;
    for (int format : {0, 4, 9, 13, 20, 21, 22, 60, 61})
        EXPECT_FALSE(NeedToDecompressTextureFormat(TextureFormat(format))) << format;

    caps.supportsTextureFormat[kTexFormatETC2_RGBA8] = true;
    caps.supportsTextureFormat[kTexFormatRGBA32] = true;
    EXPECT_FALSE(NeedToDecompressTextureFormat(kTexFormatETC2_RGBA8));
    EXPECT_FALSE(NeedToDecompressTextureFormat(kTexFormatRGBA32));
}

TEST(TextureDecompression, Warning_NamesTheFormatsFamily)
{
    const struct { int format; const char* line; } cases[] = {
        {10, "WARNING: DXT texture format is not supported, decompressing texture\n"},
        {12, "WARNING: DXT texture format is not supported, decompressing texture\n"},
        {31, "WARNING: PVRTC texture format is not supported, decompressing texture\n"},
        {34, "WARNING: ETC texture format is not supported, decompressing texture\n"},
        {36, "WARNING: ATC texture format is not supported, decompressing texture\n"},
        {44, "WARNING: EAC texture format is not supported, decompressing texture\n"},
        {46, "WARNING: ETC2 texture format is not supported, decompressing texture\n"},
        {48, "WARNING: ASTC texture format is not supported, decompressing texture\n"},
        {59, "WARNING: ASTC texture format is not supported, decompressing texture\n"},
        {29, "WARNING: Crunch texture format is not supported, decompressing texture\n"},
        {60, "WARNING: Compressed texture format (60) is not supported, decompressing texture\n"},
    };
    for (const auto& c : cases)
    {
        LogCapture capture;
        PrintWarningAboutDecompressingTexture(TextureFormat(c.format));
        EXPECT_EQ(c.line, capture.Text()) << c.format;
    }
}

TEST(TextureDecompression, FormatsWithoutDecoder_AnswerFalseAndWriteNothing)
{
    const std::vector<uint8_t> source(64, 0x5A);
    for (TextureFormat format : {kTexFormatDXT1, kTexFormatDXT5, kTexFormatEAC_R, kTexFormatATC_RGB4, kTexFormatRGBA32, TextureFormat(60)})
    {
        const Decoded decoded = Decode(format, 4, 4, source);
        EXPECT_FALSE(decoded.ok) << format;
        EXPECT_TRUE(decoded.AllEqual({kGuard, kGuard, kGuard, kGuard})) << format;
    }
}

TEST(TextureDecompression, TruncatedOrUndecodableSource_IsRejectedWithAnErrorAndNothingWritten)
{
    const struct { TextureFormat format; int width, height; size_t needed; } cases[] = {
        {kTexFormatETC2_RGB, 6, 6, 32},
        {kTexFormatETC_RGB4, 1, 1, 8},
        {kTexFormatETC2_RGBA8, 6, 6, 64},
        {kTexFormatPVRTC_RGB4, 8, 8, 32},
        {kTexFormatPVRTC_RGBA2, 4, 4, 32},  // the grid is at least 2 x 2 blocks
        {kTexFormatASTC_RGB_6x6, 12, 13, 96},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.needed, GetDecompressionSourceSize(c.format, c.width, c.height)) << c.format;
        LogCapture capture;
        const Decoded decoded = Decode(c.format, c.width, c.height, std::vector<uint8_t>(c.needed - 1, 0));
        EXPECT_FALSE(decoded.ok) << c.format;
        EXPECT_TRUE(capture.Contains("Compressed texture data is truncated")) << c.format;
        EXPECT_TRUE(decoded.AllEqual({kGuard, kGuard, kGuard, kGuard})) << c.format;
    }

    // PVRTC's twiddled block order covers only power-of-two grids.
    LogCapture capture;
    EXPECT_FALSE(Decode(kTexFormatPVRTC_RGB4, 12, 8, std::vector<uint8_t>(1024, 0)).ok);
    EXPECT_TRUE(capture.Contains("PVRTC image size 12x8 is not a power of two"));
    EXPECT_FALSE(Decode(kTexFormatPVRTC_RGB2, 20, 8, std::vector<uint8_t>(1024, 0)).ok);
}

// Hand-worked colour blocks, one per mode; the block is given as its 64-bit
// big-endian number.
TEST(TextureDecompression, ETC2ColorBlocks_DecodeEachMode)
{
    const struct { const char* mode; uint64_t block; std::vector<std::pair<std::array<int, 2>, Texel>> texels; } cases[] = {
        // Bases (AA 55 00) and (11 FF 33), tables 0 and 7, side by side.
        {"individual", 0xA15F031C81008010ull,
         {{{0, 0}, {0xAC, 0x57, 0x02, 255}}, {{1, 0}, {0xB2, 0x5D, 0x08, 255}}, {{2, 0}, {0x00, 208, 4, 255}},
          {{3, 3}, {0, 72, 0, 255}}, {{0, 3}, {0xAC, 0x57, 0x02, 255}}}},
        // Bases 16 + 3, 8 - 4, 31 + 0 (5 bits), tables 1 and 2, flipped: rows 0-1 and 2-3.
        {"differential", 0x8344F82B00000000ull,
         {{{0, 0}, {137, 71, 255, 255}}, {{3, 1}, {137, 71, 255, 255}}, {{0, 2}, {165, 42, 255, 255}}, {{3, 3}, {165, 42, 255, 255}}}},
        // Red overflows: C1 (DD 22 88), C2 (44 66 FF), distance 32.
        {"T", 0xF92846FB11001010ull,
         {{{0, 0}, {0xDD, 0x22, 0x88, 255}}, {{1, 0}, {0x64, 0x86, 0xFF, 255}}, {{2, 0}, {0x44, 0x66, 0xFF, 255}},
          {{3, 0}, {0x24, 0x46, 0xDF, 255}}}},
        // Green overflows: C1 (88 77 AA) >= C2 (22 33 44) sets the distance's low bit: 32.
        {"H", 0x43F911A611001010ull,
         {{{0, 0}, {0xA8, 0x97, 0xCA, 255}}, {{1, 0}, {0x68, 0x57, 0x8A, 255}}, {{2, 0}, {0x42, 0x53, 0x64, 255}},
          {{3, 0}, {0x02, 0x13, 0x24, 255}}}},
        // Blue overflows: origin (0, 0, 113), horizontal (255, 0, 0), vertical (0, 255, 0).
        {"planar", 0x0000FA7F00001FC0ull,
         {{{0, 0}, {0, 0, 113, 255}}, {{1, 0}, {64, 0, 85, 255}}, {{3, 0}, {191, 0, 28, 255}}, {{2, 1}, {128, 64, 28, 255}},
          {{3, 3}, {191, 191, 0, 255}}}},
    };
    for (const auto& c : cases)
    {
        std::vector<uint8_t> source;
        PutBigEndian(source, c.block);
        const Decoded decoded = Decode(kTexFormatETC2_RGB, 4, 4, source);
        ASSERT_TRUE(decoded.ok);
        for (const auto& [position, texel] : c.texels)
            EXPECT_EQ(texel, decoded.At(position[0], position[1])) << c.mode << " at " << position[0] << "," << position[1];
    }
}

TEST(TextureDecompression, PunchThroughWithoutOpaqueFlag_Index2IsTransparentBlackAndIndex0KeepsTheBase)
{
    // Differential layout, bases (16, 16, 16) in 5 bits, opaque flag clear.
    std::vector<uint8_t> allIndex2, allIndex0;
    PutBigEndian(allIndex2, 0x80808000FFFF0000ull);
    PutBigEndian(allIndex0, 0x8080800000000000ull);
    EXPECT_TRUE(Decode(kTexFormatETC2_RGBA1, 4, 4, allIndex2).AllEqual({0, 0, 0, 0}));
    EXPECT_TRUE(Decode(kTexFormatETC2_RGBA1, 4, 4, allIndex0).AllEqual({132, 132, 132, 255}));
    // The same block with the flag set is opaque and modified (table 0: +2).
    std::vector<uint8_t> opaque;
    PutBigEndian(opaque, 0x8080800200000000ull);
    EXPECT_TRUE(Decode(kTexFormatETC2_RGBA1, 4, 4, opaque).AllEqual({134, 134, 134, 255}));
}

TEST(TextureDecompression, EACAlpha_AppliesTableTimesMultiplierAndClamps)
{
    const struct { uint64_t block; std::vector<std::pair<std::array<int, 2>, int>> alphas; } cases[] = {
        // Base 100, multiplier 2, table 0; indices 7 at (0, 0), 4 at (0, 1), 3 at (1, 0), 0 elsewhere.
        {0x6420F00600000000ull, {{{0, 0}, 128}, {{0, 1}, 104}, {{1, 0}, 70}, {{3, 3}, 94}}},
        // Multiplier 0: the base everywhere, whatever the indices.
        {0x7B05FFFFFFFFFFFFull, {{{0, 0}, 0x7B}, {{2, 1}, 0x7B}, {{3, 3}, 0x7B}}},
        // Base 250 and 5 with multiplier 15: above 255 and below 0 clamp.
        {0xFAF0E00000000000ull, {{{0, 0}, 255}, {{0, 1}, 250 - 15 * 3}}},
        {0x05F0600000000000ull, {{{0, 0}, 0}}},
    };
    for (const auto& c : cases)
    {
        std::vector<uint8_t> source;
        PutBigEndian(source, c.block);
        PutBigEndian(source, 0x0000FA7F00001FC0ull);  // the planar colour block above
        const Decoded decoded = Decode(kTexFormatETC2_RGBA8, 4, 4, source);
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ((Texel{0, 0, 113, decoded.At(0, 0)[3]}), decoded.At(0, 0)) << "the colour block decodes under the alpha";
        for (const auto& [position, alpha] : c.alphas)
            EXPECT_EQ(alpha, decoded.At(position[0], position[1])[3]) << std::hex << c.block << " at " << position[0] << "," << position[1];
    }
}

TEST(TextureDecompression, ETCEdgeBlocks_WriteOnlyInsideTheDestination)
{
    // A 6 x 6 image: 2 x 2 blocks, each one flat colour (individual mode,
    // every index 0 adds 2). The last column and row of blocks are cut to 2.
    const uint8_t bases[4] = {0x11, 0x44, 0x77, 0xAA};
    std::vector<uint8_t> source;
    for (uint8_t base : bases)
    {
        const uint64_t nibble = base & 0xF;
        const uint64_t high = (nibble << 28) | (nibble << 24) | (nibble << 20) | (nibble << 16) | (nibble << 12) | (nibble << 8);
        PutBigEndian(source, high << 32);
    }
    const Decoded decoded = Decode(kTexFormatETC2_RGB, 6, 6, source);
    ASSERT_TRUE(decoded.ok);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
        {
            const uint8_t v = uint8_t(bases[(y / 4) * 2 + x / 4] + 2);
            EXPECT_EQ((Texel{v, v, v, 255}), decoded.At(x, y)) << x << "," << y;
        }
    // A destination of fewer rows than the image gets only those.
    const Decoded cut = Decode(kTexFormatETC2_RGB, 6, 6, source, 6, 3);
    EXPECT_EQ((Texel{0x13, 0x13, 0x13, 255}), cut.At(0, 2));
}

namespace
{
// A PVRTC block grid where every block has the same colours and modulation.
std::vector<uint8_t> UniformPVRTC(int blocks, uint32_t modulation, uint32_t color)
{
    std::vector<uint8_t> source;
    for (int i = 0; i < blocks; ++i)
    {
        PutLittleEndian32(source, modulation);
        PutLittleEndian32(source, color);
    }
    return source;
}

// Colour A opaque (31, 0, 10 in 5:5:4), colour B opaque (0, 16, 31); bit 0 the mode.
const uint32_t kPVRTCColors = 0x821FFC14;
const Texel kPVRTCColorA = {255, 0, 173, 255};
const Texel kPVRTCColorB = {0, 132, 255, 255};
} // namespace

TEST(TextureDecompression, PVRTCUniformBlocks_ModulationPicksColourAOrB)
{
    const struct { const char* name; TextureFormat format; int width; uint32_t modulation, color; Texel expected; } cases[] = {
        {"4 bpp index 0", kTexFormatPVRTC_RGB4, 8, 0x00000000, kPVRTCColors, kPVRTCColorA},
        {"4 bpp index 3", kTexFormatPVRTC_RGBA4, 8, 0xFFFFFFFF, kPVRTCColors, kPVRTCColorB},
        {"2 bpp bit 0", kTexFormatPVRTC_RGB2, 16, 0x00000000, kPVRTCColors, kPVRTCColorA},
        {"2 bpp bit 1", kTexFormatPVRTC_RGBA2, 16, 0xFFFFFFFF, kPVRTCColors, kPVRTCColorB},
        // Punch-through mode: index 2 weighs 4 of 8 and clears alpha.
        {"4 bpp punch-through index 2", kTexFormatPVRTC_RGBA4, 8, 0xAAAAAAAA, kPVRTCColors | 1, {127, 66, 214, 0}},
        // Translucent colours: A (alpha 3 bits 5, 4:4:3 = 8, 4, 6) and B (alpha 2, 4:4:4 = 1, 2, 3).
        {"4 bpp translucent A", kTexFormatPVRTC_RGBA4, 8, 0x00000000, 0x2123584C, {140, 66, 222, 170}},
        {"4 bpp translucent B", kTexFormatPVRTC_RGBA4, 8, 0xFFFFFFFF, 0x2123584C, {16, 33, 49, 68}},
    };
    for (const auto& c : cases)
    {
        const Decoded decoded = Decode(c.format, c.width, 8, UniformPVRTC(4, c.modulation, c.color));
        ASSERT_TRUE(decoded.ok) << c.name;
        EXPECT_TRUE(decoded.AllEqual(c.expected)) << c.name << ": first texel " << int(decoded.At(0, 0)[0]) << ","
                                                  << int(decoded.At(0, 0)[1]) << "," << int(decoded.At(0, 0)[2]) << ","
                                                  << int(decoded.At(0, 0)[3]);
    }
}

TEST(TextureDecompression, PVRTCBlocks_AreStoredInTwiddledOrder)
{
    // A 16 x 8 image at 4 bpp is a 4 x 2 grid; stored block k has colour A
    // with red 4k (5 bits). A block centre shows its own colour A alone.
    std::vector<uint8_t> source;
    for (uint32_t k = 0; k < 8; ++k)
    {
        PutLittleEndian32(source, 0);
        PutLittleEndian32(source, 0x80000000u | 0x8000u | ((4 * k) << 10));
    }
    const Decoded decoded = Decode(kTexFormatPVRTC_RGB4, 16, 8, source);
    ASSERT_TRUE(decoded.ok);
    // Row bits interleave below column bits up to the shorter side; the rest of the column above.
    const int slotOfBlock[2][4] = {{0, 2, 4, 6}, {1, 3, 5, 7}};
    for (int by = 0; by < 2; ++by)
        for (int bx = 0; bx < 4; ++bx)
            EXPECT_EQ(33 * slotOfBlock[by][bx], decoded.At(bx * 4 + 2, by * 4 + 2)[0]) << "block " << bx << "," << by;
}

TEST(TextureDecompression, PVRTC2bppInterpolatedModes_AverageTheStoredNeighbours)
{
    // Interpolated mode (colour bit 0 set). Stored indices alternate 0 and 3
    // along rows 0 and 2 and are 0 in rows 1 and 3 (the 0xCC pattern), so
    // image texel (1, 0), a block's local (1, 0), is not stored and has
    // weights 0 and 8 beside it and 0 above and below.
    const struct { const char* name; uint32_t modulation; int expectedWeight; } cases[] = {
        // Bit 0 clear: the four-neighbour average, (0 + 8 + 0 + 0 + 2) / 4 = 2.
        {"all four", 0xCCCCCCCC, 2},
        // Bit 0 set, bit 20 clear: horizontal, (0 + 8 + 1) / 2 = 4.
        {"horizontal", 0xCCCCCCCD, 4},
        // Bits 0 and 20 set: vertical, (0 + 0 + 1) / 2 = 0.
        {"vertical", 0xCCDCCCCD, 0},
    };
    for (const auto& c : cases)
    {
        const Decoded decoded = Decode(kTexFormatPVRTC_RGBA2, 16, 8, UniformPVRTC(4, c.modulation, kPVRTCColors | 1));
        ASSERT_TRUE(decoded.ok) << c.name;
        // Texel (1, 0) of the decoded image is not stored; A and B differ in red by 255.
        const int red = decoded.At(1, 0)[0];
        EXPECT_EQ(((0 - 255) * c.expectedWeight + 255 * 8) >> 3, red) << c.name;
    }
}

namespace
{
// Encodes an RGBA8 image with the library's compressor.
std::vector<uint8_t> EncodeASTC(const std::vector<uint8_t>& pixels, int width, int height, int footprint)
{
    astcenc_config config;
    EXPECT_EQ(ASTCENC_SUCCESS, astcenc_config_init(ASTCENC_PRF_LDR, footprint, footprint, 1, ASTCENC_PRE_MEDIUM, 0, &config));
    astcenc_context* context = nullptr;
    EXPECT_EQ(ASTCENC_SUCCESS, astcenc_context_alloc(&config, 1, &context));
    void* slices[1] = {const_cast<uint8_t*>(pixels.data())};
    astcenc_image image = {unsigned(width), unsigned(height), 1, ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle identity = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    std::vector<uint8_t> encoded(size_t((width + footprint - 1) / footprint) * ((height + footprint - 1) / footprint) * 16);
    EXPECT_EQ(ASTCENC_SUCCESS, astcenc_compress_image(context, &image, &identity, encoded.data(), encoded.size(), 0));
    astcenc_context_free(context);
    return encoded;
}

std::vector<uint8_t> LibraryDecodeASTC(const std::vector<uint8_t>& encoded, int width, int height, int footprint)
{
    astcenc_config config;
    astcenc_config_init(ASTCENC_PRF_LDR, footprint, footprint, 1, ASTCENC_PRE_FASTEST, ASTCENC_FLG_DECOMPRESS_ONLY, &config);
    astcenc_context* context = nullptr;
    astcenc_context_alloc(&config, 1, &context);
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    void* slices[1] = {pixels.data()};
    astcenc_image image = {unsigned(width), unsigned(height), 1, ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle identity = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    EXPECT_EQ(ASTCENC_SUCCESS, astcenc_decompress_image(context, encoded.data(), encoded.size(), &image, &identity, 0));
    astcenc_context_free(context);
    return pixels;
}

// A smooth 12 x 12 pattern: gradients in red and green, blue and alpha constant.
std::vector<uint8_t> ASTCPattern()
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            pixels.insert(pixels.end(), {uint8_t(x * 20), uint8_t(y * 20), 128, 255});
    return pixels;
}
} // namespace

TEST(TextureDecompression, ASTC_MatchesTheLibrarysDecodeAndStaysNearThePattern)
{
    const std::vector<uint8_t> pattern = ASTCPattern();
    const struct { TextureFormat format; int footprint; } cases[] = {
        {kTexFormatASTC_RGBA_4x4, 4}, {kTexFormatASTC_RGB_6x6, 6}, {kTexFormatASTC_RGBA_12x12, 12}};
    for (const auto& c : cases)
    {
        const std::vector<uint8_t> encoded = EncodeASTC(pattern, 12, 12, c.footprint);
        const std::vector<uint8_t> expected = LibraryDecodeASTC(encoded, 12, 12, c.footprint);
        const Decoded decoded = Decode(c.format, 12, 12, encoded);
        ASSERT_TRUE(decoded.ok) << c.footprint;
        EXPECT_EQ(expected, decoded.pixels) << c.footprint;
        int worst = 0;
        for (size_t i = 0; i < pattern.size(); ++i)
            worst = std::max(worst, std::abs(int(pattern[i]) - int(decoded.pixels[i])));
        EXPECT_LE(worst, 16) << c.footprint;

        // A wider destination keeps its margin; a shorter one gets its rows only.
        const Decoded wide = Decode(c.format, 12, 12, encoded, 14, 10);
        for (int y = 0; y < 10; ++y)
        {
            EXPECT_EQ(0, memcmp(&wide.pixels[size_t(y) * 14 * 4], &expected[size_t(y) * 12 * 4], 12 * 4)) << "row " << y;
            EXPECT_EQ((Texel{kGuard, kGuard, kGuard, kGuard}), wide.At(12, y));
        }
    }
}

TEST(TextureDecompression, ASTC_TwoThreadsDecodeAtOnce)
{
    const std::vector<uint8_t> encoded = EncodeASTC(ASTCPattern(), 12, 12, 6);
    const std::vector<uint8_t> expected = LibraryDecodeASTC(encoded, 12, 12, 6);
    std::vector<uint8_t> results[2];
    auto work = [&](std::vector<uint8_t>& out) {
        for (int i = 0; i < 20; ++i)
        {
            out.assign(expected.size(), 0);
            DecompressNativeTextureFormatWithMipLevel(kTexFormatASTC_RGBA_6x6, 12, 12, 0, encoded.data(), 12, 12, out.data());
        }
    };
    std::thread first(work, std::ref(results[0]));
    std::thread second(work, std::ref(results[1]));
    first.join();
    second.join();
    EXPECT_EQ(expected, results[0]);
    EXPECT_EQ(expected, results[1]);
}

TEST(TextureDecompression, PixelReadsThroughTheBlockDecode_EqualTheWholeImageDecode)
{
    // ETC2 RGBA8 from random blocks, and the ASTC pattern; 12 x 12 each, so
    // reads cross block borders and the ETC image's last blocks are cut.
    std::mt19937 rng(7);
    std::vector<uint8_t> etc(GetDecompressionSourceSize(kTexFormatETC2_RGBA8, 10, 10));
    for (uint8_t& byte : etc)
        byte = uint8_t(rng());
    const struct { TextureFormat format; int size; std::vector<uint8_t> source; } cases[] = {
        {kTexFormatETC2_RGBA8, 10, etc},
        {kTexFormatASTC_RGBA_6x6, 12, EncodeASTC(ASTCPattern(), 12, 12, 6)},
    };
    for (const auto& c : cases)
    {
        const Decoded whole = Decode(c.format, c.size, c.size, c.source);
        ASSERT_TRUE(whole.ok);
        for (const std::array<int, 2> p : {std::array<int, 2>{0, 0}, {5, 3}, {9, 9}, {c.size - 1, 4}})
        {
            const ColorRGBAf read = GetImagePixel(c.source.data(), c.size, c.size, c.format, 1, p[0], p[1]);
            const Texel expected = whole.At(p[0], p[1]);
            EXPECT_EQ(expected, (Texel{ColorRGBA32(read).r, ColorRGBA32(read).g, ColorRGBA32(read).b, ColorRGBA32(read).a}))
                << c.format << " at " << p[0] << "," << p[1];
        }
        ColorRGBA32 block[4];
        ASSERT_TRUE(GetImagePixelBlock(c.source.data(), c.size, c.size, c.format, 3, 5, 2, 2, block));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(whole.At(3 + i % 2, 5 + i / 2), (Texel{block[i].r, block[i].g, block[i].b, block[i].a})) << c.format << " block texel " << i;
    }
}

TEST(TextureDecompression, RandomBlocksOfEveryDecodedFormat_StayInsideSourceAndDestination)
{
    // Exact-size buffers: under AddressSanitizer any read past the source or
    // write past the destination fails here. Odd sizes cut edge blocks.
    std::mt19937 rng(3);
    const struct { TextureFormat format; int width, height; } cases[] = {
        {kTexFormatPVRTC_RGB2, 32, 16}, {kTexFormatPVRTC_RGBA2, 8, 4}, {kTexFormatPVRTC_RGB4, 16, 64}, {kTexFormatPVRTC_RGBA4, 2, 1},
        {kTexFormatETC_RGB4, 13, 7}, {kTexFormatETC2_RGB, 1, 1}, {kTexFormatETC2_RGBA1, 9, 17}, {kTexFormatETC2_RGBA8, 5, 3},
        {kTexFormatASTC_RGB_4x4, 7, 9}, {kTexFormatASTC_RGB_5x5, 11, 4}, {kTexFormatASTC_RGBA_8x8, 17, 3},
        {kTexFormatASTC_RGBA_10x10, 10, 21}, {kTexFormatASTC_RGBA_12x12, 25, 13},
    };
    for (const auto& c : cases)
    {
        std::vector<uint8_t> source(GetDecompressionSourceSize(c.format, c.width, c.height));
        ASSERT_FALSE(source.empty()) << c.format;
        for (uint8_t& byte : source)
            byte = uint8_t(rng());
        for (const std::array<int, 2> dest : {std::array<int, 2>{c.width, c.height}, {c.width - 1, c.height}, {c.width, 1}})
        {
            if (dest[0] < 1)
                continue;
            std::vector<uint8_t> destination(size_t(dest[0]) * dest[1] * 4);
            EXPECT_TRUE(DecompressNativeTextureFormat(c.format, c.width, c.height, source.data(), source.size(), dest[0], dest[1],
                                                      destination.data()))
                << c.format;
        }
    }
}
