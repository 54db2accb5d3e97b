// A 64-character text on an overlay canvas rebuilds its mesh from the
// generator's cached result (the cache hit, the scale, the snap test, 64
// quads into the vertex helper), against C++ copying and scaling the same
// 256 vertices into six vectors and an index vector.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"
#include "UIFramework/Text/Text.h"
#include "UIFramework/UIFrameworkBenchmarkSupport.h"
#include "Runtime/UI/Testing/CanvasRenderMode.h"

namespace
{
    constexpr int kCharacters = 64;

    struct TextBench
    {
        ZuvevEngine::UI::Text* text = nullptr;
        ZuvevEngine::UI::VertexHelper* helper = nullptr;
    };

    TextBench& GetBench()
    {
        static TextBench bench = [] {
            UIFrameworkTest::StartBenchmarkRuntimeOnce();
            g_ViewInfo = ViewInfo();
            InitScreenManager();
            ViewInfo_OnViewResized(640, 1136, 1);

            TextRenderingPrivate::Font* font = &FontTest::MakeDynamicFont(16);

            TextBench made;
            auto* canvasObject = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString("Canvas"));
            canvasObject->AddComponent<ZuvevEngine::RectTransform>();
            ZuvevEngine::Canvas* canvas = canvasObject->AddComponent<ZuvevEngine::Canvas>();
            SetCanvasRenderModeForTests(canvas->GetInstanceID(), 0);
            canvas->set_scaleFactor(2.0F);
            auto* go = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString("Text"));
            go->get_transform()->SetParent(canvasObject->get_transform(), false);
            go->AddComponent<ZuvevEngine::RectTransform>()->set_sizeDelta(ZuvevEngine::Vector2(2000.0F, 100.0F));
            made.text = go->AddComponent<ZuvevEngine::UI::Text>();
            made.text->set_font(reinterpret_cast<ZuvevEngine::Font*>(Scripting::ScriptingWrapperFor(font)));
            std::string content;
            for (int i = 0; i < kCharacters; ++i)
                content += static_cast<char>('a' + i % 26);
            made.text->set_text(Vu2Rid::NewString(content.c_str()));
            made.helper = Vu2Rid::New<ZuvevEngine::UI::VertexHelper>();
            return made;
        }();
        return bench;
    }
}

static void BM_TextPopulateMesh(benchmark::State& state)
{
    TextBench& bench = GetBench();
    UIFrameworkTest::MeasurePopulateMesh(state, bench.text, bench.helper, 4 * kCharacters);
}
BENCHMARK(BM_TextPopulateMesh);

static void BM_TextPopulateMesh_Baseline(benchmark::State& state)
{
    TextBench& bench = GetBench();
    bench.text->OnPopulateMesh(bench.helper);
    ZuvevEngine::TextGenerator::VertexList* cached = bench.text->get_cachedTextGenerator()->get_verts();
    std::vector<ZuvevEngine::UIVertex> source;
    for (int32_t i = 0; i < 4 * kCharacters; ++i)
        source.push_back(cached->get_Item(i));
    const float unitsPerPixel = 1.0F / bench.text->get_pixelsPerUnit();
    std::vector<ZuvevEngine::Vector3> positions;
    std::vector<ZuvevEngine::Color32> colors;
    std::vector<ZuvevEngine::Vector2> uv0, uv1;
    std::vector<ZuvevEngine::Vector3> normals;
    std::vector<ZuvevEngine::Vector4> tangents;
    std::vector<int32_t> indices;
    for (auto _ : state)
    {
        positions.clear();
        colors.clear();
        uv0.clear();
        uv1.clear();
        normals.clear();
        tangents.clear();
        indices.clear();
        for (size_t i = 0; i < source.size(); ++i)
        {
            const ZuvevEngine::UIVertex& v = source[i];
            positions.push_back(ZuvevEngine::Vector3(v.position.x * unitsPerPixel, v.position.y * unitsPerPixel, v.position.z * unitsPerPixel));
            colors.push_back(v.color);
            uv0.push_back(v.uv0);
            uv1.push_back(v.uv1);
            normals.push_back(v.normal);
            tangents.push_back(v.tangent);
            if ((i & 3) == 3)
            {
                const int32_t a = static_cast<int32_t>(i) - 3;
                indices.insert(indices.end(), {a, a + 1, a + 2, a + 2, a + 3, a});
            }
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(indices.data());
    }
}
BENCHMARK(BM_TextPopulateMesh_Baseline);
