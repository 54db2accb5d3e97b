#include "Runtime/Graphics/TextureFormat.h"

namespace
{
    inline int64_t Max(int64_t a, int64_t b) { return a > b ? a : b; }
}

int64_t CalculateImageSize(int width, int height, TextureFormat format)
{
    const int64_t w = width;
    const int64_t h = height;
    switch (format)
    {
        case kTexFormatDXT1:
        case kTexFormatATC_RGB4: return ((w + 3) / 4) * ((h + 3) / 4) * 8;
        case kTexFormatDXT3:
        case kTexFormatDXT5:
        case kTexFormatATC_RGBA8: return ((w + 3) / 4) * ((h + 3) / 4) * 16;
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2: return (Max(w, 16) * 2 * Max(h, 8) + 7) / 8;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4: return (Max(w, 8) * 4 * Max(h, 8) + 7) / 8;
        case kTexFormatETC_RGB4:
        case kTexFormatEAC_R:
        case kTexFormatEAC_R_SIGNED:
        case kTexFormatETC2_RGB:
        case kTexFormatETC2_RGBA1: return (Max(w, 4) * 4 * Max(h, 4) + 7) / 8;
        case kTexFormatEAC_RG:
        case kTexFormatEAC_RG_SIGNED:
        case kTexFormatETC2_RGBA8: return (Max(w, 4) * 8 * Max(h, 4) + 7) / 8;
        case kTexFormatReserved21: return w * h * 2;
        default: break;
    }
    if (format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGBA_12x12)
    {
        const int64_t edge = GetTextureFormatBlockEdge(format);
        return ((w + edge - 1) / edge) * ((h + edge - 1) / edge) * 16;
    }
    return h * w * GetBytesFromTextureFormat(format);
}

int64_t CalculateMipMapOffset(int width, int height, TextureFormat format, int level)
{
    if (width == 0 || height == 0 || level <= 0)
        return 0;
    int64_t offset = 0;
    for (int i = 0; i < level; ++i)
    {
        const int w = i < 31 ? width >> i : 0;
        const int h = i < 31 ? height >> i : 0;
        offset += CalculateImageSize(w > 1 ? w : 1, h > 1 ? h : 1, format);
    }
    return offset;
}

int64_t CalculateImageMipMapSize(int width, int height, TextureFormat format)
{
    return CalculateMipMapOffset(width, height, format, CalculateMipMapCount3D(width, height, 1));
}
