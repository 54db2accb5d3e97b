#include "Runtime/Graphics/ImageConversion.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Graphics/ImageConversionCore.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"

// R: red, .: white; row 0 is the bottom row.
const uint8_t kDummyErrorImage[8 * 8 * 3] = {
#define W 255, 255, 255
#define R 255, 0, 0
    W, W, W, R, R, W, W, W,
    W, W, W, R, R, W, W, W,
    W, W, W, W, W, W, W, W,
    W, W, W, R, R, W, W, W,
    W, W, W, W, R, R, W, W,
    W, R, R, W, W, R, R, W,
    W, R, R, W, W, R, R, W,
    W, W, R, R, R, R, W, W,
#undef W
#undef R
};


namespace
{
    uint64_t s_DecodeBudget = 256ull << 20;

    void LogTextureError(const char* message, const Texture2D& texture)
    {
        DebugStringToFile(message, 0, __FILE__, __LINE__, kError, texture.GetInstanceID());
    }

    // Gives the texture the size and format (keeping a matching one as it
    // is) and answers the pixels of its first level; false ends the try.
    bool PrepareTexture(Texture2D& texture, int width, int height, TextureFormat format, ImageReference& pixels)
    {
        const uint64_t bytes = (uint64_t)width * (uint64_t)height * (uint64_t)GetBytesFromTextureFormat(format);
        if (bytes > s_DecodeBudget)
        {
            char message[160];
            std::snprintf(message, sizeof(message), "Image of %d x %d pixels is larger than the decode budget of %llu bytes", width, height,
                          (unsigned long long)s_DecodeBudget);
            LogTextureError(message, texture);
            return false;
        }
        if (texture.GetDataWidth() != width || texture.GetDataHeight() != height || texture.GetDataFormat() != format)
        {
            const int flags = (texture.HasMipMap() ? kTextureCreateMipMap : 0) | kTextureCreateNoFill;
            if (!texture.InitTexture(width, height, format, flags, 1, -1, 0))
                return false;
        }
        return texture.GetWriteImageReference(&pixels, 0, 0);
    }

    template<class Decoder>
    bool TryDecode(Texture2D& texture, const void* bytes, size_t length, TextureFormat format)
    {
        Decoder decoder;
        decoder.SetData(bytes, length);
        if (decoder.HasError())
            return false;
        ImageReference pixels;
        if (!PrepareTexture(texture, decoder.GetWidth(), decoder.GetHeight(), format, pixels))
            return false;
        return decoder.DecodePixels(pixels.GetImageData(), pixels.GetRowBytes(), true, format);
    }
}

uint64_t GetImageDecodeBudget()
{
    return s_DecodeBudget;
}

void SetImageDecodeBudget(uint64_t bytes)
{
    s_DecodeBudget = bytes;
}

bool LoadMemoryBufferIntoTexture(Texture2D& texture, const void* bytes, size_t length, LoadImageCompression, bool markNonReadable)
{
    // No DXT compressor exists: a compression request loads uncompressed.
    texture.UnshareTextureData();
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    bool decoded = false;
    if (data != nullptr && length != 0)
    {
        if (data[0] == 0xFF)
            decoded = TryDecode<JpegDecoder>(texture, data, length, kTexFormatRGB24);
        else if (data[0] == 0x89)
            decoded = TryDecode<PngDecoder>(texture, data, length, kTexFormatARGB32);
    }
    if (!decoded)
    {
        if (!texture.InitTexture(8, 8, kTexFormatRGB24, 0, 1, -1, 0))
            return false;
        ImageReference pixels;
        if (!texture.GetWriteImageReference(&pixels, 0, 0))
            return false;
        pixels.BlitImage(ImageReference(8, 8, 8 * 3, kTexFormatRGB24, const_cast<uint8_t*>(kDummyErrorImage)));
    }
    if (markNonReadable)
    {
        texture.SetIsReadable(false);
        texture.SetIsUnreloadable(true);
    }
    texture.UpdateImageData();
    return true;
}
