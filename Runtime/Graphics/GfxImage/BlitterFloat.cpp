#include <cstring>

#include <Imath/half.h>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/GfxImage/Blitter.h"
#include "Runtime/Logging/LogAssert.h"

namespace prcore
{
    namespace
    {
        // Channels in the order r, g, b, a.
        struct Float4
        {
            float c[4];
        };

        const char* const kDifferentFormatsMessage = "Bilinear floating-point blitter is not supported for different pixel formats";
        const char* const kRGBAOnlyMessage = "Bilinear floating-point blitter is only supported for RGBA float formats";

        constexpr float kByteToFloat = 0.003921569F;

        // Component order within the pixel (r, g, b, a), -1 where missing.
        template<int F> struct FloatLayout;
        template<> struct FloatLayout<kTexFormatRFloat> { typedef float T; static constexpr int n = 1, index[4] = {0, -1, -1, -1}; };
        template<> struct FloatLayout<kTexFormatRGFloat> { typedef float T; static constexpr int n = 2, index[4] = {0, 1, -1, -1}; };
        template<> struct FloatLayout<kTexFormatRGBFloat> { typedef float T; static constexpr int n = 3, index[4] = {0, 1, 2, -1}; };
        template<> struct FloatLayout<kTexFormatRGBAFloat> { typedef float T; static constexpr int n = 4, index[4] = {0, 1, 2, 3}; };
        template<> struct FloatLayout<kTexFormatARGBFloat> { typedef float T; static constexpr int n = 4, index[4] = {1, 2, 3, 0}; };
        template<> struct FloatLayout<kTexFormatRHalf> { typedef Imath::half T; static constexpr int n = 1, index[4] = {0, -1, -1, -1}; };
        template<> struct FloatLayout<kTexFormatRGHalf> { typedef Imath::half T; static constexpr int n = 2, index[4] = {0, 1, -1, -1}; };
        template<> struct FloatLayout<kTexFormatRGBAHalf> { typedef Imath::half T; static constexpr int n = 4, index[4] = {0, 1, 2, 3}; };

        template<int F>
        inline Float4 LoadFloat(const uint8_t* p)
        {
            typedef FloatLayout<F> L;
            typename L::T values[4];
            std::memcpy(values, p, sizeof(typename L::T) * L::n);
            Float4 out;
            for (int ch = 0; ch < 4; ++ch)
                out.c[ch] = L::index[ch] < 0 ? 1.0F : (float)values[L::index[ch]];
            return out;
        }

        template<int F>
        inline void StoreFloat(const Float4& v, uint8_t* p)
        {
            typedef FloatLayout<F> L;
            typename L::T values[4];
            for (int ch = 0; ch < 4; ++ch)
                if (L::index[ch] >= 0)
                    values[L::index[ch]] = (typename L::T)v.c[ch];
            std::memcpy(p, values, sizeof(typename L::T) * L::n);
        }

        inline uint8_t FloatToByte(float v)
        {
            v = v < 0.0F ? 0.0F : (v > 1.0F ? 1.0F : v);
            return (uint8_t)(v * 255.0F + 0.5F);
        }

        template<int F>
        void ARGB8888ToFloat(const InnerInfo& info)
        {
            for (int i = 0; i < info.count; ++i)
            {
                const uint8_t* p = info.src + i * 4;
                const Float4 v = {{p[1] * kByteToFloat, p[2] * kByteToFloat, p[3] * kByteToFloat, p[0] * kByteToFloat}};
                StoreFloat<F>(v, info.dest + i * sizeof(typename FloatLayout<F>::T) * FloatLayout<F>::n);
            }
        }

        template<int F>
        void FloatToARGB8888(const InnerInfo& info)
        {
            for (int i = 0; i < info.count; ++i)
            {
                const Float4 v = LoadFloat<F>(info.src + i * sizeof(typename FloatLayout<F>::T) * FloatLayout<F>::n);
                uint8_t* p = info.dest + i * 4;
                p[0] = FloatLayout<F>::index[3] < 0 ? 255 : FloatToByte(v.c[3]);
                p[1] = FloatLayout<F>::index[0] < 0 ? 255 : FloatToByte(v.c[0]);
                p[2] = FloatLayout<F>::index[1] < 0 ? 255 : FloatToByte(v.c[1]);
                p[3] = FloatLayout<F>::index[2] < 0 ? 255 : FloatToByte(v.c[2]);
            }
        }

        template<int S, int D>
        void FloatToFloat(const InnerInfo& info)
        {
            constexpr int sourceBytes = sizeof(typename FloatLayout<S>::T) * FloatLayout<S>::n;
            constexpr int destBytes = sizeof(typename FloatLayout<D>::T) * FloatLayout<D>::n;
            for (int i = 0; i < info.count; ++i)
                StoreFloat<D>(LoadFloat<S>(info.src + i * sourceBytes), info.dest + i * destBytes);
        }

