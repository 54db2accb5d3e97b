#include "Runtime/Graphics/Image/ImageStandIn.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/Image/ImagePNG.h"

bool ConvertImageToPNGFile(const ImageReference& image, const char* path)
{
    const int bytesPerPixel = image.GetFormat() == kTexFormatRGBA32 ? 4 : image.GetFormat() == kTexFormatRGB24 ? 3 : 0;
    if (!image.IsValid() || bytesPerPixel == 0 || path == nullptr)
        return false;
    // PNG rows run from the top, the image's from the bottom.
    const size_t rowBytes = (size_t)image.GetWidth() * bytesPerPixel;
    std::vector<uint8_t> flipped(rowBytes * (size_t)image.GetHeight());
    for (int row = 0; row < image.GetHeight(); ++row)
        std::memcpy(&flipped[(size_t)row * rowBytes], image.GetRowPtr(image.GetHeight() - 1 - row), rowBytes);
    std::vector<uint8_t> encoded;
    if (!EncodePNG(image.GetWidth(), image.GetHeight(), bytesPerPixel, flipped.data(), encoded))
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
