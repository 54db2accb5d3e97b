#pragma once
// Shared by the image conversion tests, benchmarks and fuzz seeds (test code
// only): PNG files written by libpng itself, and a write function that
// collects encoded bytes.

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace image_conversion_testing
{
    typedef std::vector<uint8_t> Bytes;

    // An ImageWriteFunc appending to a Bytes (the user pointer).
    inline void AppendTo(void* user, const void* bytes, size_t count)
    {
        Bytes& out = *static_cast<Bytes*>(user);
        out.insert(out.end(), static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + count);
    }

    inline void PngAppend(png_structp png, png_bytep bytes, png_size_t count) { AppendTo(png_get_io_ptr(png), bytes, count); }
    inline void PngNoFlush(png_structp) {}

    // rows: height rows of equal size, top first, in the colour type's
    // layout. gamma 0 writes no gamma chunk; a palette image gets four
    // colours, two of them with transparency. Empty when libpng refuses.
    inline Bytes MakePng(int width, int height, int colorType, int bitDepth, const Bytes& rows, double gamma = 0.0,
                         int interlace = PNG_INTERLACE_NONE)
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
        const size_t rowBytes = rows.size() / height;
        const int passes = png_set_interlace_handling(png);
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < height; ++y)
                png_write_row(png, const_cast<png_bytep>(rows.data() + y * rowBytes));
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        return out;
    }
}
