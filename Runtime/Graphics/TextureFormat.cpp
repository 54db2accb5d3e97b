#include "Runtime/Graphics/TextureFormat.h"

#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    // Bytes per pixel of 0 to 61; 0 for the block-compressed formats.
    constexpr unsigned char kTextureByteTable[kTexFormatTotalCount] = {
        0, 1, 2, 3, 4, 4, 16, 2, 3, 2,   // 0-9
        0, 0, 0, 2, 4, 2, 4, 8, 4, 8,    // 10-19
        16, 2, 0, 12, 0, 0, 0, 0, 0, 0,  // 20-29
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    // 30-39
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    // 40-49
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    // 50-59
        0, 0,                            // 60-61
    };

    constexpr uint64_t Bit(int value) { return uint64_t(1) << value; }
    constexpr uint64_t Range(int first, int last) { return (last == 63 ? ~uint64_t(0) : Bit(last + 1) - 1) & ~(Bit(first) - 1); }

    // One mask per predicate over the values below 64.
    constexpr uint64_t kCompressedMask = Range(10, 12) | Range(28, 36) | Range(41, 59);
    constexpr uint64_t kValidMask = Range(1, 22) | Range(30, 36) | Range(41, 61);
    constexpr uint64_t kMultipleOf4Mask = Range(10, 12) | Range(34, 36) | Range(41, 47);
    constexpr uint64_t kAlphaMask = Bit(1) | Bit(2) | Bit(4) | Bit(5) | Bit(6) | Bit(9) | Bit(11) | Bit(12) | Bit(13) | Bit(14) | Bit(17) |
                                    Bit(20) | Bit(31) | Bit(33) | Bit(36) | Bit(46) | Bit(47) | Range(54, 59);
    constexpr uint64_t kHalfMask = Range(15, 17);
    constexpr uint64_t kFloatMask = Bit(6) | Range(18, 20) | Bit(23);

    inline bool InMask(uint64_t mask, TextureFormat format)
    {
        return (unsigned)format < 64 && ((mask >> (unsigned)format) & 1) != 0;
    }

    inline int NextPowerOfTwo(int value)
    {
        unsigned v = value > 1 ? (unsigned)value - 1 : 0;
        v |= v >> 1;
        v |= v >> 2;
        v |= v >> 4;
        v |= v >> 8;
        v |= v >> 16;
        return (int)(v + 1);
    }

    // log2 of the next power of two at or above the value.
    inline int CeilLog2(int value)
    {
        return CalculateMipMapCount3D(NextPowerOfTwo(value), 1, 1) - 1;
    }
}

// A value outside the table is a caller's fault; it answers 0 rather than
// reading past the table.
int GetBytesFromTextureFormat(TextureFormat format)
{
    return (unsigned)format < kTexFormatTotalCount ? kTextureByteTable[format] : 0;
}

int GetRowBytesFromWidthAndFormat(int width, TextureFormat format) { return width * GetBytesFromTextureFormat(format); }

bool IsCompressedTextureFormat(TextureFormat format) { return InMask(kCompressedMask, format); }

int GetBytesForOnePixel(TextureFormat format)
{
    if ((unsigned)format >= kTexFormatTotalCount || IsCompressedTextureFormat(format))
        return 0;
    return kTextureByteTable[format];
}

bool IsValidTextureFormat(TextureFormat format) { return InMask(kValidMask, format); }

int GetTextureSizeAllowedMultiple(TextureFormat format) { return InMask(kMultipleOf4Mask, format) ? 4 : 1; }

int GetMinimumTextureMipSizeForFormat(TextureFormat format)
{
    if (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2)
        return 16;
    if (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
        return 8;
    return GetTextureSizeAllowedMultiple(format);
}

bool HasAlphaTextureFormat(TextureFormat format) { return InMask(kAlphaMask, format); }

bool IsHalfTextureFormat(TextureFormat format) { return InMask(kHalfMask, format); }

bool IsFloatTextureFormat(TextureFormat format) { return InMask(kFloatMask, format); }

int GetTextureFormatBlockEdge(TextureFormat format)
{
    static constexpr unsigned char kASTCEdges[6] = {4, 5, 6, 8, 10, 12};
    if (format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGBA_12x12)
        return kASTCEdges[(format - kTexFormatASTC_RGB_4x4) % 6];
    return InMask(kMultipleOf4Mask, format) ? 4 : 0;
}

bool IsDepthRTFormat(int rtFormat) { return rtFormat == 1 || rtFormat == 3; }

bool IsHalfRTFormat(int rtFormat) { return rtFormat == 2 || rtFormat == 13 || rtFormat == 15 || IsDepthRTFormat(rtFormat); }

bool IsFloatRTFormat(int rtFormat) { return rtFormat == 11 || rtFormat == 12 || rtFormat == 14; }

int GetNextAllowedTextureSize(int size, bool mipmapped, TextureFormat format)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int multiple = GetTextureSizeAllowedMultiple(format);
    size = (size + multiple - 1) / multiple * multiple;
    if (IsCompressedTextureFormat(format) && caps.npotTextures <= kNPOTRestricted && caps.compressedTexturesNeedPOT)
        size = NextPowerOfTwo(size);
    if ((mipmapped && caps.npotTextures == kNPOTFull) || (!mipmapped && caps.npotTextures > kNPOTNone))
        return size;
    return NextPowerOfTwo(size);
}

int SourceMipLevelForBlit(int srcWidth, int srcHeight, int dstWidth, int dstHeight)
{
    int level = CeilLog2(srcWidth) - CeilLog2(dstWidth);
    const int vertical = CeilLog2(srcHeight) - CeilLog2(dstHeight);
    if (vertical > level)
        level = vertical;
    return level > 0 ? level : 0;
}
