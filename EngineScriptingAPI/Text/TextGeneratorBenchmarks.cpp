// TextGenerator.Populate as a label that did not change calls it: the text
// and settings of the previous call, a cache hit (one string comparison, one
// TextGenerationSettings.Equals, no engine call), against the same string
// comparison and the same field comparisons, in the same order and with
// Mathf.Approximately, written in plain C++ over a copy of the same values.
// The text is an equal string in another object, so that the comparison
// reads the characters, as it does for a label's text rebuilt each frame.

#include <benchmark/benchmark.h>

#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "EngineScriptingAPI/Objects/ScriptObjectsBenchmarkSupport.h"
#include "EngineScriptingAPI/Text/Font.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"
#include "EngineScriptingAPI/Text/TextGenerator.h"
#include "Runtime/Scripting/Bindings/TextRenderingBindingsStandIn.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
    using ZuvevEngine::Mathf;

    struct CacheHitBench
    {
        ZuvevEngine::TextGenerator* generator = nullptr;
        ZuvevEngine::TextGenerationSettings settings;
        System::String* lastText = nullptr;
        System::String* text = nullptr;
    };

    // Made once per process; the loops hold the managed objects on their stacks.
    CacheHitBench& GetBench()
    {
        static CacheHitBench bench = [] {
            RegisterTextRenderingStandIn();
            EngineScriptingAPIBench::StartEngineAssemblyOnce();
            TextRenderingPrivate::Font* font = &FontTest::MakeDynamicFont(14);
            CacheHitBench made;
            made.settings = {};
            made.settings.font = ZuvevEngine::Detail::Wrapper<ZuvevEngine::Font>(Scripting::ScriptingWrapperFor(font));
            made.settings.color = ZuvevEngine::Color(0.2F, 0.3F, 0.4F, 1.0F);
            made.settings.fontSize = 14;
            made.settings.lineSpacing = 1.0F;
            made.settings.richText = true;
            made.settings.scaleFactor = 1.0F;
            made.settings.textAnchor = ZuvevEngine::TextAnchor::MiddleCenter;
            made.settings.resizeTextMinSize = 10;
            made.settings.resizeTextMaxSize = 40;
            made.settings.generationExtents = ZuvevEngine::Vector2(160.0F, 30.0F);
            made.settings.pivot = ZuvevEngine::Vector2(0.5F, 0.5F);
            made.lastText = Vu2Rid::NewString("Score: 12345");
            made.text = Vu2Rid::NewString("Score: 12345");
            made.generator = Vu2Rid::New<ZuvevEngine::TextGenerator>();
            made.generator->Populate(made.lastText, made.settings);
            return made;
        }();
        return bench;
    }

    // The plain record the baseline compares: the same values, no script types.
    struct PlainSettings
    {
        const void* font;
        float color[4];
        int32_t fontSize;
        float lineSpacing;
        bool richText;
        float scaleFactor;
        int32_t fontStyle;
        int32_t textAnchor;
        bool alignByGeometry;
        bool resizeTextForBestFit;
        int32_t resizeTextMinSize;
        int32_t resizeTextMaxSize;
        bool updateBounds;
        int32_t verticalOverflow;
        int32_t horizontalOverflow;
        float extents[2];
        float pivot[2];
    };

    PlainSettings Plain(const ZuvevEngine::TextGenerationSettings& s)
    {
        return {s.font.Get(),
                {s.color.r, s.color.g, s.color.b, s.color.a},
                s.fontSize,
                s.lineSpacing,
                s.richText,
                s.scaleFactor,
                static_cast<int32_t>(s.fontStyle),
                static_cast<int32_t>(s.textAnchor),
                s.alignByGeometry,
                s.resizeTextForBestFit,
                s.resizeTextMinSize,
                s.resizeTextMaxSize,
                s.updateBounds,
                static_cast<int32_t>(s.verticalOverflow),
                static_cast<int32_t>(s.horizontalOverflow),
                {s.generationExtents.x, s.generationExtents.y},
                {s.pivot.x, s.pivot.y}};
    }

    bool PlainEquals(const PlainSettings& a, const PlainSettings& b)
    {
        return Mathf::Approximately(a.color[0], b.color[0]) && Mathf::Approximately(a.color[1], b.color[1]) &&
               Mathf::Approximately(a.color[2], b.color[2]) && Mathf::Approximately(a.color[3], b.color[3]) && a.fontSize == b.fontSize &&
               Mathf::Approximately(a.scaleFactor, b.scaleFactor) && a.resizeTextMinSize == b.resizeTextMinSize &&
               a.resizeTextMaxSize == b.resizeTextMaxSize && Mathf::Approximately(a.lineSpacing, b.lineSpacing) && a.fontStyle == b.fontStyle &&
               a.richText == b.richText && a.textAnchor == b.textAnchor && a.alignByGeometry == b.alignByGeometry &&
               a.resizeTextForBestFit == b.resizeTextForBestFit && a.resizeTextMinSize == b.resizeTextMinSize &&
               a.resizeTextMaxSize == b.resizeTextMaxSize && a.updateBounds == b.updateBounds && a.horizontalOverflow == b.horizontalOverflow &&
               a.verticalOverflow == b.verticalOverflow && Mathf::Approximately(a.extents[0], b.extents[0]) &&
               Mathf::Approximately(a.extents[1], b.extents[1]) && Mathf::Approximately(a.pivot[0], b.pivot[0]) &&
               Mathf::Approximately(a.pivot[1], b.pivot[1]) &&
               ZuvevEngine::Object::CompareBaseObjects(static_cast<ZuvevEngine::Object*>(const_cast<void*>(a.font)),
                                                       static_cast<ZuvevEngine::Object*>(const_cast<void*>(b.font)));
    }
}

static void BM_TextGeneratorCacheHit(benchmark::State& state)
{
    CacheHitBench& bench = GetBench();
    ZuvevEngine::TextGenerator* generator = bench.generator;
    const ZuvevEngine::TextGenerationSettings settings = bench.settings;
    System::String* text = bench.text;
    const int calls = static_cast<TextRenderingPrivate::TextGenerator*>(generator->m_Ptr)->m_PopulateCalls;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(generator->Populate(text, settings));
    }
    if (static_cast<TextRenderingPrivate::TextGenerator*>(generator->m_Ptr)->m_PopulateCalls != calls)
        state.SkipWithError("the cache missed");
}
BENCHMARK(BM_TextGeneratorCacheHit);

static void BM_TextGeneratorCacheHit_Baseline(benchmark::State& state)
{
    CacheHitBench& bench = GetBench();
    const PlainSettings last = Plain(bench.settings);
    const PlainSettings given = Plain(bench.settings);
    System::String* lastText = bench.lastText;
    System::String* text = bench.text;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(System::String::Equals(text, lastText) && PlainEquals(given, last));
    }
}
BENCHMARK(BM_TextGeneratorCacheHit_Baseline);
