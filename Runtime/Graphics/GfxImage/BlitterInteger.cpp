#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/GfxImage/Blitter.h"
#include "Runtime/Graphics/TextureFormatInfo.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Rect.h"

namespace prcore
{
    const uint8_t (&GetPalMono())[256][4]
    {
        static const struct Table
        {
            uint8_t values[256][4];
            Table()
            {
                for (int i = 0; i < 256; ++i)
                {
                    values[i][0] = (uint8_t)(i * 0.299);
                    values[i][1] = (uint8_t)(i * 0.587);
                    values[i][2] = (uint8_t)(i * 0.114);
                    values[i][3] = 0;
                }
            }
        } s_Table;
        return s_Table.values;
    }

    namespace
    {
        // Kernel format tags.
        enum Tag
        {
            kA8 = kTexFormatAlpha8,
            kARGB4444 = kTexFormatARGB4444,
            kRGB888 = kTexFormatRGB24,
            kRGBA8888 = kTexFormatRGBA32,
            kARGB8888 = kTexFormatARGB32,
            kRGB565 = kTexFormatRGB565,
            kBGR888 = kTexFormatBGR24,
            kRGBA4444 = kTexFormatRGBA4444,
            kBGRA8888 = kTexFormatBGRA32,
            kABGR8888 = kTexFormatABGR32,
            kI8 = kTexFormatI8,
        };

        struct Pixel
        {
            uint8_t a, r, g, b;
        };

