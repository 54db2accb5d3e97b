#pragma once
// PNG images as 8-bit RGBA pixels, rows from the top (the file's order).
// Decoding accepts every PNG colour type and bit depth and converts it;
// it refuses truncated or damaged data instead of reading past it.
//
// Threads: any; no shared state.

#include <cstddef>
#include <cstdint>
#include <vector>

struct RGBAImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes
};

// False (and the image left empty) for data that is not a whole PNG image,
// or whose size exceeds maxPixels.
bool DecodePNG(const void* data, size_t size, RGBAImage& image, size_t maxPixels = 16384u * 16384u);

// Appends nothing and answers false for an empty or inconsistent image.
bool EncodePNG(const RGBAImage& image, std::vector<uint8_t>& encoded);
// The same for width x height pixels of 3 (RGB) or 4 (RGBA) bytes, rows from the top.
bool EncodePNG(int width, int height, int channels, const uint8_t* pixels, std::vector<uint8_t>& encoded);