        int FloatIndex(int format)
        {
            for (int i = 0; i < 8; ++i)
                if (gFloatToFloatRemapFormats[i] == format)
                    return i;
            return -1;
        }

        // Bilinear stretch of four-float pixels; both images in one
        // 16-byte float format. Logs and answers false otherwise.
        bool StretchFloat(const ImageReference& source, ImageReference& destination)
        {
            if (source.GetFormat() != destination.GetFormat())
            {
                ErrorString(kDifferentFormatsMessage);
                return false;
            }
            if (GetBytesFromTextureFormat(source.GetFormat()) != 16 || !IsFloatTextureFormat(source.GetFormat()))
            {
                ErrorString(kRGBAOnlyMessage);
                return false;
            }
            uint32_t xstart, xstep, ystart, ystep;
            GetScaleStartAndStep(source.GetWidth(), destination.GetWidth(), ImageReference::kBlitBilinearScale, xstart, xstep);
            GetScaleStartAndStep(source.GetHeight(), destination.GetHeight(), ImageReference::kBlitBilinearScale, ystart, ystep);
            for (int r = 0; r < destination.GetHeight(); ++r)
            {
                const uint32_t y = ystart + (uint32_t)r * ystep;
                const int upper = (int)(y >> 16);
                const int lower = upper + 1 < source.GetHeight() ? upper + 1 : upper;
                const float fy = (float)(y & 0xFFFF) / 65536.0F;
                const float* top = (const float*)source.GetRowPtr(upper);
                const float* bottom = (const float*)source.GetRowPtr(lower);
                float* out = (float*)destination.GetRowPtr(r);
                uint32_t x = xstart;
                for (int i = 0; i < destination.GetWidth(); ++i, x += xstep)
                {
                    const int index = (int)(x >> 16);
                    const int next = (x & 0xFFFF) != 0 ? index + 1 : index;
                    const float fx = (float)(x & 0xFFFF) / 65536.0F;
                    for (int ch = 0; ch < 4; ++ch)
                    {
                        const float t = top[index * 4 + ch] * (1.0F - fx) + top[next * 4 + ch] * fx;
                        const float b = bottom[index * 4 + ch] * (1.0F - fx) + bottom[next * 4 + ch] * fx;
                        out[i * 4 + ch] = t * (1.0F - fy) + b * fy;
                    }
                }
            }
            return true;
        }

        inline bool IsFloating(TextureFormat f) { return IsHalfTextureFormat(f) || IsFloatTextureFormat(f); }

        // Converts rows of equal size (no scaling) between any two formats
        // of which at least one is float or half.
        void ConvertFloat(const ImageReference& source, ImageReference& destination)
        {
            const int width = source.GetWidth() < destination.GetWidth() ? source.GetWidth() : destination.GetWidth();
            const int height = source.GetHeight() < destination.GetHeight() ? source.GetHeight() : destination.GetHeight();
            const int s = source.GetFormat();
            const int d = destination.GetFormat();
            InnerBlitter stages[3] = {};
            int stageCount = 0;
            if (IsFloating(source.GetFormat()) && IsFloating(destination.GetFormat()))
            {
                const int si = FloatIndex(s), di = FloatIndex(d);
                if (si < 0 || di < 0)
                    return;
                if (gFloatToFloatRemapBlitTable[si][di] != nullptr)
                    stages[stageCount++] = gFloatToFloatRemapBlitTable[si][di];
                else
                {
                    const int ri = FloatIndex(kTexFormatRGBAFloat);
                    stages[stageCount++] = gFloatToFloatRemapBlitTable[si][ri];
                    stages[stageCount++] = gFloatToFloatRemapBlitTable[ri][di];
                }
            }
            else if (IsFloating(source.GetFormat()))
            {
                const int si = FloatIndex(s);
                if (si < 0)
                    return;
                stages[stageCount++] = gFloatToIntegerRemapBlitTable[si];
                if (d != kTexFormatARGB32)
                {
                    BlitterRemapAny out;
                    CreateRemapAnyBlitter(kTexFormatARGB32, d, out);
                    if (!out.IsValid())
                        return;
                    stages[stageCount++] = out.first;
                    if (out.twoStage)
                        stages[stageCount++] = out.second;
                }
            }
            else
            {
                const int di = FloatIndex(d);
                if (di < 0)
                    return;
                if (s != kTexFormatARGB32)
                {
                    BlitterRemapAny in;
                    CreateRemapAnyBlitter(s, kTexFormatARGB32, in);
                    if (!in.IsValid())
                        return;
                    stages[stageCount++] = in.first;
                }
                stages[stageCount++] = gIntegerToFloatRemapBlitTable[di];
            }
            for (int i = 0; i < stageCount; ++i)
                if (stages[i] == nullptr)
                    return;
            const size_t rowBytes = (size_t)(width + 1) * 16;
            uint8_t* scratch = stageCount > 1 ? (uint8_t*)malloc_internal(rowBytes * 2, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__) : nullptr;
            for (int row = 0; row < height; ++row)
            {
                const uint8_t* from = source.GetRowPtr(row);
                for (int i = 0; i < stageCount; ++i)
                {
                    uint8_t* to = i == stageCount - 1 ? destination.GetRowPtr(row) : scratch + (i % 2) * rowBytes;
                    InnerInfo info = {to, from, nullptr, width, 0, 0, 0};
                    stages[i](info);
                    from = to;
                }
            }
            if (scratch != nullptr)
                free_alloc_internal(scratch, kMemTempAlloc);
        }
    }

