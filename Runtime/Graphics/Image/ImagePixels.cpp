#include "Runtime/Graphics/Image/ImagePixels.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Math/HalfConversion.h"

namespace
{
    const char* const kWriteFormatMessage = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";
    const char* const kReadFormatMessage =
        "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8, RGBAFloat, RGBAHalf or one of supported compressed formats.";

    constexpr float kInv255 = 1.0F / 255.0F;

    inline uint16_t Load16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
    inline void Store16(uint8_t* p, uint32_t v)
    {
        p[0] = (uint8_t)v;
        p[1] = (uint8_t)(v >> 8);
    }
    inline float Clamp01(float v) { return v < 0.0F ? 0.0F : (v > 1.0F ? 1.0F : v); }
    inline uint32_t Quantize(float v, float levels) { return (uint32_t)(Clamp01(v) * levels + 0.5F); }

    // Channel count of the half and float formats that store r, g, b, a in
    // order; 0 for the rest.
    int HalfChannels(TextureFormat format)
    {
        switch (format)
        {
            case kTexFormatRHalf: return 1;
            case kTexFormatRGHalf: return 2;
            case kTexFormatRGBAHalf: return 4;
            default: return 0;
        }
    }
    int FloatChannels(TextureFormat format)
    {
        switch (format)
        {
            case kTexFormatRFloat: return 1;
            case kTexFormatRGFloat: return 2;
            case kTexFormatRGBFloat: return 3;
            case kTexFormatRGBAFloat: return 4;
            default: return 0;
        }
    }

    void StoreChannels(uint8_t* destination, const float (&channels)[4], TextureFormat format)
    {
        if (const int halves = HalfChannels(format))
        {
            for (int i = 0; i < halves; ++i)
                Store16(destination + 2 * i, g_FloatToHalf.Convert(channels[i]));
        }
        else if (const int floats = FloatChannels(format))
        {
            std::memcpy(destination, channels, sizeof(float) * (size_t)floats);
        }
    }

    // The software-decodable compressed formats (PVRTC only as whole images).
    bool IsDecodableBlockFormat(TextureFormat format)
    {
        return format == kTexFormatETC_RGB4 || format == kTexFormatETC2_RGB || format == kTexFormatETC2_RGBA1 || format == kTexFormatETC2_RGBA8 ||
               (format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGBA_12x12);
    }
    bool IsPVRTC(TextureFormat format) { return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4; }

    int BlockBytes(TextureFormat format)
    {
        return format == kTexFormatETC_RGB4 || format == kTexFormatETC2_RGB || format == kTexFormatETC2_RGBA1 ? 8 : 16;
    }

    // Decodes the blocks that cover the rectangle and copies its texels, row
    // after row, as RGBA32. False when the decoder has no such format.
    bool DecodeRegion(const uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int regionWidth, int regionHeight,
                      ColorRGBA32* out)
    {
        if (IsPVRTC(format))
        {
            std::vector<ColorRGBA32> image((size_t)width * height);
            if (!DecompressNativeTextureFormat(format, width, height, pixels, width, height, (uint8_t*)image.data()))
                return false;
            for (int row = 0; row < regionHeight; ++row)
                std::memcpy(out + (size_t)row * regionWidth, &image[(size_t)(y + row) * width + x], sizeof(ColorRGBA32) * regionWidth);
            return true;
        }
        const int edge = GetTextureFormatBlockEdge(format);
        const int blocksPerRow = (width + edge - 1) / edge;
        const int blockBytes = BlockBytes(format);
        ColorRGBA32 block[12 * 12];
        for (int by = y / edge; by <= (y + regionHeight - 1) / edge; ++by)
            for (int bx = x / edge; bx <= (x + regionWidth - 1) / edge; ++bx)
            {
                const uint8_t* source = pixels + ((size_t)by * blocksPerRow + bx) * blockBytes;
                if (!DecompressNativeTextureFormat(format, edge, edge, source, edge, edge, (uint8_t*)block))
                    return false;
                for (int py = by * edge; py < by * edge + edge; ++py)
                    for (int px = bx * edge; px < bx * edge + edge; ++px)
                        if (px >= x && px < x + regionWidth && py >= y && py < y + regionHeight)
                            out[(size_t)(py - y) * regionWidth + (px - x)] = block[(py - by * edge) * edge + (px - bx * edge)];
            }
        return true;
    }

