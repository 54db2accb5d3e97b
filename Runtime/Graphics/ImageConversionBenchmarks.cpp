// PNG loading and encoding of textures against libpng doing the same work.
// BM_LoadImagePNG: LoadMemoryBufferIntoTexture of a 512 x 512 RGBA PNG into a
// readable texture on the recording device; the baseline decodes the same
// bytes with the same transforms, bottom row first, into a buffer.
// BM_EncodeToPNG: Texture2D_EncodeTo of a 512 x 512 RGBA32 texture; the
// baseline writes the same rows at compression level 1 into memory.

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/ImageConversion.h"
#include "Runtime/Graphics/ImageConversionCore.h"
#include "Runtime/Graphics/ImageConversionTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"

namespace
{
const int kSize = 512;

// A gradient with some noise, RGBA, rows bottom first.
const std::vector<uint8_t>& Pixels()
{
    static const std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> out;
        out.reserve((size_t)kSize * kSize * 4);
        uint32_t noise = 12345;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                noise = noise * 1664525u + 1013904223u;
                out.insert(out.end(), {uint8_t(x), uint8_t(y), uint8_t((x ^ y) + (noise >> 28)), uint8_t(255 - x / 4)});
            }
        return out;
    }();
    return pixels;
}


const std::vector<uint8_t>& PngFile()
{
    static const std::vector<uint8_t> file = [] {
        std::vector<uint8_t> out;
        ConvertBufferToPNGBuffer(Pixels().data(), kSize, kSize, kSize * 4, kTexFormatRGBA32, &out, image_conversion_testing::AppendTo);
        return out;
    }();
    return file;
}

struct DeviceScope
{
    RecordingGfxDevice device;
    DeviceScope()
    {
        EnsureAllClassesRegistered();
        device.SetCountingOnly(true);
        SetGfxDevice(&device);
    }
    ~DeviceScope() { SetGfxDevice(nullptr); }
};

struct PngSource
{
    const uint8_t* next;
    size_t remaining;
};

void ReadFromSource(png_structp png, png_bytep destination, png_size_t count)
{
    PngSource& source = *static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source.remaining)
        png_error(png, "Read Error");
    std::memcpy(destination, source.next, count);
    source.next += count;
    source.remaining -= count;
}

}

static void BM_LoadImagePNG(benchmark::State& state)
{
    DeviceScope scope;
    Texture2D* texture = CreateObjectFromCode<Texture2D>();
    texture->InitTexture(kSize, kSize, kTexFormatARGB32, 0, 1, -1, 0);
    const std::vector<uint8_t>& file = PngFile();
    for (auto _ : state)
    {
        if (!LoadMemoryBufferIntoTexture(*texture, file.data(), file.size(), kLoadImageUncompressed, false))
            state.SkipWithError("the load failed");
    }
    if (texture->GetDataWidth() != kSize || texture->GetDataFormat() != kTexFormatARGB32)
        state.SkipWithError("the texture did not get the picture");
    DestroySingleObject(texture);
}
BENCHMARK(BM_LoadImagePNG)->Unit(benchmark::kMicrosecond);

static void BM_LoadImagePNG_Baseline(benchmark::State& state)
{
    const std::vector<uint8_t>& file = PngFile();
    std::vector<uint8_t> pixels((size_t)kSize * kSize * 4);
    std::vector<png_bytep> rows(kSize);
    for (int i = 0; i < kSize; ++i)
        rows[i] = pixels.data() + (size_t)(kSize - 1 - i) * kSize * 4;
    for (auto _ : state)
    {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        PngSource source{file.data(), file.size()};
        if (setjmp(png_jmpbuf(png)))
        {
            png_destroy_read_struct(&png, &info, nullptr);
            state.SkipWithError("libpng failed");
            break;
        }
        png_set_read_fn(png, &source, ReadFromSource);
        png_read_info(png, info);
        png_set_swap_alpha(png);
        png_set_strip_16(png);
        png_set_packing(png);
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_LoadImagePNG_Baseline)->Unit(benchmark::kMicrosecond);

static void BM_EncodeToPNG(benchmark::State& state)
{
    DeviceScope scope;
    Texture2D* texture = CreateObjectFromCode<Texture2D>();
    texture->InitTexture(kSize, kSize, kTexFormatRGBA32, 0, 1, -1, 0);
    ImageReference pixels;
    texture->GetWriteImageReference(&pixels, 0, 0);
    std::memcpy(pixels.GetImageData(), Pixels().data(), Pixels().size());
    dynamic_array<uint8_t> encoded;
    for (auto _ : state)
    {
        if (!Texture2D_EncodeTo(*texture, encoded, 0, 0))
            state.SkipWithError("the encode failed");
        benchmark::DoNotOptimize(encoded.data());
    }
    DestroySingleObject(texture);
}
BENCHMARK(BM_EncodeToPNG)->Unit(benchmark::kMicrosecond);

static void BM_EncodeToPNG_Baseline(benchmark::State& state)
{
    const std::vector<uint8_t>& pixels = Pixels();
    std::vector<uint8_t> encoded;
    encoded.reserve(4096);
    for (auto _ : state)
    {
        encoded.clear();
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png)))
        {
            png_destroy_write_struct(&png, &info);
            state.SkipWithError("libpng failed");
            break;
        }
        png_set_write_fn(png, &encoded, image_conversion_testing::PngAppend, image_conversion_testing::PngNoFlush);
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, kSize, kSize, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int row = kSize - 1; row >= 0; --row)
            png_write_row(png, const_cast<png_bytep>(pixels.data() + (size_t)row * kSize * 4));
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        benchmark::DoNotOptimize(encoded.data());
    }
}
BENCHMARK(BM_EncodeToPNG_Baseline)->Unit(benchmark::kMicrosecond);
