// Filling an emptied glyph cache: the 95 printable ASCII characters at sizes
// 16, 24 and 32 (285 glyphs) rendered by FreeType, packed and uploaded into
// the cache texture of a dynamic DejaVu Sans font, on the recording device
// counting only; against FreeType alone rendering the same glyphs with the
// same load flags and copying each bitmap row by row onto shelves of a
// 1024 x 1024 byte array.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextFormatting.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"

namespace
{
    const int kSizes[] = {16, 24, 32};

    std::vector<uint16_t> PrintableAscii()
    {
        std::vector<uint16_t> text;
        for (uint16_t c = 32; c < 127; ++c)
            text.push_back(c);
        return text;
    }

    struct CacheBench
    {
        RecordingGfxDevice device;
        TextRenderingPrivate::Font* font = nullptr;
    };

    CacheBench& GetBench()
    {
        static CacheBench* bench = [] {
            EnsureAllClassesRegistered();
            auto* made = new CacheBench();
            made->device.SetCountingOnly(true);
            SetGfxDevice(&made->device);
            GetGraphicsCaps().maxTextureSize = 4096;
            made->font = &FontTest::MakeDynamicFont(16);
            return made;
        }();
        return *bench;
    }

    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
}

static void BM_GlyphCacheFill(benchmark::State& state)
{
    CacheBench& bench = GetBench();
    const std::vector<uint16_t> text = PrintableAscii();
    const std::vector<TextRenderingPrivate::TextFormatChange> none;
    // One fill first, so that every timed one starts from the texture size it ends at.
    for (int size : kSizes)
        bench.font->CacheFontForText(text.data(), (int)text.size(), size, 1.0F, 0, none);
    for (auto _ : state)
    {
        bench.font->ResetCachedTexture();
        const auto start = std::chrono::steady_clock::now();
        for (int size : kSizes)
            benchmark::DoNotOptimize(bench.font->CacheFontForText(text.data(), (int)text.size(), size, 1.0F, 0, none));
        state.SetIterationTime(Seconds(start));
    }
    state.counters["records"] = (double)bench.font->GetCharacterRects().size();
    state.SetItemsProcessed(state.iterations() * (int64_t)(text.size() * 3));
}
BENCHMARK(BM_GlyphCacheFill)->UseManualTime();

static void BM_GlyphCacheFill_Baseline(benchmark::State& state)
{
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face;
    if (FT_New_Face(library, FontTest::FacePath("DejaVu Sans").c_str(), 0, &face) != 0)
    {
        state.SkipWithError("DejaVu Sans is not installed");
        FT_Done_FreeType(library);
        return;
    }
    const std::vector<uint16_t> text = PrintableAscii();
    const int kSide = 1024;
    std::vector<uint8_t> atlas((size_t)kSide * kSide);
    for (auto _ : state)
    {
        std::memset(atlas.data(), 0, atlas.size());
        const auto start = std::chrono::steady_clock::now();
        int x = 0, y = 0, shelf = 0;
        for (int size : kSizes)
        {
            FT_Set_Char_Size(face, 0, size * 64, 72, 72);
            for (uint16_t ch : text)
            {
                const FT_UInt glyph = FT_Get_Char_Index(face, ch);
                if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING) != 0 ||
                    FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
                    continue;
                const FT_Bitmap& bitmap = face->glyph->bitmap;
                const int w = (int)bitmap.width, h = (int)bitmap.rows;
                if (x + w + 1 > kSide)
                {
                    x = 0;
                    y += shelf;
                    shelf = 0;
                }
                if (y + h + 1 > kSide)
                    break;
                for (int r = 0; r < h; ++r)
                    std::memcpy(&atlas[(size_t)(y + r) * kSide + x], bitmap.buffer + (ptrdiff_t)r * bitmap.pitch, (size_t)w);
                x += w + 1;
                shelf = std::max(shelf, h + 1);
            }
        }
        benchmark::DoNotOptimize(atlas.data());
        state.SetIterationTime(Seconds(start));
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)(text.size() * 3));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_GlyphCacheFill_Baseline)->UseManualTime();