    int WrapCoordinate(int value, int size, int wrapMode)
    {
        if (wrapMode != 0)
            return value < 0 || size < 1 ? 0 : (value < size - 1 ? value : size - 1);
        if (size == 0)
            return 0;
        const int r = value % size;
        return r < 0 ? r + size : r;
    }

    bool CanReadBlockFormat(TextureFormat format)
    {
        switch (format)
        {
            case kTexFormatAlpha8:
            case kTexFormatRGB24:
            case kTexFormatRGBA32:
            case kTexFormatARGB32:
            case kTexFormatRGB565:
            case kTexFormatBGRA32:
            case kTexFormatRGBAHalf:
            case kTexFormatRGBAFloat: return true;
            default: return false;
        }
    }

    template<typename Color>
    void FromBytes(const ColorRGBA32& c, Color& out);
    template<> void FromBytes<ColorRGBA32>(const ColorRGBA32& c, ColorRGBA32& out) { out = c; }
    template<> void FromBytes<ColorRGBAf>(const ColorRGBA32& c, ColorRGBAf& out) { out = ColorRGBAf(c.r * kInv255, c.g * kInv255, c.b * kInv255, c.a * kInv255); }

    template<typename Color>
    bool ReadBlock(const uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int blockWidth, int blockHeight, Color* out)
    {
        if (blockWidth <= 0 || blockHeight <= 0)
        {
            ErrorString("Width and height must be positive");
            return false;
        }
        char message[128] = {};
        if (x < 0)
            std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", x);
        if (y < 0)
            std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", y);
        if ((int64_t)x + blockWidth > width)
            std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", x, blockWidth, width);
        if ((int64_t)y + blockHeight > height)
            std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", y, blockHeight, height);
        if (message[0] != '\0')
        {
            ErrorString(message);
            return false;
        }
        if (pixels == nullptr)
            return false;
        const bool wholePVRTC = IsPVRTC(format) && x == 0 && y == 0 && blockWidth == width && blockHeight == height;
        if (IsDecodableBlockFormat(format) || wholePVRTC)
        {
            std::vector<ColorRGBA32> decoded((size_t)blockWidth * blockHeight);
            if (!DecodeRegion(pixels, width, height, format, x, y, blockWidth, blockHeight, decoded.data()))
                return false;
            for (size_t i = 0; i < decoded.size(); ++i)
                FromBytes(decoded[i], out[i]);
            return true;
        }
        if (!CanReadBlockFormat(format))
        {
            ErrorString(kReadFormatMessage);
            return false;
        }
        const int bytesPerPixel = GetBytesFromTextureFormat(format);
        const size_t rowBytes = (size_t)width * bytesPerPixel;
        for (int row = 0; row < blockHeight; ++row)
            for (int column = 0; column < blockWidth; ++column)
                ReadPixelImpl(pixels + (size_t)(y + row) * rowBytes + (size_t)(x + column) * bytesPerPixel, format, out[(size_t)row * blockWidth + column]);
        return true;
    }
}

void WritePixel(uint8_t* destination, const ColorRGBA32& color, TextureFormat format)
{
    switch (format)
    {
        case kTexFormatAlpha8: destination[0] = color.a; return;
        case kTexFormatARGB4444: Store16(destination, (uint32_t)(color.a >> 4) << 12 | (uint32_t)(color.r >> 4) << 8 | (uint32_t)(color.g >> 4) << 4 | (color.b >> 4)); return;
        case kTexFormatRGBA4444: Store16(destination, (uint32_t)(color.r >> 4) << 12 | (uint32_t)(color.g >> 4) << 8 | (uint32_t)(color.b >> 4) << 4 | (color.a >> 4)); return;
        case kTexFormatRGB565: Store16(destination, (uint32_t)(color.r >> 3) << 11 | (uint32_t)(color.g >> 2) << 5 | (color.b >> 3)); return;
        case kTexFormatRGB24: destination[0] = color.r; destination[1] = color.g; destination[2] = color.b; return;
        case kTexFormatRGBA32: destination[0] = color.r; destination[1] = color.g; destination[2] = color.b; destination[3] = color.a; return;
        case kTexFormatARGB32: destination[0] = color.a; destination[1] = color.r; destination[2] = color.g; destination[3] = color.b; return;
        case kTexFormatBGR24: destination[0] = color.b; destination[1] = color.g; destination[2] = color.r; return;
        case kTexFormatBGRA32: destination[0] = color.b; destination[1] = color.g; destination[2] = color.r; destination[3] = color.a; return;
        case kTexFormatABGR32: destination[0] = color.a; destination[1] = color.b; destination[2] = color.g; destination[3] = color.r; return;
        default: break;
    }
    if (HalfChannels(format) == 0 && FloatChannels(format) == 0)
    {
        ErrorString(kWriteFormatMessage);
        return;
    }
    const float channels[4] = {color.r * kInv255, color.g * kInv255, color.b * kInv255, color.a * kInv255};
    StoreChannels(destination, channels, format);
}