    const int gIntegerToFloatRemapFormats[8] = {kTexFormatRFloat, kTexFormatRGFloat, kTexFormatRGBFloat, kTexFormatRGBAFloat,
                                                kTexFormatARGBFloat, kTexFormatRHalf, kTexFormatRGHalf, kTexFormatRGBAHalf};
    const int gFloatToIntegerRemapFormats[8] = {kTexFormatRFloat, kTexFormatRGFloat, kTexFormatRGBFloat, kTexFormatRGBAFloat,
                                                kTexFormatARGBFloat, kTexFormatRHalf, kTexFormatRGHalf, kTexFormatRGBAHalf};
    const int gFloatToFloatRemapFormats[8] = {kTexFormatRFloat, kTexFormatRGFloat, kTexFormatRGBFloat, kTexFormatRGBAFloat,
                                              kTexFormatARGBFloat, kTexFormatRHalf, kTexFormatRGHalf, kTexFormatRGBAHalf};

#define EACH(K) &K<kTexFormatRFloat>, &K<kTexFormatRGFloat>, &K<kTexFormatRGBFloat>, &K<kTexFormatRGBAFloat>, &K<kTexFormatARGBFloat>, \
                &K<kTexFormatRHalf>, &K<kTexFormatRGHalf>, &K<kTexFormatRGBAHalf>
    const InnerBlitter gIntegerToFloatRemapBlitTable[8] = {EACH(ARGB8888ToFloat)};
    const InnerBlitter gFloatToIntegerRemapBlitTable[8] = {EACH(FloatToARGB8888)};
#undef EACH
#define ROW(S) {S == kTexFormatRFloat ? nullptr : &FloatToFloat<S, kTexFormatRFloat>, S == kTexFormatRGFloat ? nullptr : &FloatToFloat<S, kTexFormatRGFloat>, \
                S == kTexFormatRGBFloat ? nullptr : &FloatToFloat<S, kTexFormatRGBFloat>, S == kTexFormatRGBAFloat ? nullptr : &FloatToFloat<S, kTexFormatRGBAFloat>, \
                S == kTexFormatARGBFloat ? nullptr : &FloatToFloat<S, kTexFormatARGBFloat>, S == kTexFormatRHalf ? nullptr : &FloatToFloat<S, kTexFormatRHalf>, \
                S == kTexFormatRGHalf ? nullptr : &FloatToFloat<S, kTexFormatRGHalf>, S == kTexFormatRGBAHalf ? nullptr : &FloatToFloat<S, kTexFormatRGBAHalf>}
    const InnerBlitter gFloatToFloatRemapBlitTable[8][8] = {ROW(kTexFormatRFloat), ROW(kTexFormatRGFloat), ROW(kTexFormatRGBFloat), ROW(kTexFormatRGBAFloat),
                                                            ROW(kTexFormatARGBFloat), ROW(kTexFormatRHalf), ROW(kTexFormatRGHalf), ROW(kTexFormatRGBAHalf)};
#undef ROW

    void BlitImageFloat(const ImageReference& source, ImageReference& destination, int mode)
    {
        const bool scaling = (mode == ImageReference::kBlitScale || mode == ImageReference::kBlitBilinearScale) &&
                             (source.GetWidth() != destination.GetWidth() || source.GetHeight() != destination.GetHeight());
        if (!scaling)
        {
            ConvertFloat(source, destination);
            return;
        }
        const bool sourceFloating = IsFloating(source.GetFormat());
        const bool destinationFloating = IsFloating(destination.GetFormat());
        if (sourceFloating && destinationFloating)
        {
            StretchFloat(source, destination);
        }
        else if (sourceFloating)
        {
            Image stretched(destination.GetWidth(), destination.GetHeight(), source.GetFormat());
            if (stretched.IsValid() && StretchFloat(source, stretched))
                ConvertFloat(stretched, destination);
        }
        else
        {
            Image converted(source.GetWidth(), source.GetHeight(), destination.GetFormat());
            if (!converted.IsValid())
                return;
            ConvertFloat(source, converted);
            StretchFloat(converted, destination);
        }
    }
}
