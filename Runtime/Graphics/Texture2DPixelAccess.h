#pragma once
// Filling a 2D texture from encoded image bytes. For now PNG only, through
// the image library's decoder; the image conversion code replaces this file
// with its PNG and JPEG decoder.
//
// Threads: main thread.

#include <cstddef>

class Texture2D;

// What decoding into a texture does with its format.
enum LoadImageCompression
{
    kLoadImageUncompressed = 0,
    kLoadImageCompressed = 2,
};

// Decodes a PNG image into the texture (its new size; format RGBA32) and
// answers true. Empty or undecodable data gives the texture the 8 x 8
// placeholder image (opaque magenta) and answers false. markNonReadable
// clears the readable flag either way.
bool LoadMemoryBufferIntoTexture(Texture2D& texture, const void* data, size_t size, LoadImageCompression compression, bool markNonReadable);