void WritePixel(uint8_t* destination, const ColorRGBAf& color, TextureFormat format)
{
    switch (format)
    {
        case kTexFormatARGB4444:
            Store16(destination, Quantize(color.a, 15) << 12 | Quantize(color.r, 15) << 8 | Quantize(color.g, 15) << 4 | Quantize(color.b, 15));
            return;
        case kTexFormatRGBA4444:
            Store16(destination, Quantize(color.r, 15) << 12 | Quantize(color.g, 15) << 8 | Quantize(color.b, 15) << 4 | Quantize(color.a, 15));
            return;
        case kTexFormatRGB565: Store16(destination, Quantize(color.r, 31) << 11 | Quantize(color.g, 63) << 5 | Quantize(color.b, 31)); return;
        case kTexFormatAlpha8:
        case kTexFormatRGB24:
        case kTexFormatRGBA32:
        case kTexFormatARGB32:
        case kTexFormatBGR24:
        case kTexFormatBGRA32:
        case kTexFormatABGR32:
            WritePixel(destination, ColorRGBA32((uint8_t)Quantize(color.r, 255), (uint8_t)Quantize(color.g, 255), (uint8_t)Quantize(color.b, 255),
                                                (uint8_t)Quantize(color.a, 255)),
                       format);
            return;
        case kTexFormatARGBFloat:
        {
            const float argb[4] = {color.a, color.r, color.g, color.b};
            std::memcpy(destination, argb, sizeof(argb));
            return;
        }
        default: break;
    }
    if (HalfChannels(format) == 0 && FloatChannels(format) == 0)
    {
        ErrorString(kWriteFormatMessage);
        return;
    }
    const float channels[4] = {color.r, color.g, color.b, color.a};
    StoreChannels(destination, channels, format);
}

void ReadPixelImpl(const uint8_t* source, TextureFormat format, ColorRGBA32& color)
{
    switch (format)
    {
        case kTexFormatAlpha8: color = ColorRGBA32(255, 255, 255, source[0]); return;
        case kTexFormatARGB4444:
        {
            const uint32_t v = Load16(source);
            color = ColorRGBA32((uint8_t)(((v >> 8) & 0xF) * 17), (uint8_t)(((v >> 4) & 0xF) * 17), (uint8_t)((v & 0xF) * 17), (uint8_t)((v >> 12) * 17));
            return;
        }
        case kTexFormatRGBA4444:
        {
            const uint32_t v = Load16(source);
            color = ColorRGBA32((uint8_t)((v >> 12) * 17), (uint8_t)(((v >> 8) & 0xF) * 17), (uint8_t)(((v >> 4) & 0xF) * 17), (uint8_t)((v & 0xF) * 17));
            return;
        }
        case kTexFormatRGB565:
        {
            const uint32_t v = Load16(source);
            const uint32_t r = v >> 11, g = (v >> 5) & 0x3F, b = v & 0x1F;
            color = ColorRGBA32((uint8_t)(r << 3 | r >> 2), (uint8_t)(g << 2 | g >> 4), (uint8_t)(b << 3 | b >> 2), 255);
            return;
        }
        case kTexFormatRGB24: color = ColorRGBA32(source[0], source[1], source[2], 255); return;
        case kTexFormatRGBA32: color = ColorRGBA32(source[0], source[1], source[2], source[3]); return;
        case kTexFormatARGB32: color = ColorRGBA32(source[1], source[2], source[3], source[0]); return;
        case kTexFormatBGR24: color = ColorRGBA32(source[2], source[1], source[0], 255); return;
        case kTexFormatBGRA32: color = ColorRGBA32(source[2], source[1], source[0], source[3]); return;
        case kTexFormatABGR32: color = ColorRGBA32(source[3], source[2], source[1], source[0]); return;
        default: break;
    }
    if (HalfChannels(format) == 0 && FloatChannels(format) == 0 && format != kTexFormatARGBFloat)
    {
        ErrorString(kReadFormatMessage);
        return;
    }
    ColorRGBAf value;
    ReadPixelImpl(source, format, value);
    color = ColorRGBA32(value);
}