        inline uint16_t Load16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
        inline void Store16(uint8_t* p, uint32_t v)
        {
            p[0] = (uint8_t)v;
            p[1] = (uint8_t)(v >> 8);
        }
        inline uint32_t Load32(const uint8_t* p)
        {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

        inline uint8_t Expand5(uint32_t v) { return (uint8_t)(v << 3 | v >> 2); }
        inline uint8_t Expand6(uint32_t v) { return (uint8_t)(v << 2 | v >> 4); }
        inline uint8_t Expand4(uint32_t v) { return (uint8_t)(v * 17); }

        template<int T> constexpr int kBytes = 4;
        template<> constexpr int kBytes<kA8> = 1;
        template<> constexpr int kBytes<kI8> = 1;
        template<> constexpr int kBytes<kRGB565> = 2;
        template<> constexpr int kBytes<kARGB4444> = 2;
        template<> constexpr int kBytes<kRGBA4444> = 2;
        template<> constexpr int kBytes<kRGB888> = 3;
        template<> constexpr int kBytes<kBGR888> = 3;

        // Every format read as 8-bit channels: narrow channels replicate
        // their top bits, a missing alpha is full, I8 colour is the grey
        // level and A8 colour is 0.
        template<int T> Pixel Decode(const uint8_t* p);
        template<> Pixel Decode<kI8>(const uint8_t* p) { return {255, p[0], p[0], p[0]}; }
        template<> Pixel Decode<kA8>(const uint8_t* p) { return {p[0], 0, 0, 0}; }
        template<> Pixel Decode<kRGB565>(const uint8_t* p)
        {
            const uint32_t v = Load16(p);
            return {255, Expand5(v >> 11), Expand6((v >> 5) & 0x3F), Expand5(v & 0x1F)};
        }
        template<> Pixel Decode<kARGB4444>(const uint8_t* p)
        {
            const uint32_t v = Load16(p);
            return {Expand4(v >> 12), Expand4((v >> 8) & 0xF), Expand4((v >> 4) & 0xF), Expand4(v & 0xF)};
        }
        template<> Pixel Decode<kRGBA4444>(const uint8_t* p)
        {
            const uint32_t v = Load16(p);
            return {Expand4(v & 0xF), Expand4(v >> 12), Expand4((v >> 8) & 0xF), Expand4((v >> 4) & 0xF)};
        }
        template<> Pixel Decode<kRGB888>(const uint8_t* p) { return {255, p[0], p[1], p[2]}; }
        template<> Pixel Decode<kBGR888>(const uint8_t* p) { return {255, p[2], p[1], p[0]}; }
        template<> Pixel Decode<kARGB8888>(const uint8_t* p) { return {p[0], p[1], p[2], p[3]}; }

        // Narrowing keeps the top bits. The 8888 formats other than ARGB and
        // ABGR only move bytes (Remap8888).
        template<int T> void Encode(const Pixel& c, uint8_t* p);
        template<> void Encode<kI8>(const Pixel& c, uint8_t* p)
        {
            const uint8_t(&mono)[256][4] = GetPalMono();
            p[0] = (uint8_t)(mono[c.r][0] + mono[c.g][1] + mono[c.b][2]);
        }
        template<> void Encode<kA8>(const Pixel& c, uint8_t* p) { p[0] = c.a; }
        template<> void Encode<kRGB565>(const Pixel& c, uint8_t* p) { Store16(p, (uint32_t)(c.r >> 3) << 11 | (uint32_t)(c.g >> 2) << 5 | (c.b >> 3)); }
        template<> void Encode<kARGB4444>(const Pixel& c, uint8_t* p)
        {
            Store16(p, (uint32_t)(c.a >> 4) << 12 | (uint32_t)(c.r >> 4) << 8 | (uint32_t)(c.g >> 4) << 4 | (c.b >> 4));
        }
        template<> void Encode<kRGBA4444>(const Pixel& c, uint8_t* p)
        {
            Store16(p, (uint32_t)(c.r >> 4) << 12 | (uint32_t)(c.g >> 4) << 8 | (uint32_t)(c.b >> 4) << 4 | (c.a >> 4));
        }
        template<> void Encode<kRGB888>(const Pixel& c, uint8_t* p)
        {
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
        template<> void Encode<kBGR888>(const Pixel& c, uint8_t* p)
        {
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
        }
        template<> void Encode<kARGB8888>(const Pixel& c, uint8_t* p) { Store32(p, c.a | (uint32_t)c.r << 8 | (uint32_t)c.g << 16 | (uint32_t)c.b << 24); }
        template<> void Encode<kABGR8888>(const Pixel& c, uint8_t* p) { Store32(p, c.a | (uint32_t)c.b << 8 | (uint32_t)c.g << 16 | (uint32_t)c.r << 24); }

        // One pixel at a time through 8-bit channels.
        template<int S, int D>
        void RemapGeneric(const InnerInfo& info)
        {
            const uint8_t* src = info.src;
            uint8_t* dest = info.dest;
            for (int i = 0; i < info.count; ++i)
                Encode<D>(Decode<S>(src + i * kBytes<S>), dest + i * kBytes<D>);
        }

        // The 8888 formats move bytes: one 32-bit word operation per pixel.
        template<uint32_t (*Move)(uint32_t)>
        void Remap8888(const InnerInfo& info)
        {
            const uint8_t* src = info.src;
            uint8_t* dest = info.dest;
            for (int i = 0; i < info.count; ++i)
                Store32(dest + i * 4, Move(Load32(src + i * 4)));
        }
        inline uint32_t Reverse(uint32_t v) { return __builtin_bswap32(v); }
        inline uint32_t RotateRight8(uint32_t v) { return v >> 8 | v << 24; }
        inline uint32_t RotateLeft8(uint32_t v) { return v << 8 | v >> 24; }
        // ARGB <-> ABGR: red and blue exchanged (bytes 1 and 3).
        inline uint32_t SwapBytes13(uint32_t v) { return (v & 0x00FF00FF) | (v & 0x0000FF00) << 16 | (v & 0xFF000000) >> 16; }

        template<int Bytes>
        void PointFilter(const InnerInfo& info)
        {
            uint32_t x = info.xstart;
            for (int i = 0; i < info.count; ++i, x += info.xstep)
                std::memcpy(info.dest + i * Bytes, info.src + (x >> 16) * Bytes, Bytes);
        }

        // Bilinear kernels. The next pixel has weight 0 at the last column,
        // where the kernel reads the pixel itself instead of past the row.
        template<int Bytes>
        void BilinearBytes(const InnerInfo& info)
        {
            const uint32_t fy = info.yfrac >> 8;
            uint32_t x = info.xstart;
            for (int i = 0; i < info.count; ++i, x += info.xstep)
            {
                const uint32_t fx = (x >> 8) & 0xFF;
                const uint8_t* p0 = info.src + (x >> 16) * Bytes;
                const uint8_t* q0 = info.src2 + (x >> 16) * Bytes;
                const int next = fx != 0 ? Bytes : 0;
                for (int c = 0; c < Bytes; ++c)
                {
                    const uint32_t top = (p0[c] * (256 - fx) + p0[c + next] * fx) >> 8;
                    const uint32_t bottom = (q0[c] * (256 - fx) + q0[c + next] * fx) >> 8;
                    info.dest[i * Bytes + c] = (uint8_t)((top * (256 - fy) + bottom * fy) >> 8);
                }
            }
        }

        inline uint32_t Lerp8888(uint32_t a, uint32_t b, uint32_t w)
        {
            const uint32_t even = (((a & 0x00FF00FF) * (256 - w) + (b & 0x00FF00FF) * w) >> 8) & 0x00FF00FF;
            const uint32_t odd = ((((a >> 8) & 0x00FF00FF) * (256 - w) + ((b >> 8) & 0x00FF00FF) * w)) & 0xFF00FF00;
            return even | odd;
        }

        void Bilinear8888(const InnerInfo& info)
        {
            const uint32_t fy = info.yfrac >> 8;
            uint32_t x = info.xstart;
            const uint8_t* top = info.src;
            const uint8_t* bottom = info.src2;
            uint8_t* dest = info.dest;
            for (int i = 0; i < info.count; ++i, x += info.xstep)
            {
                const uint32_t fx = (x >> 8) & 0xFF;
                const uint32_t index = (x >> 16) * 4;
                const uint32_t next = fx != 0 ? 4 : 0;
                const uint32_t t = Lerp8888(Load32(top + index), Load32(top + index + next), fx);
                const uint32_t b = Lerp8888(Load32(bottom + index), Load32(bottom + index + next), fx);
                Store32(dest + i * 4, Lerp8888(t, b, fy));
            }
        }

        // 16-bit formats blend on the spread word: the channels apart far
        // enough that one multiply weighs them all.
        template<uint32_t Mask, int Spread, int WeightBits>
        void BilinearSpread16(const InnerInfo& info)
        {
            constexpr uint32_t kOne = 1u << WeightBits;
            const uint32_t fy = info.yfrac >> (16 - WeightBits);
            uint32_t x = info.xstart;
            const auto spread = [](uint32_t v) { return (v | v << Spread) & Mask; };
            for (int i = 0; i < info.count; ++i, x += info.xstep)
            {
                const uint32_t fx = (x >> (16 - WeightBits)) & (kOne - 1);
                const uint32_t index = (x >> 16) * 2;
                const uint32_t next = fx != 0 ? 2 : 0;
                const uint32_t t = ((spread(Load16(info.src + index)) * (kOne - fx) + spread(Load16(info.src + index + next)) * fx) >> WeightBits) & Mask;
                const uint32_t b = ((spread(Load16(info.src2 + index)) * (kOne - fx) + spread(Load16(info.src2 + index + next)) * fx) >> WeightBits) & Mask;
                const uint32_t v = ((t * (kOne - fy) + b * fy) >> WeightBits) & Mask;
                Store16(info.dest + i * 2, (v | v >> Spread) & 0xFFFF);
            }
        }

        int RemapIndex(int format)
        {
            for (int i = 0; i < 13; ++i)
                if (gIntegerRemapBlitFormats[i] == format && format != -1)
                    return i;
            return -1;
        }

        int WorkingBytes(int format) { return format == kTexFormatI8 ? 1 : ImageReference::GetBytesPerPixel((TextureFormat)format); }
    }

    // Index order of the integer tables.
    const int gIntegerRemapBlitFormats[13] = {-1, kI8, kA8, kRGB565, kRGB888, -1, kARGB4444, kARGB8888, kBGR888, kABGR8888, kRGBA4444, kBGRA8888, kRGBA8888};

    // [source][destination], the 37 direct kernels.
#define R(S, D) &RemapGeneric<S, D>
#define M(F) &Remap8888<F>
    const InnerBlitter gIntegerRemapBlitTable[13][13] = {
        // -1, I8, A8, RGB565, RGB888, -1, ARGB4444, ARGB8888, BGR888, ABGR8888, RGBA4444, BGRA8888, RGBA8888
        {},
        {nullptr, nullptr, nullptr, R(kI8, kRGB565), R(kI8, kRGB888), nullptr, R(kI8, kARGB4444), R(kI8, kARGB8888)},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, R(kA8, kARGB8888)},
        {nullptr, R(kRGB565, kI8), nullptr, nullptr, R(kRGB565, kRGB888), nullptr, R(kRGB565, kARGB4444), R(kRGB565, kARGB8888), R(kRGB565, kBGR888)},
        {nullptr, R(kRGB888, kI8), nullptr, R(kRGB888, kRGB565), nullptr, nullptr, R(kRGB888, kARGB4444), R(kRGB888, kARGB8888)},
        {},
        {nullptr, R(kARGB4444, kI8), nullptr, R(kARGB4444, kRGB565), R(kARGB4444, kRGB888), nullptr, nullptr, R(kARGB4444, kARGB8888), nullptr,
         R(kARGB4444, kABGR8888)},
        {nullptr, R(kARGB8888, kI8), R(kARGB8888, kA8), R(kARGB8888, kRGB565), R(kARGB8888, kRGB888), nullptr, R(kARGB8888, kARGB4444), nullptr,
         R(kARGB8888, kBGR888), M(SwapBytes13), R(kARGB8888, kRGBA4444), M(Reverse), M(RotateRight8)},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, R(kBGR888, kARGB8888)},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, M(SwapBytes13)},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, R(kRGBA4444, kARGB8888), nullptr, R(kRGBA4444, kABGR8888)},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, M(Reverse), nullptr, M(RotateLeft8)},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, M(RotateLeft8), nullptr, M(Reverse)},
    };
