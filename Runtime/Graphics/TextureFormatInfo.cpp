#include "Runtime/Graphics/TextureFormatInfo.h"

namespace
{
    constexpr TextureFormatChannel kNone = {0, 0, 0};
    constexpr TextureFormatChannel C(uint32_t bits, uint32_t shift, uint32_t mask) { return {bits, shift, mask}; }
    // A float or half component at that index.
    constexpr TextureFormatChannel F(uint32_t index) { return {1, index, 1u << index}; }
}

const TextureFormatInfo gTexFormatA8Info = {kTexFormatKindInteger, 1, {}, C(8, 0, 0xFF), kNone, kNone, kNone};
const TextureFormatInfo gTexFormatRGB565Info = {kTexFormatKindInteger, 2, {}, kNone, C(5, 11, 0xF800), C(6, 5, 0x07E0), C(5, 0, 0x001F)};
const TextureFormatInfo gTexFormatRGBA4444Info = {kTexFormatKindInteger, 2, {}, C(4, 0, 0x000F), C(4, 12, 0xF000), C(4, 8, 0x0F00), C(4, 4, 0x00F0)};
const TextureFormatInfo gTexFormatARGB4444Info = {kTexFormatKindInteger, 2, {}, C(4, 12, 0xF000), C(4, 8, 0x0F00), C(4, 4, 0x00F0), C(4, 0, 0x000F)};
const TextureFormatInfo gTexFormatRGB888Info = {kTexFormatKindInteger, 3, {}, kNone, C(8, 0, 0xFF), C(8, 8, 0xFF00), C(8, 16, 0xFF0000)};
const TextureFormatInfo gTexFormatBGR888Info = {kTexFormatKindInteger, 3, {}, kNone, C(8, 16, 0xFF0000), C(8, 8, 0xFF00), C(8, 0, 0xFF)};
const TextureFormatInfo gTexFormatRGBA8888Info = {kTexFormatKindInteger, 4, {}, C(8, 24, 0xFF000000), C(8, 0, 0xFF), C(8, 8, 0xFF00), C(8, 16, 0xFF0000)};
const TextureFormatInfo gTexFormatABGR8888Info = {kTexFormatKindInteger, 4, {}, C(8, 0, 0xFF), C(8, 24, 0xFF000000), C(8, 16, 0xFF0000), C(8, 8, 0xFF00)};
const TextureFormatInfo gTexFormatARGB8888Info = {kTexFormatKindInteger, 4, {}, C(8, 0, 0xFF), C(8, 8, 0xFF00), C(8, 16, 0xFF0000), C(8, 24, 0xFF000000)};
const TextureFormatInfo gTexFormatBGRA8888Info = {kTexFormatKindInteger, 4, {}, C(8, 24, 0xFF000000), C(8, 16, 0xFF0000), C(8, 8, 0xFF00), C(8, 0, 0xFF)};
const TextureFormatInfo gTexFormatRHalfInfo = {kTexFormatKindHalf, 2, {}, kNone, F(0), kNone, kNone};
const TextureFormatInfo gTexFormatRGHalfInfo = {kTexFormatKindHalf, 4, {}, kNone, F(0), F(1), kNone};
const TextureFormatInfo gTexFormatRGBAHalfInfo = {kTexFormatKindHalf, 8, {}, F(3), F(0), F(1), F(2)};
const TextureFormatInfo gTexFormatRFloatInfo = {kTexFormatKindFloat, 4, {}, kNone, F(0), kNone, kNone};
const TextureFormatInfo gTexFormatRGFloatInfo = {kTexFormatKindFloat, 8, {}, kNone, F(0), F(1), kNone};
const TextureFormatInfo gTexFormatRGBFloatInfo = {kTexFormatKindFloat, 12, {}, kNone, F(0), F(1), F(2)};
const TextureFormatInfo gTexFormatRGBAFloatInfo = {kTexFormatKindFloat, 16, {}, F(3), F(0), F(1), F(2)};
const TextureFormatInfo gTexFormatARGBFloatInfo = {kTexFormatKindFloat, 16, {}, F(0), F(1), F(2), F(3)};

const TextureFormatInfo& GetTextureFormatInfo(TextureFormat format)
{
    switch (format)
    {
        case kTexFormatAlpha8: return gTexFormatA8Info;
        case kTexFormatARGB4444: return gTexFormatARGB4444Info;
        case kTexFormatRGB24: return gTexFormatRGB888Info;
        case kTexFormatARGB32: return gTexFormatARGB8888Info;
        case kTexFormatARGBFloat: return gTexFormatARGBFloatInfo;
        case kTexFormatRGB565: return gTexFormatRGB565Info;
        case kTexFormatBGR24: return gTexFormatBGR888Info;
        case kTexFormatRGBA4444: return gTexFormatRGBA4444Info;
        case kTexFormatBGRA32: return gTexFormatBGRA8888Info;
        case kTexFormatRHalf: return gTexFormatRHalfInfo;
        case kTexFormatRGHalf: return gTexFormatRGHalfInfo;
        case kTexFormatRGBAHalf: return gTexFormatRGBAHalfInfo;
        case kTexFormatRFloat: return gTexFormatRFloatInfo;
        case kTexFormatRGFloat: return gTexFormatRGFloatInfo;
        case kTexFormatRGBAFloat: return gTexFormatRGBAFloatInfo;
        case kTexFormatRGBFloat: return gTexFormatRGBFloatInfo;
        case kTexFormatABGR32: return gTexFormatABGR8888Info;
        default: return gTexFormatRGBA8888Info;
    }
}