void ReadPixelImpl(const uint8_t* source, TextureFormat format, ColorRGBAf& color)
{
    switch (format)
    {
        case kTexFormatARGB4444:
        {
            const uint32_t v = Load16(source);
            color = ColorRGBAf(((v >> 8) & 0xF) / 15.0F, ((v >> 4) & 0xF) / 15.0F, (v & 0xF) / 15.0F, (v >> 12) / 15.0F);
            return;
        }
        case kTexFormatRGBA4444:
        {
            const uint32_t v = Load16(source);
            color = ColorRGBAf((v >> 12) / 15.0F, ((v >> 8) & 0xF) / 15.0F, ((v >> 4) & 0xF) / 15.0F, (v & 0xF) / 15.0F);
            return;
        }
        case kTexFormatRGB565:
        {
            const uint32_t v = Load16(source);
            color = ColorRGBAf((v >> 11) * (1.0F / 31.0F), ((v >> 5) & 0x3F) * (1.0F / 63.0F), (v & 0x1F) * (1.0F / 31.0F), 1.0F);
            return;
        }
        case kTexFormatAlpha8:
        case kTexFormatRGB24:
        case kTexFormatRGBA32:
        case kTexFormatARGB32:
        case kTexFormatBGR24:
        case kTexFormatBGRA32:
        case kTexFormatABGR32:
        {
            ColorRGBA32 bytes;
            ReadPixelImpl(source, format, bytes);
            color = ColorRGBAf(bytes.r / 255.0F, bytes.g / 255.0F, bytes.b / 255.0F, bytes.a / 255.0F);
            return;
        }
        case kTexFormatARGBFloat:
        {
            float argb[4];
            std::memcpy(argb, source, sizeof(argb));
            color = ColorRGBAf(argb[1], argb[2], argb[3], argb[0]);
            return;
        }
        default: break;
    }
    float channels[4] = {1.0F, 1.0F, 1.0F, 1.0F};
    if (const int halves = HalfChannels(format))
    {
        for (int i = 0; i < halves; ++i)
            channels[i] = HalfToFloat(Load16(source + 2 * i));
    }
    else if (const int floats = FloatChannels(format))
    {
        std::memcpy(channels, source, sizeof(float) * (size_t)floats);
    }
    else
    {
        ErrorString(kReadFormatMessage);
        return;
    }
    color = ColorRGBAf(channels[0], channels[1], channels[2], channels[3]);
}

void SetImagePixel(ImageReference& image, int x, int y, int wrapMode, const ColorRGBAf& color)
{
    if (!image.IsValid())
        return;
    x = WrapCoordinate(x, image.GetWidth(), wrapMode);
    y = WrapCoordinate(y, image.GetHeight(), wrapMode);
    WritePixel(image.GetRowPtr(y) + (size_t)x * ImageReference::GetBytesPerPixel(image.GetFormat()), color, image.GetFormat());
}

ColorRGBAf GetImagePixel(const ImageReference& image, int x, int y)
{
    ColorRGBAf color(1.0F, 1.0F, 1.0F, 1.0F);
    if (image.IsValid() && x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight())
        ReadPixelImpl(image.GetRowPtr(y) + (size_t)x * ImageReference::GetBytesPerPixel(image.GetFormat()), image.GetFormat(), color);
    return color;
}

ColorRGBAf GetImagePixel(const uint8_t* pixels, int width, int height, TextureFormat format, int wrapMode, int x, int y)
{
    ColorRGBAf color(1.0F, 1.0F, 1.0F, 1.0F);
    if (pixels == nullptr || width < 1 || height < 1)
        return color;
    x = WrapCoordinate(x, width, wrapMode);
    y = WrapCoordinate(y, height, wrapMode);
    if (IsDecodableBlockFormat(format) || IsPVRTC(format))
    {
        ColorRGBA32 texel;
        const bool whole = IsPVRTC(format);
        std::vector<ColorRGBA32> image(whole ? (size_t)width * height : 0);
        if (whole ? DecodeRegion(pixels, width, height, format, 0, 0, width, height, image.data())
                  : DecodeRegion(pixels, width, height, format, x, y, 1, 1, &texel))
        {
            if (whole)
                texel = image[(size_t)y * width + x];
            FromBytes(texel, color);
        }
        return color;
    }
    if (IsCompressedTextureFormat(format))
    {
        ErrorString(kReadFormatMessage);
        return color;
    }
    ReadPixelImpl(pixels + ((size_t)y * width + x) * GetBytesFromTextureFormat(format), format, color);
    return color;
}

