// 256 test graphics on an overlay canvas (16 of them covering the screen's
// centre, the rest small and elsewhere):
// - rebuild: every graphic changes colour and the registry's update rebuilds
//   them in script code (the quad, the modifier lookup, the mesh, the
//   renderer's SetMesh), against C++ doing the same modifier walk over the
//   engine's component lists, writing the same quads into vectors and making
//   the same mesh and renderer calls directly;
// - raycast: GraphicRaycaster.Raycast at the centre (registry walk, flag
//   tests, containment, filter walk, sort by depth), against the same flag
//   tests, UI::PointInRectangle on the same rect transforms and the same
//   filter walk in C++, then std::sort by depth.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/RectTransformUtility.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "UIFramework/EventSystem/PointerEventData.h"
#include "UIFramework/Graphics/GraphicRaycaster.h"
#include "UIFramework/Graphics/GraphicsTestClasses.h"
#include "UIFramework/UIFrameworkAssembly.h"
#include "UIFramework/UIFrameworkBenchmarkSupport.h"
#include "Runtime/UI/CanvasTestSupport.h"
#include "Runtime/UI/Testing/CanvasRenderMode.h"

namespace
{
    constexpr int kGraphics = 256;
    constexpr int kCovering = 16;
    using ZuvevEngine::Vector2;

    struct Native
    {
        UI::CanvasRenderer* renderer;
        UI::RectTransform* rect;
        Zuvev::GameObject* gameObject;
        bool raycastTarget;
    };

    struct GraphicBench
    {
        std::vector<GraphicsTests::TestGraphic*> graphics;
        std::vector<Native> natives;
        ZuvevEngine::UI::GraphicRaycaster* raycaster = nullptr;
        ZuvevEngine::EventSystems::PointerEventData* data = nullptr;
        System::Collections::Generic::List<ZuvevEngine::EventSystems::RaycastResult>* results = nullptr;
        Mesh* mesh = nullptr;
    };

    template<class T>
    T* NativeOf(ZuvevEngine::Object* wrapper)
    {
        return static_cast<T*>(::Object::IDToPointer(wrapper->GetInstanceID()));
    }

    void Place(ZuvevEngine::RectTransform* rect, float x, float y, float w, float h)
    {
        rect->set_anchorMin(Vector2(0.0F, 0.0F));
        rect->set_anchorMax(Vector2(0.0F, 0.0F));
        rect->set_pivot(Vector2(0.0F, 0.0F));
        rect->set_sizeDelta(Vector2(w, h));
        rect->set_anchoredPosition(Vector2(x, y));
    }

    void CanvasFrame()
    {
        gPlayerLoopCallbacks.UpdateCanvasRectTransform();
        gPlayerLoopCallbacks.WillRenderCanvases();
    }

    // The runtime, the images, the screen and the canvas, once per process.
    GraphicBench& GetBench()
    {
        static GraphicBench bench = [] {
            UIFrameworkTest::StartBenchmarkRuntimeOnce();
            g_ViewInfo = ViewInfo();
            InitScreenManager();
            ViewInfo_OnViewResized(640, 1136, 1);

            GraphicBench made;
            auto* canvasObject = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString("Canvas"));
            canvasObject->AddComponent<ZuvevEngine::RectTransform>();
            SetCanvasRenderModeForTests(canvasObject->AddComponent<ZuvevEngine::Canvas>()->GetInstanceID(), 0);
            made.raycaster = canvasObject->AddComponent<ZuvevEngine::UI::GraphicRaycaster>();
            CanvasFrame();
            for (int i = 0; i < kGraphics; ++i)
            {
                auto* go = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString(("G" + std::to_string(i)).c_str()));
                go->get_transform()->SetParent(canvasObject->get_transform(), false);
                ZuvevEngine::RectTransform* rect = go->AddComponent<ZuvevEngine::RectTransform>();
                // Every sixteenth covers the screen; the others are small, in a corner row.
                if (i % (kGraphics / kCovering) == 0)
                    Place(rect, 0.0F, 0.0F, 640.0F, 1136.0F);
                else
                    Place(rect, static_cast<float>(i % 64) * 10.0F, static_cast<float>(i / 64) * 10.0F, 8.0F, 8.0F);
                auto* graphic = go->AddComponent<GraphicsTests::TestGraphic>();
                made.graphics.push_back(graphic);
                made.natives.push_back(Native{NativeOf<UI::CanvasRenderer>(graphic->get_canvasRenderer()), NativeOf<UI::RectTransform>(rect),
                                              NativeOf<Zuvev::GameObject>(go), true});
            }
            ZuvevEngine::UI::CanvasUpdateRegistry::get_instance()->PerformUpdate();
            CanvasFrame();
            made.data = Vu2Rid::New<ZuvevEngine::EventSystems::PointerEventData>(nullptr);
            made.data->set_position(Vector2(320.0F, 568.0F));
            made.results = System::Collections::Generic::List<ZuvevEngine::EventSystems::RaycastResult>::New();
            made.mesh = CreateObjectFromCode<Mesh>();
            return made;
        }();
        return bench;
    }

    void CheckAllocations(benchmark::State& state, uint64_t before)
    {
        if (vu2rid_gc_allocation_count() != before)
            state.SkipWithError("managed memory was allocated");
    }
}

