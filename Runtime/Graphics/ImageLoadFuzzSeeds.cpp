// Seed inputs of ImageLoadFuzz, written into the folder given: small PNG
// files (RGB, RGBA, grey, palette with transparency, 16-bit, interlaced,
// with a gamma chunk), two JPEG files and bytes that are no image.

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Graphics/ImageConversionCore.h"
#include "Runtime/Graphics/ImageConversionTestSupport.h"

namespace
{
using namespace image_conversion_testing;

// A pattern in the colour type's layout, rows top first.
Bytes Png(int width, int height, int colorType, int bitDepth, int interlace, double gamma)
{
    const int channels = colorType == PNG_COLOR_TYPE_RGB ? 3 : colorType == PNG_COLOR_TYPE_RGBA ? 4 : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    const size_t rowBytes = ((size_t)width * channels * bitDepth + 7) / 8;
    Bytes rows(rowBytes * height);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = (uint8_t)(i * 37 + i / rowBytes * 11);
    return MakePng(width, height, colorType, bitDepth, rows, gamma, interlace);
}

Bytes Jpeg(int width, int height, int quality)
{
    Bytes pixels((size_t)width * height * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (uint8_t)(i * 13);
    Bytes out;
    ConvertBufferToJPGBuffer(pixels.data(), width, height, width * 3, quality, &out, AppendTo);
    return out;
}

bool Write(const std::string& folder, const char* name, const Bytes& bytes)
{
    const std::string path = folder + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: WriteImageFuzzSeeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool ok = Write(folder, "rgb.png", Png(7, 5, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, 0.0)) &&
                    Write(folder, "rgba-interlaced.png", Png(9, 9, PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_ADAM7, 0.0)) &&
                    Write(folder, "grey2-gamma.png", Png(6, 3, PNG_COLOR_TYPE_GRAY, 2, PNG_INTERLACE_NONE, 1.0 / 2.2)) &&
                    Write(folder, "grey-alpha16.png", Png(3, 4, PNG_COLOR_TYPE_GRAY_ALPHA, 16, PNG_INTERLACE_NONE, 0.0)) &&
                    Write(folder, "palette.png", Png(5, 5, PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE, 0.0)) &&
                    Write(folder, "small.jpg", Jpeg(16, 8, 75)) && Write(folder, "odd.jpg", Jpeg(13, 21, 30)) &&
                    Write(folder, "garbage", Bytes{0x47, 0x49, 0x46});
    return ok ? 0 : 1;
}
