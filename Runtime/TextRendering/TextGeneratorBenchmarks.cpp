// Laying out a paragraph: 600 characters of words of 3 to 9 letters at one
// size, wrapped into 300 pixels and centred, by the script-side generator's
// engine object over a dynamic DejaVu Sans font whose glyphs are cached;
// against FreeType alone loading each glyph (no rendering, the font's load
// flags), moving the pen by its advance, writing four positions per glyph
// and breaking at the last space past 300 pixels.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/ScriptingTextGenerator.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"
#include "Runtime/Utilities/UTF8.h"

namespace
{
    const int kFontSize = 16;
    const float kWidth = 300.0F;

    // Words of 3 to 9 lower-case letters, one space apart, 600 units in all.
    std::u16string Paragraph()
    {
        std::mt19937 random(102);
        std::uniform_int_distribution<int> length(3, 9), letter(0, 25);
        std::u16string text;
        while (text.size() < 600)
        {
            if (!text.empty())
                text.push_back(u' ');
            for (int i = length(random); i > 0; --i)
                text.push_back((char16_t)(u'a' + letter(random)));
        }
        text.resize(600);
        return text;
    }

    struct ParagraphBench
    {
        RecordingGfxDevice device;
        TextRenderingPrivate::Font* font = nullptr;
        std::u16string text = Paragraph();
    };

    ParagraphBench& GetBench()
    {
        static ParagraphBench* bench = [] {
            EnsureAllClassesRegistered();
            auto* made = new ParagraphBench();
            made->device.SetCountingOnly(true);
            SetGfxDevice(&made->device);
            GetGraphicsCaps().maxTextureSize = 4096;
            if (!FontTest::FacePath("DejaVu Sans").empty())
                made->font = &FontTest::MakeDynamicFont(kFontSize);
            return made;
        }();
        return *bench;
    }
}

static void BM_TextGenerateParagraph(benchmark::State& state)
{
    ParagraphBench& bench = GetBench();
    if (bench.font == nullptr)
    {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    UTF16String text;
    text.BorrowString(reinterpret_cast<const uint16_t*>(bench.text.data()), (int)bench.text.size());
    TextRenderingPrivate::ScriptingTextGenerator generator;
    const auto generate = [&] {
        return generator.GetStringRenderInfo(text, bench.font, ColorRGBA32(255, 255, 255, 255), kFontSize, 1.0F, 1.0F, 0, false, false, 0, 0, 1, 0,
                                             false, 1, Vector2f(kWidth, 0.0F), Vector2f(0.5F, 0.5F), false, false);
    };
    generate();   // the glyphs are cached before timing
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(generate());
        benchmark::DoNotOptimize(generator.m_Vertices.data());
    }
    state.counters["lines"] = (double)generator.m_Lines.size();
    state.SetItemsProcessed(state.iterations() * (int64_t)bench.text.size());
}
BENCHMARK(BM_TextGenerateParagraph);

static void BM_TextGenerateParagraph_Baseline(benchmark::State& state)
{
    ParagraphBench& bench = GetBench();
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face;
    if (FT_New_Face(library, FontTest::FacePath("DejaVu Sans").c_str(), 0, &face) != 0)
    {
        state.SkipWithError("DejaVu Sans is not installed");
        FT_Done_FreeType(library);
        return;
    }
    FT_Set_Pixel_Sizes(face, kFontSize, 0);
    const std::u16string& text = bench.text;
    std::vector<Vector2f> positions(4 * text.size() + 4);
    int lines = 0;
    for (auto _ : state)
    {
        float x = 0.0F, y = 0.0F;
        size_t lastSpace = 0;
        lines = 1;
        const float lineHeight = (float)face->size->metrics.height / 64.0F;
        for (size_t i = 0; i < text.size(); ++i)
        {
            const FT_UInt glyph = FT_Get_Char_Index(face, text[i]);
            if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING) != 0)
                continue;
            const float advance = (float)face->glyph->advance.x / 64.0F;
            if (text[i] == u' ')
                lastSpace = i;
            else if (x + advance > kWidth && lastSpace != 0)
            {
                // The word since the last space starts the next line.
                y += lineHeight;
                x = 0.0F;
                for (size_t j = lastSpace + 1; j < i; ++j)
                {
                    const float w = positions[4 * j + 1].x - positions[4 * j].x;
                    positions[4 * j] = Vector2f(x, y);
                    positions[4 * j + 1] = Vector2f(x + w, y);
                    positions[4 * j + 2] = Vector2f(x + w, y + lineHeight);
                    positions[4 * j + 3] = Vector2f(x, y + lineHeight);
                    x += w;
                }
                lastSpace = 0;
                ++lines;
            }
            positions[4 * i] = Vector2f(x, y);
            positions[4 * i + 1] = Vector2f(x + advance, y);
            positions[4 * i + 2] = Vector2f(x + advance, y + lineHeight);
            positions[4 * i + 3] = Vector2f(x, y + lineHeight);
            x += advance;
        }
        benchmark::DoNotOptimize(positions.data());
    }
    state.counters["lines"] = (double)lines;
    state.SetItemsProcessed(state.iterations() * (int64_t)text.size());
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_TextGenerateParagraph_Baseline);