static void BM_GraphicRebuild(benchmark::State& state)
{
    GraphicBench& bench = GetBench();
    ZuvevEngine::UI::CanvasUpdateRegistry* registry = ZuvevEngine::UI::CanvasUpdateRegistry::get_instance();
    float shade = 0.0F;
    for (int warm = 0; warm < 2; ++warm)
    {
        for (GraphicsTests::TestGraphic* graphic : bench.graphics)
            graphic->set_color(ZuvevEngine::Color(shade, 1.0F, 1.0F, 1.0F));
        registry->PerformUpdate();
        shade = 1.0F - shade;
    }
    const uint64_t allocations = vu2rid_gc_allocation_count();
    for (auto _ : state)
    {
        for (GraphicsTests::TestGraphic* graphic : bench.graphics)
            graphic->set_color(ZuvevEngine::Color(shade, 1.0F, 1.0F, 1.0F));
        registry->PerformUpdate();
        shade = 1.0F - shade;
    }
    CheckAllocations(state, allocations);
    if (UITest::ReadRendererMesh(*bench.natives[1].renderer).positions.size() != 4)
        state.SkipWithError("the graphics were not rebuilt");
}
BENCHMARK(BM_GraphicRebuild);

static void BM_GraphicRebuild_Baseline(benchmark::State& state)
{
    GraphicBench& bench = GetBench();
    const int32_t monoBehaviourID = MonoBehaviour::GetClassIDStatic();
    // No component is a mesh modifier: the walk compares each script class with none.
    const ScriptingClassPtr modifierClass = nullptr;
    std::vector<Vector3f> positions;
    std::vector<ColorRGBA32> colors;
    std::vector<Vector2f> uvs;
    std::vector<uint32_t> indices;
    uint8_t shade = 0;
    int modifiers = 0;
    for (auto _ : state)
    {
        for (const Native& graphic : bench.natives)
        {
            const Rectf r = graphic.rect->GetRect();
            const ColorRGBA32 color(shade, 255, 255, 255);
            positions.assign({Vector3f(r.x, r.y, 0.0F), Vector3f(r.x, r.GetYMax(), 0.0F), Vector3f(r.GetXMax(), r.GetYMax(), 0.0F),
                              Vector3f(r.GetXMax(), r.y, 0.0F)});
            colors.assign(4, color);
            uvs.assign({Vector2f(0.0F, 0.0F), Vector2f(0.0F, 1.0F), Vector2f(1.0F, 1.0F), Vector2f(1.0F, 0.0F)});
            indices.assign({0, 1, 2, 2, 3, 0});
            for (int i = 0, count = graphic.gameObject->GetComponentCount(); i < count; ++i)
            {
                Zuvev::Component& component = graphic.gameObject->GetComponentAtIndex(i);
                if (component.GetClassID() == monoBehaviourID && static_cast<MonoBehaviour&>(component).GetClass() == modifierClass)
                    ++modifiers;
            }
            bench.mesh->Clear(true);
            bench.mesh->SetVertices(positions.data(), positions.size());
            bench.mesh->SetColors(colors.data(), colors.size());
            bench.mesh->SetUv(0, uvs.data(), uvs.size());
            bench.mesh->SetIndices(indices.data(), indices.size(), 0, kPrimitiveTriangles);
            bench.mesh->RecalculateBounds();
            graphic.renderer->SetMesh(bench.mesh);
        }
        shade = static_cast<uint8_t>(255 - shade);
    }
    benchmark::DoNotOptimize(modifiers);
}
BENCHMARK(BM_GraphicRebuild_Baseline);

static void BM_GraphicRaycast(benchmark::State& state)
{
    GraphicBench& bench = GetBench();
    bench.results->Clear();
    bench.raycaster->Raycast(bench.data, bench.results);
    const uint64_t allocations = vu2rid_gc_allocation_count();
    for (auto _ : state)
    {
        bench.results->Clear();
        bench.raycaster->Raycast(bench.data, bench.results);
    }
    CheckAllocations(state, allocations);
    if (bench.results->get_Count() != kCovering)
        state.SkipWithError("not every covering graphic was hit");
}
BENCHMARK(BM_GraphicRaycast);

static void BM_GraphicRaycast_Baseline(benchmark::State& state)
{
    GraphicBench& bench = GetBench();
    const int32_t groupID = UI::CanvasGroup::GetClassIDStatic();
    const Vector2f point(320.0F, 568.0F);
    std::vector<const Native*> candidates;
    candidates.reserve(kGraphics);
    std::vector<std::pair<Zuvev::GameObject*, int>> results;
    results.reserve(kGraphics);
    for (auto _ : state)
    {
        candidates.clear();
        results.clear();
        for (const Native& graphic : bench.natives)
        {
            if (graphic.renderer->GetAbsoluteDepth() == -1 || !graphic.raycastTarget)
                continue;
            if (!UI::PointInRectangle(graphic.rect, point, nullptr))
                continue;
            bool valid = true;
            bool ignoreParentGroups = false;
            for (Transform* t = graphic.rect; t != nullptr && valid; t = t->GetParent())
            {
                Zuvev::GameObject& go = t->GetGameObject();
                for (int i = 0, count = go.GetComponentCount(); i < count && valid; ++i)
                {
                    Zuvev::Component& component = go.GetComponentAtIndex(i);
                    if (component.GetClassID() != groupID)
                        continue;
                    auto& group = static_cast<UI::CanvasGroup&>(component);
                    if (ignoreParentGroups)
                        continue;
                    ignoreParentGroups = group.m_IgnoreParentGroups;
                    valid = group.m_BlocksRaycasts;
                }
            }
            if (valid)
                candidates.push_back(&graphic);
        }
        std::sort(candidates.begin(), candidates.end(),
                  [](const Native* a, const Native* b) { return a->renderer->GetAbsoluteDepth() > b->renderer->GetAbsoluteDepth(); });
        for (const Native* graphic : candidates)
            results.emplace_back(graphic->gameObject, graphic->renderer->GetAbsoluteDepth());
        benchmark::DoNotOptimize(results.data());
    }
    if (results.size() != kCovering)
        state.SkipWithError("not every covering graphic was hit");
}
BENCHMARK(BM_GraphicRaycast_Baseline);