#undef R
#undef M

    const InnerBlitter gIntegerPointFilterTable[4] = {&PointFilter<1>, &PointFilter<2>, &PointFilter<3>, &PointFilter<4>};

    const InnerBlitter gIntegerBilitearFilterTable[13] = {
        nullptr,
        &BilinearBytes<1>,  // I8
        &BilinearBytes<1>,  // A8
        &BilinearSpread16<0x07E0F81F, 16, 5>,
        &BilinearBytes<3>,
        nullptr,
        &BilinearSpread16<0x0F0F0F0F, 12, 4>,
        &Bilinear8888,
        &BilinearBytes<3>,
        &Bilinear8888,
        &BilinearSpread16<0x0F0F0F0F, 12, 4>,
        &Bilinear8888,
        &Bilinear8888,
    };

    InnerBlitter GetIntegerBlitter(int from, int to, int mode)
    {
        const int fromIndex = RemapIndex(from);
        if (fromIndex < 0)
            return nullptr;
        switch (mode)
        {
            case ImageReference::kBlitCopy:
            {
                const int toIndex = RemapIndex(to);
                return toIndex < 0 ? nullptr : gIntegerRemapBlitTable[fromIndex][toIndex];
            }
            case ImageReference::kBlitScale:
            {
                const int bytes = WorkingBytes(from);
                return bytes >= 1 && bytes <= 4 ? gIntegerPointFilterTable[bytes - 1] : nullptr;
            }
            case ImageReference::kBlitBilinearScale: return gIntegerBilitearFilterTable[fromIndex];
            default: return nullptr;
        }
    }

    BlitterRemapAny::~BlitterRemapAny()
    {
        if (buffer != nullptr)
            free_alloc_internal(buffer, kMemTempAlloc);
    }

    void BlitterRemapAny::EnsureBuffer(int count)
    {
        if (capacity >= count && buffer != nullptr)
            return;
        if (buffer != nullptr)
            free_alloc_internal(buffer, kMemTempAlloc);
        buffer = (uint8_t*)malloc_internal((size_t)(count + 1) * intermediateBytesPerPixel, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        capacity = count;
    }

    void BlitterRemapAny::Blit(const InnerInfo& info)
    {
        if (!twoStage)
        {
            first(info);
            return;
        }
        EnsureBuffer(info.count);
        InnerInfo stage = info;
        stage.dest = buffer;
        first(stage);
        stage.dest = info.dest;
        stage.src = buffer;
        second(stage);
    }

    void CreateRemapAnyBlitter(int from, int to, BlitterRemapAny& blitter)
    {
        blitter.first = GetIntegerBlitter(from, to, ImageReference::kBlitCopy);
        blitter.twoStage = blitter.first == nullptr;
        if (blitter.twoStage)
        {
            blitter.first = GetIntegerBlitter(from, kTexFormatARGB32, ImageReference::kBlitCopy);
            blitter.second = GetIntegerBlitter(kTexFormatARGB32, to, ImageReference::kBlitCopy);
            blitter.intermediateBytesPerPixel = 4;
        }
    }

    void GetScaleStartAndStep(int sourceSize, int destinationSize, int mode, uint32_t& start, uint32_t& step)
    {
        const uint64_t s = (uint64_t)sourceSize << 16;
        if (mode == ImageReference::kBlitBilinearScale && destinationSize < sourceSize)
        {
            step = (uint32_t)(s / (uint64_t)destinationSize);
            start = (step >> 1) - 0x8000;
        }
        else if (mode == ImageReference::kBlitBilinearScale)
        {
            step = (uint32_t)((s - 0x10000) / (uint64_t)(destinationSize - 1 > 1 ? destinationSize - 1 : 1));
            start = 0;
        }
        else
        {
            step = (uint32_t)(s / (uint64_t)destinationSize);
            start = step >> 1;
        }
    }

    namespace
    {
        void StretchInteger(const ImageReference& source, ImageReference& destination, int mode)
        {
            const int sourceFormat = source.GetFormat();
            const int destinationFormat = destination.GetFormat();
            int working = -1;
            if (sourceFormat == destinationFormat)
                working = sourceFormat;
            else if (mode == ImageReference::kBlitScale)
                working = source.GetWidth() > destination.GetWidth() ? sourceFormat : destinationFormat;
            else
            {
                static constexpr int kOrder[] = {kARGB8888, kABGR8888, kBGRA8888, kRGBA8888, kRGB888, kBGR888, kRGB565, kARGB4444, kRGBA4444, kA8, kI8};
                for (int f : kOrder)
                    if (f == sourceFormat || f == destinationFormat)
                    {
                        working = f;
                        break;
                    }
            }
            InnerBlitter stretch = GetIntegerBlitter(working, working, mode);
            if (stretch == nullptr)
            {
                working = kTexFormatARGB32;
                stretch = GetIntegerBlitter(working, working, mode);
            }
            BlitterRemapAny in, out;
            const bool convertIn = sourceFormat != working;
            const bool convertOut = destinationFormat != working;
            if (convertIn)
            {
                CreateRemapAnyBlitter(sourceFormat, working, in);
                if (!in.IsValid())
                    return;
            }
            if (convertOut)
            {
                CreateRemapAnyBlitter(working, destinationFormat, out);
                if (!out.IsValid())
                    return;
            }
            const int workingBytes = WorkingBytes(working);
            const int bufferWidth = (convertIn ? source.GetWidth() : 0) > (convertOut ? destination.GetWidth() : 0) ? source.GetWidth()
                                                                                                                   : destination.GetWidth();
            const size_t bufferBytes = (size_t)(bufferWidth + 1) * workingBytes;
            const int buffers = (convertIn ? (mode == ImageReference::kBlitBilinearScale ? 2 : 1) : 0) + (convertOut ? 1 : 0);
            uint8_t* storage = buffers > 0 ? (uint8_t*)malloc_internal(bufferBytes * buffers, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__)
                                           : nullptr;
            // Without a conversion there is no storage (and no offset into it).
            uint8_t* rows[2] = {storage, mode == ImageReference::kBlitBilinearScale && storage != nullptr ? storage + bufferBytes : storage};
            int cached[2] = {-1, -1};
            uint8_t* output = convertOut ? storage + bufferBytes * (buffers - 1) : nullptr;

            // The converted source row, from the two most recent ones.
            const auto convertedRow = [&](int row, int avoidSlot) -> int {
                for (int slot = 0; slot < 2; ++slot)
                    if (cached[slot] == row)
                        return slot;
                const int slot = avoidSlot == 0 ? 1 : 0;
                InnerInfo info = {rows[slot], source.GetRowPtr(row), nullptr, source.GetWidth(), 0, 0, 0};
                in.Blit(info);
                cached[slot] = row;
                if (rows[0] == rows[1])
                    cached[1 - slot] = -1;
                return slot;
            };

            uint32_t xstart, xstep, ystart, ystep;
            GetScaleStartAndStep(source.GetWidth(), destination.GetWidth(), mode, xstart, xstep);
            GetScaleStartAndStep(source.GetHeight(), destination.GetHeight(), mode, ystart, ystep);
            for (int r = 0; r < destination.GetHeight(); ++r)
            {
                const uint32_t y = ystart + (uint32_t)r * ystep;
                const int upper = (int)(y >> 16);
                const int lower = upper + 1 < source.GetHeight() ? upper + 1 : upper;
                InnerInfo info = {};
                if (convertIn)
                {
                    const int upperSlot = convertedRow(upper, -1);
                    info.src = rows[upperSlot];
                    if (mode == ImageReference::kBlitBilinearScale)
                        info.src2 = rows[convertedRow(lower, upperSlot)];
                    else
                        info.src2 = info.src;
                }
                else
                {
                    info.src = source.GetRowPtr(upper);
                    info.src2 = source.GetRowPtr(lower);
                }
                info.dest = convertOut ? output : destination.GetRowPtr(r);
                info.count = destination.GetWidth();
                info.xstart = xstart;
                info.xstep = xstep;
                info.yfrac = y & 0xFFFF;
                stretch(info);
                if (convertOut)
                {
                    InnerInfo outInfo = {destination.GetRowPtr(r), output, nullptr, destination.GetWidth(), 0, 0, 0};
                    out.Blit(outInfo);
                }
            }
            if (storage != nullptr)
                free_alloc_internal(storage, kMemTempAlloc);
        }
    }

    void BlitImage(const ImageReference& source, ImageReference& destination, int mode)
    {
        if (!source.IsValid() || !destination.IsValid() || source.GetWidth() == 0 || source.GetHeight() == 0 || destination.GetWidth() == 0 ||
            destination.GetHeight() == 0)
            return;
        GetPalMono();
        const bool scaling = (mode == ImageReference::kBlitScale || mode == ImageReference::kBlitBilinearScale) &&
                             (source.GetWidth() != destination.GetWidth() || source.GetHeight() != destination.GetHeight());
        const int width = source.GetWidth() < destination.GetWidth() ? source.GetWidth() : destination.GetWidth();
        const int height = source.GetHeight() < destination.GetHeight() ? source.GetHeight() : destination.GetHeight();
        if (source.GetFormat() == destination.GetFormat() && !scaling)
        {
            const size_t rowBytes = (size_t)width * WorkingBytes(source.GetFormat());
            for (int row = 0; row < height; ++row)
                std::memmove(destination.GetRowPtr(row), source.GetRowPtr(row), rowBytes);
            return;
        }
        const auto floating = [](TextureFormat f) { return IsHalfTextureFormat(f) || IsFloatTextureFormat(f); };
        if (floating(source.GetFormat()) || floating(destination.GetFormat()))
        {
            BlitImageFloat(source, destination, mode);
            return;
        }
        if (!scaling)
        {
            BlitterRemapAny blitter;
            CreateRemapAnyBlitter(source.GetFormat(), destination.GetFormat(), blitter);
            if (!blitter.IsValid())
                return;
            for (int row = 0; row < height; ++row)
            {
                InnerInfo info = {destination.GetRowPtr(row), source.GetRowPtr(row), nullptr, width, 0, 0, 0};
                blitter.Blit(info);
            }
            return;
        }
        StretchInteger(source, destination, mode);
    }

    void BlitImage(const ImageReference& source, ImageReference& destination, int x, int y)
    {
        RectInt area(0, 0, destination.GetWidth(), destination.GetHeight());
        area.Clamp(RectInt(x, y, source.GetWidth(), source.GetHeight()));
        if (area.IsEmpty())
            return;
        const ImageReference from = source.ClipImage(area.x - x, area.y - y, area.width, area.height);
        ImageReference to = destination.ClipImage(area.x, area.y, area.width, area.height);
        BlitImage(from, to, ImageReference::kBlitCopy);
    }

    void ClearImage(ImageReference& image, const ColorRGBA32& color, int clearMode)
    {
        if (!image.IsValid())
            return;
        const TextureFormat format = image.GetFormat();
        if (IsHalfTextureFormat(format) || IsFloatTextureFormat(format))
        {
            ErrorString("Clearing float images not supported in player");
            return;
        }
        const TextureFormatInfo& info = GetTextureFormatInfo(format);
        const auto place = [](uint32_t byte, const TextureFormatChannel& c) -> uint32_t {
            if (c.bits == 0)
                return 0;
            const int shift = (int)(c.shift + c.bits) - 8;
            return (shift >= 0 ? byte << shift : byte >> -shift) & c.mask;
        };
        const uint32_t value = place(color.r, info.red) | place(color.g, info.green) | place(color.b, info.blue) | place(color.a, info.alpha);
        const uint32_t writeMask = ((clearMode & 1) ? info.red.mask | info.green.mask | info.blue.mask : 0) | ((clearMode & 2) ? info.alpha.mask : 0);
        const int bytes = ImageReference::GetBytesPerPixel(format);
        if (bytes < 1 || bytes > 4)
            return;
        for (int row = 0; row < image.GetHeight(); ++row)
        {
            uint8_t* p = image.GetRowPtr(row);
            for (int x = 0; x < image.GetWidth(); ++x, p += bytes)
            {
                uint32_t old = 0;
                std::memcpy(&old, p, (size_t)bytes);
                const uint32_t merged = (value & writeMask) | (old & ~writeMask);
                std::memcpy(p, &merged, (size_t)bytes);
            }
        }
    }

    void FlipImageY(ImageReference& image)
    {
        if (!image.IsValid())
            return;
        const TextureFormat format = image.GetFormat();
        const size_t rowBytes = (size_t)image.GetWidth() * ImageReference::GetBytesPerPixel(format);
        if (rowBytes == 0)
            return;
        uint8_t line[256];
        for (int top = 0, bottom = image.GetHeight() - 1; top < bottom; ++top, --bottom)
        {
            uint8_t* a = image.GetRowPtr(top);
            uint8_t* b = image.GetRowPtr(bottom);
            for (size_t offset = 0; offset < rowBytes; offset += sizeof(line))
            {
                const size_t n = rowBytes - offset < sizeof(line) ? rowBytes - offset : sizeof(line);
                std::memcpy(line, a + offset, n);
                std::memcpy(a + offset, b + offset, n);
                std::memcpy(b + offset, line, n);
            }
        }
    }
}
