#include "Runtime/Graphics/Image/ImageStandIn.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "Runtime/Graphics/Image/ImagePNG.h"

bool Image::Create(int width, int height, int format)
{
    *this = Image();
    const size_t bytesPerPixel = (size_t)BytesPerPixel(format);
    size_t bytes = 0;
    if (width <= 0 || height <= 0 || bytesPerPixel == 0 || __builtin_mul_overflow((size_t)width, (size_t)height, &bytes) ||
        __builtin_mul_overflow(bytes, bytesPerPixel, &bytes) || (size_t)width * bytesPerPixel > (size_t)INT32_MAX)
        return false;
    try
    {
        m_Pixels.assign(bytes, 0);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    m_Width = width;
    m_Height = height;
    m_Format = format;
    return true;
}

bool Image::ReformatImage(int format)
{
    if (BytesPerPixel(format) == 0)
        return false;
    if (format == m_Format || m_Pixels.empty())
    {
        m_Format = format;
        return true;
    }
    const size_t pixels = (size_t)m_Width * (size_t)m_Height;
    std::vector<uint8_t> converted(pixels * (size_t)BytesPerPixel(format));
    const int from = BytesPerPixel(m_Format);
    const int to = BytesPerPixel(format);
    for (size_t i = 0; i < pixels; ++i)
    {
        std::memcpy(&converted[i * to], &m_Pixels[i * from], 3);
        if (to == 4)
            converted[i * to + 3] = 255;
    }
    m_Pixels.swap(converted);
    m_Format = format;
    return true;
}

bool ConvertImageToPNGFile(const Image& image, const char* path)
{
    if (image.IsEmpty() || path == nullptr)
        return false;
    // PNG rows run from the top, the image's from the bottom.
    const size_t rowBytes = (size_t)image.GetRowBytes();
    std::vector<uint8_t> flipped(rowBytes * (size_t)image.GetHeight());
    for (int row = 0; row < image.GetHeight(); ++row)
        std::memcpy(&flipped[(size_t)row * rowBytes], image.GetImageData() + (size_t)(image.GetHeight() - 1 - row) * rowBytes, rowBytes);
    std::vector<uint8_t> encoded;
    if (!EncodePNG(image.GetWidth(), image.GetHeight(), Image::BytesPerPixel(image.GetFormat()), flipped.data(), encoded))
        return false;
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(encoded.data(), 1, encoded.size(), file) == encoded.size();
    const bool closed = std::fclose(file) == 0;
    if (written && closed)
        return true;
    std::remove(path);
    return false;
}
