#pragma once
// PNG and JPEG bytes into textures, and images into PNG and JPEG bytes: the
// one decoder and encoder behind LoadImage, downloaded textures, player
// photos, EncodeToPNG and the screenshot writer (codecs in ImageConversionCore.h).
//
// Threads: the image encoders run on any thread (the screenshot writer's
// among them); loading into a texture runs on the main thread.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Graphics/Image/Image.h"

class Texture2D;

// The loader's compression request: any value but 0 asks for DXT.
enum LoadImageCompression
{
    kLoadImageUncompressed = 0,
    kLoadImageCompressed = 2,
};

// Decodes PNG (first byte 0x89, into ARGB32) or JPEG (0xFF, into RGB24)
// bytes into the texture, rows bottom first, rebuilds its mips and uploads
// it. Bytes neither decoder takes, null or empty input, a size the texture
// refuses or one above the decode budget give the 8 x 8 question-mark image
// (kDummyErrorImage) and true. False only when even that image cannot be
// set up. Compression is declined: the pixels load uncompressed.
// markNonReadable drops the texture's CPU copy after the upload.
bool LoadMemoryBufferIntoTexture(Texture2D& texture, const void* bytes, size_t length, LoadImageCompression compression, bool markNonReadable);

// Bytes of decoded pixels one load may allocate (width x height x the
// target's pixel size); larger headers give the error image. 256 MiB at start.
uint64_t GetImageDecodeBudget();
void SetImageDecodeBudget(uint64_t bytes);

// 8 x 8 RGB24, red on white, row 0 the bottom row: a question mark.
extern const uint8_t kDummyErrorImage[8 * 8 * 3];

// PNG of the image (RGBA when its format has alpha, else RGB; other formats
// are converted first), file rows top first. True when bytes came out; the
// output is empty otherwise.
bool ConvertImageToPNGBuffer(const ImageReference& image, dynamic_array<uint8_t>& output);
// JPEG (always RGB) at quality 0-100; true when bytes came out, else the output is empty.
bool ConvertImageToJPGBuffer(const ImageReference& image, dynamic_array<uint8_t>& output, int quality);
// Encodes and writes the file through WriteBytesToFile; false when encoding or writing failed.
bool ConvertImageToPNGFile(const ImageReference& image, const std::string& path);

// Appends to a dynamic_array<uint8_t> (the user pointer), growing its
// capacity to max(size + count, capacity x 1.5) when short.
void WriteToBufferFunc(void* user, const void* bytes, size_t count);

// The texture's level 0 of image 0 as PNG (kind 0) or JPEG at the quality
// (kind 1) into output. Compressed formats and failed encodes log and answer
// false with the output empty.
bool Texture2D_EncodeTo(Texture2D& texture, dynamic_array<uint8_t>& output, int kind, int quality);
