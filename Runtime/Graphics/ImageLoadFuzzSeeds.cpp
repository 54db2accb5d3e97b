// Seed inputs of ImageLoadFuzz, written into the folder given: small PNG
// files (RGB, RGBA, grey, palette with transparency, 16-bit, interlaced,
// with a gamma chunk), two JPEG files and bytes that are no image.

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Graphics/ImageConversionCore.h"

namespace
{
typedef std::vector<uint8_t> Bytes;

void Append(void* user, const void* bytes, size_t count)
{
    Bytes& out = *static_cast<Bytes*>(user);
    out.insert(out.end(), static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + count);
}
void PngAppend(png_structp png, png_bytep bytes, png_size_t count) { Append(png_get_io_ptr(png), bytes, count); }
void PngNoFlush(png_structp) {}

Bytes Png(int width, int height, int colorType, int bitDepth, int interlace, double gamma)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return Bytes();
    }
    png_set_write_fn(png, &out, PngAppend, PngNoFlush);
    png_set_IHDR(png, info, width, height, bitDepth, colorType, interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
    {
        png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        png_byte alpha[2] = {0, 128};
        png_set_PLTE(png, info, palette, 4);
        png_set_tRNS(png, info, alpha, 2, nullptr);
    }
    if (gamma != 0.0)
        png_set_gAMA(png, info, gamma);
    png_write_info(png, info);
    const int channels = colorType == PNG_COLOR_TYPE_RGB ? 3 : colorType == PNG_COLOR_TYPE_RGBA ? 4 : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    Bytes row((size_t)(width * channels * bitDepth + 7) / 8 + 1);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y)
        {
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = (uint8_t)(i * 37 + y * 11);
            png_write_row(png, row.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes Jpeg(int width, int height, int quality)
{
    Bytes pixels((size_t)width * height * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (uint8_t)(i * 13);
    Bytes out;
    ConvertBufferToJPGBuffer(pixels.data(), width, height, width * 3, quality, &out, Append);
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