ColorRGBAf GetImagePixelBilinear(const uint8_t* pixels, int width, int height, TextureFormat format, int wrapMode, float u, float v)
{
    if (IsCompressedTextureFormat(format) && !IsDecodableBlockFormat(format) && !IsPVRTC(format))
    {
        ErrorString(kReadFormatMessage);
        return ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F);
    }
    const float x = u * (float)width;
    const float y = v * (float)height;
    const int x0 = (int)(x < 0.0F ? x - 0.99999994F : x);
    const int y0 = (int)(y < 0.0F ? y - 0.99999994F : y);
    const float fx = x - (float)x0;
    const float fy = y - (float)y0;
    ColorRGBAf t[4];
    if (IsDecodableBlockFormat(format) && x0 >= 0 && y0 >= 0 && x0 + 1 < width && y0 + 1 < height &&
        GetImagePixelBlock(pixels, width, height, format, x0, y0, 2, 2, t))
    {
    }
    else
    {
        t[0] = GetImagePixel(pixels, width, height, format, wrapMode, x0, y0);
        t[1] = GetImagePixel(pixels, width, height, format, wrapMode, x0 + 1, y0);
        t[2] = GetImagePixel(pixels, width, height, format, wrapMode, x0, y0 + 1);
        t[3] = GetImagePixel(pixels, width, height, format, wrapMode, x0 + 1, y0 + 1);
    }
    const auto lerp = [](const ColorRGBAf& a, const ColorRGBAf& b, float f) {
        return ColorRGBAf(a.r * (1.0F - f) + b.r * f, a.g * (1.0F - f) + b.g * f, a.b * (1.0F - f) + b.b * f, a.a * (1.0F - f) + b.a * f);
    };
    return lerp(lerp(t[0], t[1], fx), lerp(t[2], t[3], fx), fy);
}

bool GetImagePixelBlock(const uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int blockWidth, int blockHeight,
                        ColorRGBA32* out)
{
    return ReadBlock(pixels, width, height, format, x, y, blockWidth, blockHeight, out);
}

bool GetImagePixelBlock(const uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int blockWidth, int blockHeight,
                        ColorRGBAf* out)
{
    return ReadBlock(pixels, width, height, format, x, y, blockWidth, blockHeight, out);
}

Vector4f GetTextureDecodeValues(int usageMode, int colorSpace)
{
    const bool sRGB = colorSpace == kTexColorSpaceSRGB;
    switch (usageMode)
    {
        case 1:
        case 7: return Vector4f(sRGB ? 4.5947938F : 2.0F, 0.01F, 0.0F, 0.0F);
        case 2:
        case 5: return sRGB ? Vector4f(34.493244F, 2.2F, 0.0F, 0.0F) : Vector4f(5.0F, 1.0F, 0.0F, 0.0F);
        case 4: return Vector4f(2.0F, 0.01F, -1.0F, 0.0F);
        default: return Vector4f(1.0F, 0.01F, 0.0F, 0.0F);
    }
}

Vector4f GetTextureDecodeValuesWithIntensity(int usageMode, int colorSpace, float intensity)
{
    const bool sRGB = colorSpace == kTexColorSpaceSRGB;
    switch (usageMode)
    {
        case 0: return Vector4f(sRGB ? GammaToLinearSpace(intensity) : intensity, 0.01F, 0.0F, 0.0F);
        case 1:
        case 7: return Vector4f(sRGB ? GammaToLinearSpace(2.0F * intensity) : 2.0F * intensity, 0.01F, 0.0F, 0.0F);
        case 2:
        case 5: return sRGB ? Vector4f(34.493244F * GammaToLinearSpace(intensity), 2.2F, 0.0F, 0.0F) : Vector4f(5.0F * intensity, 1.0F, 0.0F, 0.0F);
        default: return GetTextureDecodeValues(usageMode, colorSpace);
    }
}
