#include "Runtime/Graphics/Image/ImagePNG.h"

#include <png.h>

#include <algorithm>
#include <cstring>

bool DecodePNG(const void* data, size_t size, RGBAImage& image, size_t maxPixels)
{
    image = RGBAImage();
    if (data == nullptr || size == 0)
        return false;
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size))
        return false;
    png.format = PNG_FORMAT_RGBA;
    if (png.width == 0 || png.height == 0 || (size_t)png.width * (size_t)png.height > maxPixels)
    {
        png_image_free(&png);
        return false;
    }
    RGBAImage decoded;
    decoded.width = (int)png.width;
    decoded.height = (int)png.height;
    decoded.pixels.resize(PNG_IMAGE_SIZE(png));
    // Frees the reader's state on failure as well as on success.
    if (!png_image_finish_read(&png, nullptr, decoded.pixels.data(), 0, nullptr))
        return false;
    image = std::move(decoded);
    return true;
}

bool EncodePNG(const RGBAImage& image, std::vector<uint8_t>& encoded)
{
    if (image.pixels.size() != (size_t)std::max(image.width, 0) * (size_t)std::max(image.height, 0) * 4)
        return false;
    return EncodePNG(image.width, image.height, 4, image.pixels.data(), encoded);
}

bool EncodePNG(int width, int height, int channels, const uint8_t* pixels, std::vector<uint8_t>& encoded)
{
    if (width <= 0 || height <= 0 || pixels == nullptr || (channels != 3 && channels != 4))
        return false;
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = (png_uint_32)width;
    png.height = (png_uint_32)height;
    png.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // One pass into a buffer of the largest size the image can encode to
    // (a sizing pass first would compress everything twice).
    png_alloc_size_t length = PNG_IMAGE_PNG_SIZE_MAX(png);
    const size_t start = encoded.size();
    encoded.resize(start + length);
    if (!png_image_write_to_memory(&png, encoded.data() + start, &length, 0, pixels, 0, nullptr))
    {
        encoded.resize(start);
        return false;
    }
    encoded.resize(start + length);
    return true;
}
