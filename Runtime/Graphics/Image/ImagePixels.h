#pragma once
// Single-pixel access to images of any format: reads and writes as 8-bit or
// float colours, wrapped lookups (0 repeat, any other wrap mode clamp),
// bilinear sampling, block reads that decode compressed blocks on the fly,
// and the shader decode values of a texture usage mode.
//
// Threads: any; reentrant. Errors are logged and leave the output as stated.

#include <cstdint>

#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector4.h"

void WritePixel(uint8_t* destination, const ColorRGBA32& color, TextureFormat format);
void WritePixel(uint8_t* destination, const ColorRGBAf& color, TextureFormat format);
// An unsupported format logs and leaves the colour as it was.
void ReadPixelImpl(const uint8_t* source, TextureFormat format, ColorRGBA32& color);
void ReadPixelImpl(const uint8_t* source, TextureFormat format, ColorRGBAf& color);

// Wraps (x, y) and writes the float colour there.
void SetImagePixel(ImageReference& image, int x, int y, int wrapMode, const ColorRGBAf& color);
// Reads at in-range coordinates.
ColorRGBAf GetImagePixel(const ImageReference& image, int x, int y);
// Wraps, decodes the compressed block holding the pixel when needed, reads.
// Formats that cannot be read answer white after the error.
ColorRGBAf GetImagePixel(const uint8_t* pixels, int width, int height, TextureFormat format, int wrapMode, int x, int y);
// Bilinear lookup at normalised coordinates (no half-texel offset).
ColorRGBAf GetImagePixelBilinear(const uint8_t* pixels, int width, int height, TextureFormat format, int wrapMode, float u, float v);
// Reads a blockWidth x blockHeight rectangle row after row into out; false,
// with an error, for an empty or out-of-bounds rectangle or a format that
// cannot be read.
bool GetImagePixelBlock(const uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int blockWidth, int blockHeight,
                        ColorRGBA32* out);
bool GetImagePixelBlock(const uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int blockWidth, int blockHeight,
                        ColorRGBAf* out);

// The shader decode constants of a usage mode and colour space (1 sRGB); w is 0.
Vector4f GetTextureDecodeValues(int usageMode, int colorSpace);
Vector4f GetTextureDecodeValuesWithIntensity(int usageMode, int colorSpace, float intensity);
