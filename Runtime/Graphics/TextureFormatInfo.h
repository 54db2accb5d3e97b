#pragma once
// Channel descriptions of the uncompressed pixel formats, read by the pixel
// converters and the clear blitter. Constant records; no state.

#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"

enum TextureFormatChannelKind : uint32_t
{
    kTexFormatKindInteger = 1,
    kTexFormatKindFloat = 256,   // 32-bit float channels
    kTexFormatKindHalf = 65536,  // 16-bit float channels
};

// One channel. Integer kinds: bit count, shift and mask within the pixel read
// as a little-endian word. Float kinds: 1 when present, the component index
// and 1 << index. A channel the format lacks is all zero.
struct TextureFormatChannel
{
    uint32_t bits;
    uint32_t shift;
    uint32_t mask;
};

// Seventeen 32-bit words: kind, bytes per pixel, three reserved zeros, then
// the alpha, red, green and blue channels.
struct TextureFormatInfo
{
    uint32_t kind;
    uint32_t bytesPerPixel;
    uint32_t reserved[3];
    TextureFormatChannel alpha;
    TextureFormatChannel red;
    TextureFormatChannel green;
    TextureFormatChannel blue;
};
static_assert(sizeof(TextureFormatInfo) == 17 * sizeof(uint32_t), "seventeen words");

extern const TextureFormatInfo gTexFormatA8Info;
extern const TextureFormatInfo gTexFormatRGB565Info;
extern const TextureFormatInfo gTexFormatRGBA4444Info;
extern const TextureFormatInfo gTexFormatARGB4444Info;
extern const TextureFormatInfo gTexFormatRGB888Info;
extern const TextureFormatInfo gTexFormatBGR888Info;
extern const TextureFormatInfo gTexFormatRGBA8888Info;
extern const TextureFormatInfo gTexFormatABGR8888Info;
extern const TextureFormatInfo gTexFormatARGB8888Info;
extern const TextureFormatInfo gTexFormatBGRA8888Info;
extern const TextureFormatInfo gTexFormatRHalfInfo;
extern const TextureFormatInfo gTexFormatRGHalfInfo;
extern const TextureFormatInfo gTexFormatRGBAHalfInfo;
extern const TextureFormatInfo gTexFormatRFloatInfo;
extern const TextureFormatInfo gTexFormatRGFloatInfo;
extern const TextureFormatInfo gTexFormatRGBFloatInfo;
extern const TextureFormatInfo gTexFormatRGBAFloatInfo;
extern const TextureFormatInfo gTexFormatARGBFloatInfo;

// The record of 1, 2, 3, 5, 6, 7, 8, 13-20, 23 and kTexFormatABGR32; every
// other value (kTexFormatRGBA32 among them) gets gTexFormatRGBA8888Info.
const TextureFormatInfo& GetTextureFormatInfo(TextureFormat format);
