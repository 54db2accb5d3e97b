#pragma once
// Pixel blitters: copy, convert between formats, nearest and bilinear
// stretching in 16.16 fixed point, clearing by channel masks and vertical
// flipping of image references. Each conversion is a row kernel from constant
// tables; a pair without a direct kernel goes through ARGB32 (integer) or
// RGBAFloat (float). Built in library Image.
//
// Threads: any; every call works on its own buffers. Reentrant.

#include <cstdint>

#include "Runtime/Graphics/Image/Image.h"

namespace prcore
{
    // An 8-bit grey level, known only to the integer tables.
    enum { kTexFormatI8 = 1001 };

    // The argument of every row kernel.
    struct InnerInfo
    {
        uint8_t* dest;
        const uint8_t* src;
        const uint8_t* src2;  // the lower source row (bilinear kernels)
        int count;            // pixels to produce
        uint32_t xstart;      // 16.16 source column of the first pixel
        uint32_t xstep;       // 16.16 increment per destination pixel
        uint32_t yfrac;       // low 16 bits of the 16.16 source row position
    };
    typedef void (*InnerBlitter)(const InnerInfo& info);

    // One kernel, or two with an intermediate row of ARGB32 pixels.
    struct BlitterRemapAny
    {
        bool twoStage = false;
        InnerBlitter first = nullptr;
        InnerBlitter second = nullptr;
        uint8_t* buffer = nullptr;
        int capacity = 0;
        int intermediateBytesPerPixel = 0;

        BlitterRemapAny() = default;
        ~BlitterRemapAny();
        BlitterRemapAny(const BlitterRemapAny&) = delete;
        BlitterRemapAny& operator=(const BlitterRemapAny&) = delete;

        bool IsValid() const { return first != nullptr && (!twoStage || second != nullptr); }
        void EnsureBuffer(int count);
        void Blit(const InnerInfo& info);
    };

    // The converter between two formats; not IsValid when a stage has no
    // kernel (nothing is written then).
    void CreateRemapAnyBlitter(int from, int to, BlitterRemapAny& blitter);

    // Mode 0: the direct conversion kernel of the pair or null; mode 1: the
    // nearest kernel for the bytes per pixel of from; mode 2: the bilinear
    // kernel of from; other modes null.
    InnerBlitter GetIntegerBlitter(int from, int to, int mode);

    extern const int gIntegerRemapBlitFormats[13];
    extern const InnerBlitter gIntegerRemapBlitTable[13][13];
    extern const InnerBlitter gIntegerPointFilterTable[4];
    extern const InnerBlitter gIntegerBilitearFilterTable[13];
    extern const int gIntegerToFloatRemapFormats[8];
    extern const int gFloatToIntegerRemapFormats[8];
    extern const int gFloatToFloatRemapFormats[8];
    extern const InnerBlitter gIntegerToFloatRemapBlitTable[8];
    extern const InnerBlitter gFloatToIntegerRemapBlitTable[8];
    extern const InnerBlitter gFloatToFloatRemapBlitTable[8][8];
    // (trunc(i * 0.299), trunc(i * 0.587), trunc(i * 0.114), 0) per level.
    const uint8_t (&GetPalMono())[256][4];

    // Copies, converts and/or stretches by ImageReference::BlitMode (0-2).
    void BlitImage(const ImageReference& source, ImageReference& destination, int mode);
    // Copies the source with its top-left corner at (x, y) of the destination.
    void BlitImage(const ImageReference& source, ImageReference& destination, int x, int y);
    void BlitImageFloat(const ImageReference& source, ImageReference& destination, int mode);
    // Half and float images are refused with an error.
    void ClearImage(ImageReference& image, const ColorRGBA32& color, int clearMode);
    void FlipImageY(ImageReference& image);

    // The 16.16 start and step of one axis for a scaling mode (1 or 2).
    void GetScaleStartAndStep(int sourceSize, int destinationSize, int mode, uint32_t& start, uint32_t& step);
}
