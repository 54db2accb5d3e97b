#pragma once
// The engine's texture enumerations, by the codes data files store: pixel
// formats, texture dimensions and colour spaces, render-texture colour
// formats and depth-buffer formats, with the per-format size rules (library
// Image: TextureFormat.cpp here, the image sizes in Image/ImageSize.cpp).

#include <cstdint>

// Pixel formats, by the 32-bit code data files store (0 to 61, and the
// conversion-only kTexFormatABGR32). The size rules and per-format facts are
// below; the channel records are in TextureFormatInfo.h.
enum TextureFormat
{
    kTexFormatNone = 0,
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,
    kTexFormatR16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatRHalf = 15,
    kTexFormatRGHalf = 16,
    kTexFormatRGBAHalf = 17,
    kTexFormatRFloat = 18,
    kTexFormatRGFloat = 19,
    kTexFormatRGBAFloat = 20,
    kTexFormatReserved21 = 21,  // two bytes per pixel; no decoder, no device mapping
    kTexFormatReserved22 = 22,  // no size, no decoder, no device mapping
    kTexFormatRGBFloat = 23,    // internal only: not a valid texture format
    kTexFormatCrunched28 = 28,
    kTexFormatCrunched29 = 29,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGB_5x5 = 49,
    kTexFormatASTC_RGB_6x6 = 50,
    kTexFormatASTC_RGB_8x8 = 51,
    kTexFormatASTC_RGB_10x10 = 52,
    kTexFormatASTC_RGB_12x12 = 53,
    kTexFormatASTC_RGBA_4x4 = 54,
    kTexFormatASTC_RGBA_5x5 = 55,
    kTexFormatASTC_RGBA_6x6 = 56,
    kTexFormatASTC_RGBA_8x8 = 57,
    kTexFormatASTC_RGBA_10x10 = 58,
    kTexFormatASTC_RGBA_12x12 = 59,
    kTexFormatReserved60 = 60,  // no size, no decoder, no device mapping
    kTexFormatReserved61 = 61,
    kTexFormatTotalCount = 62,  // entries of the byte table (0 to 61)
    kTexFormatABGR32 = 1000,    // bytes A, B, G, R; only a conversion target
};

// 0 linear, 1 gamma (sRGB).
enum TextureColorSpace
{
    kTexColorSpaceLinear = 0,
    kTexColorSpaceSRGB = 1,
};

// Texture dimensions; a shader texture declared with kTexDimAny takes any.
enum TextureDimension
{
    kTexDimUnknown = -1,
    kTexDimNone = 0,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
    kTexDimAny = 5,
};

// Render-texture colour formats (0 to 21).
enum RenderTextureFormat
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5,
    kRTFormatARGB1555 = 6,
    kRTFormatDefault = 7,      // the device's default format
    kRTFormatARGB2101010 = 8,
    kRTFormatDefaultHDR = 9,   // the device's default HDR format
    kRTFormatReserved10 = 10,
    kRTFormatARGBFloat = 11,
    kRTFormatRGFloat = 12,
    kRTFormatRGHalf = 13,
    kRTFormatRFloat = 14,
    kRTFormatRHalf = 15,
    kRTFormatR8 = 16,
    kRTFormatARGBInt = 17,
    kRTFormatRGInt = 18,
    kRTFormatRInt = 19,
    kRTFormatBGRA32 = 20,
    kRTFormatReserved21 = 21,
};

enum DepthBufferFormat
{
    kDepthFormatNone = 0,
    kDepthFormat16 = 1,
    kDepthFormat24 = 2,
};

// Per-format facts. Free functions without state; none fails. The byte
// table holds 0 to 61: a value outside it must not reach
// GetBytesFromTextureFormat or GetRowBytesFromWidthAndFormat.
int GetBytesFromTextureFormat(TextureFormat format);
int GetRowBytesFromWidthAndFormat(int width, TextureFormat format);
inline int GetMaxBytesPerPixel(TextureFormat) { return 16; }
// 0 for the block-compressed set (10-12, 28-36, 41-59).
int GetBytesForOnePixel(TextureFormat format);
bool IsCompressedTextureFormat(TextureFormat format);
// The formats a texture may be created with: 1-22, 30-36, 41-61.
bool IsValidTextureFormat(TextureFormat format);
int GetTextureSizeAllowedMultiple(TextureFormat format);
int GetMinimumTextureMipSizeForFormat(TextureFormat format);
bool HasAlphaTextureFormat(TextureFormat format);
bool IsHalfTextureFormat(TextureFormat format);
bool IsFloatTextureFormat(TextureFormat format);
// Edge of a 4x4-block (or ASTC footprint) format; 0 for the rest.
int GetTextureFormatBlockEdge(TextureFormat format);

// Render texture formats by number.
bool IsDepthRTFormat(int rtFormat);
bool IsHalfRTFormat(int rtFormat);
bool IsFloatRTFormat(int rtFormat);

// The device size of a texture edge: a multiple of the format's size
// multiple, and a power of two where the capability record's
// non-power-of-two level (or its rule for compressed formats) asks for one.
int GetNextAllowedTextureSize(int size, bool mipmapped, TextureFormat format);
// The source mip level to read when scaling a source of that size down to
// the destination size.
int SourceMipLevelForBlit(int srcWidth, int srcHeight, int dstWidth, int dstHeight);

// The number of levels of a full mip chain of that size, down to 1 x 1 x 1.
// Highest set bit of a nibble, plus one (0 for 0).
inline constexpr unsigned char gHighestBitLut[16] = {0, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};

// The number of levels of a full mip chain of that size, down to 1 x 1 x 1:
// 1 + floor(log2(max(width, height, depth))); 1 for sizes below 2.
inline int CalculateMipMapCount3D(int width, int height, int depth)
{
    int largest = width > height ? width : height;
    largest = largest > depth ? largest : depth;
    if (largest < 1)
        return 1;
    unsigned value = (unsigned)largest;
    int bits = 0;
    while (value > 15)
    {
        value >>= 4;
        bits += 4;
    }
    return bits + gHighestBitLut[value];
}

// Byte sizes, in 64 bits so that a large float image cannot wrap. One image
// of that size and format; the levels 0 to level - 1 of its mip chain (0
// when width or height is 0 or the level is not positive); the whole chain
// down to 1 x 1. Implemented beside the image code.
int64_t CalculateImageSize(int width, int height, TextureFormat format);
int64_t CalculateMipMapOffset(int width, int height, TextureFormat format, int level);
int64_t CalculateImageMipMapSize(int width, int height, TextureFormat format);
