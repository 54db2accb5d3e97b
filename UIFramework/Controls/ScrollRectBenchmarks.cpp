// One LateUpdate of an elastic scroll rect coasting with inertia over a
// content of 50 children on an overlay canvas, with both scrollbars and one
// value listener: the bounds (four corners into the view's space), the
// offset, the velocity, SetContentAnchoredPosition, both scrollbars' size
// and value, and the event. The coast turns round every iteration, so the
// content stays inside the view's edges and moves each time.
//
// The baseline does the same in C++ over the engine's RectTransforms: the
// same four corners through the content's and the view's matrices, the same
// arithmetic, and the same anchored-position and handle-anchor writes made
// directly, then a call of the listener.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "EngineScriptingAPI/Events/ZuvevAction.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "Platform/Clock/PlatformClock.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/UI/Testing/CanvasRenderMode.h"
#include "UIFramework/Controls/ScrollRect.h"
#include "UIFramework/Graphics/GraphicsTestClasses.h"
#include "UIFramework/UIFrameworkBenchmarkSupport.h"

namespace
{
    using ZuvevEngine::Vector2;
    namespace CT = ZuvevEngine::UI;

    constexpr float kFrame = 1.0F / 60.0F;
    constexpr float kSpeed = 1000.0F;

    struct CoastBench
    {
        CT::ScrollRect* scroll = nullptr;
        GraphicsTests::ValueListener* listener = nullptr;
        UI::RectTransform* view = nullptr;
        UI::RectTransform* content = nullptr;
        UI::RectTransform* handles[2] = {};
    };

    template<class T>
    T* NativeOf(ZuvevEngine::Object* wrapper)
    {
        return static_cast<T*>(::Object::IDToPointer(wrapper->GetInstanceID()));
    }

    ZuvevEngine::RectTransform* MakeRect(const char* name, ZuvevEngine::Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 size)
    {
        auto* go = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString(name));
        go->get_transform()->SetParent(parent, false);
        ZuvevEngine::RectTransform* rect = go->AddComponent<ZuvevEngine::RectTransform>();
        rect->set_anchorMin(anchorMin);
        rect->set_anchorMax(anchorMax);
        rect->set_sizeDelta(size);
        return rect;
    }

    // The scroll rect over a 400 x 400 view, the content 400 x 5000 with 50
    // children, a bar of each direction; time runs 1/60 s frames.
    CoastBench& GetBench()
    {
        static CoastBench bench = [] {
            UIFrameworkTest::StartBenchmarkRuntimeOnce();
            static ManualTimeSource clock;
            SetTimeSource(&clock);
            StartTimeManagerAtZero(GetTimeManager());
            g_ViewInfo = ViewInfo();
            InitScreenManager();
            ViewInfo_OnViewResized(640, 1136, 1);

            CoastBench made;
            auto* canvasObject = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString("Canvas"));
            canvasObject->AddComponent<ZuvevEngine::RectTransform>();
            SetCanvasRenderModeForTests(canvasObject->AddComponent<ZuvevEngine::Canvas>()->GetInstanceID(), 0);
            ZuvevEngine::RectTransform* view =
                MakeRect("Scroll", canvasObject->get_transform(), Vector2(0.5F, 0.5F), Vector2(0.5F, 0.5F), Vector2(400.0F, 400.0F));
            ZuvevEngine::RectTransform* content = MakeRect("Content", view, Vector2(0.0F, 1.0F), Vector2(0.0F, 1.0F), Vector2(400.0F, 5000.0F));
            content->set_pivot(Vector2(0.0F, 1.0F));
            content->set_anchoredPosition(Vector2(0.0F, 2000.0F));
            for (int i = 0; i < 50; ++i)
            {
                ZuvevEngine::RectTransform* child =
                    MakeRect(("Row " + std::to_string(i)).c_str(), content, Vector2(0.0F, 1.0F), Vector2(1.0F, 1.0F), Vector2(0.0F, 100.0F));
                child->set_anchoredPosition(Vector2(0.0F, -100.0F * static_cast<float>(i)));
            }
            made.scroll = view->get_gameObject()->AddComponent<CT::ScrollRect>();
            made.scroll->set_content(content);
            CT::Scrollbar* bars[2];
            for (int axis = 0; axis < 2; ++axis)
            {
                ZuvevEngine::RectTransform* bar = MakeRect(axis == 0 ? "Horizontal" : "Vertical", view, Vector2(0.0F, 0.0F),
                                                           Vector2(axis == 0 ? 1.0F : 0.0F, axis == 0 ? 0.0F : 1.0F), Vector2(20.0F, 20.0F));
                ZuvevEngine::RectTransform* handle = MakeRect("Handle", bar, Vector2(0.0F, 0.0F), Vector2(1.0F, 1.0F), Vector2(0.0F, 0.0F));
                bars[axis] = bar->get_gameObject()->AddComponent<CT::Scrollbar>();
                bars[axis]->set_handleRect(handle);
                if (axis == 1)
                    bars[axis]->set_direction(CT::Scrollbar::Direction::BottomToTop);
                made.handles[axis] = NativeOf<UI::RectTransform>(handle);
            }
            made.scroll->set_horizontalScrollbar(bars[0]);
            made.scroll->set_verticalScrollbar(bars[1]);
            made.listener = view->get_gameObject()->AddComponent<GraphicsTests::ValueListener>();
            made.scroll->get_onValueChanged()->AddListener(
                Vu2Rid::NewDelegate<ZuvevEngine::Events::ZuvevAction<Vector2>, &GraphicsTests::ValueListener::CountVector2>(made.listener));
            gPlayerLoopCallbacks.UpdateCanvasRectTransform();
            gPlayerLoopCallbacks.WillRenderCanvases();
            // One frame of 1/60 s: the unscaled delta every LateUpdate reads.
            clock.AdvanceSeconds(kFrame);
            GetTimeManager().Update();
            made.view = NativeOf<UI::RectTransform>(view);
            made.content = NativeOf<UI::RectTransform>(content);
            return made;
        }();
        return bench;
    }

    struct Area
    {
        Vector2f min, max;
    };

    // The content's corners in the view's space, widened to the view where smaller (pivot at the top left).
    Area ContentArea(CoastBench& bench, const Area& view)
    {
        const Rectf r = bench.content->GetRect();
        const Matrix4x4f toView = bench.view->GetWorldToLocalMatrix() * bench.content->GetLocalToWorldMatrix();
        const Vector3f corners[4] = {Vector3f(r.x, r.y, 0.0F), Vector3f(r.x, r.GetYMax(), 0.0F), Vector3f(r.GetXMax(), r.GetYMax(), 0.0F),
                                     Vector3f(r.GetXMax(), r.y, 0.0F)};
        const float big = std::numeric_limits<float>::max();
        Area area{Vector2f(big, big), Vector2f(-big, -big)};
        for (const Vector3f& corner : corners)
        {
            const Vector3f v = toView.MultiplyPoint3(corner);
            area.min = Vector2f(std::min(area.min.x, v.x), std::min(area.min.y, v.y));
            area.max = Vector2f(std::max(area.max.x, v.x), std::max(area.max.y, v.y));
        }
        for (int axis = 0; axis < 2; ++axis)
        {
            const float viewSize = view.max[axis] - view.min[axis];
            if (area.max[axis] - area.min[axis] < viewSize)
                area.min[axis] = area.max[axis] - viewSize;
        }
        return area;
    }

    void HeardOnce(benchmark::State& state, GraphicsTests::ValueListener* listener, int32_t before, int64_t iterations)
    {
        if (listener->m_Heard - before != iterations)
            state.SkipWithError("the value event did not fire once per LateUpdate");
    }
}

static void BM_ScrollRectCoast(benchmark::State& state)
{
    CoastBench& bench = GetBench();
    float direction = 1.0F;
    const int32_t heard = bench.listener->m_Heard;
    int64_t iterations = 0;
    for (auto _ : state)
    {
        bench.scroll->set_velocity(Vector2(0.0F, kSpeed * direction));
        bench.scroll->LateUpdate();
        direction = -direction;
        ++iterations;
    }
    HeardOnce(state, bench.listener, heard, iterations);
}
BENCHMARK(BM_ScrollRectCoast);

static void BM_ScrollRectCoast_Baseline(benchmark::State& state)
{
    CoastBench& bench = GetBench();
    void (*listener)(ZuvevEngine::Object*, Vector2) = [](ZuvevEngine::Object* target, Vector2) {
        ++static_cast<GraphicsTests::ValueListener*>(target)->m_Heard;
    };
    float direction = 1.0F;
    const int32_t heard = bench.listener->m_Heard;
    int64_t iterations = 0;
    const float deceleration = std::pow(0.135F, kFrame);
    for (auto _ : state)
    {
        const Rectf viewRect = bench.view->GetRect();
        const Area view{Vector2f(viewRect.x, viewRect.y), Vector2f(viewRect.GetXMax(), viewRect.GetYMax())};
        Area content = ContentArea(bench, view);
        // The offset that keeps the content inside (elastic), then the coast.
        Vector2f offset(0.0F, 0.0F);
        if (content.max.y < view.max.y)
            offset.y = view.max.y - content.max.y;
        else if (content.min.y > view.min.y)
            offset.y = view.min.y - content.min.y;
        Vector2f velocity(0.0F, kSpeed * direction * deceleration);
        Vector2f position = bench.content->GetAnchoredPosition();
        position.y += velocity.y * kFrame;
        bench.content->SetAnchoredPosition(position);
        content = ContentArea(bench, view);
        // Both bars: the handle's share and place, written as anchors.
        for (int axis = 0; axis < 2; ++axis)
        {
            const float viewSize = view.max[axis] - view.min[axis];
            const float contentSize = content.max[axis] - content.min[axis];
            const float size = std::clamp((viewSize - std::fabs(offset[axis])) / contentSize, 0.0F, 1.0F);
            const float value = contentSize <= viewSize ? (view.min[axis] > content.min[axis] ? 1.0F : 0.0F)
                                                        : (view.min[axis] - content.min[axis]) / (contentSize - viewSize);
            const float movement = std::clamp(value, 0.0F, 1.0F) * (1.0F - size);
            Vector2f anchorMin(0.0F, 0.0F), anchorMax(1.0F, 1.0F);
            anchorMin[axis] = movement;
            anchorMax[axis] = movement + size;
            bench.handles[axis]->SetAnchorMin(anchorMin);
            bench.handles[axis]->SetAnchorMax(anchorMax);
        }
        listener(bench.listener, Vector2(0.0F, (view.min.y - content.min.y) / ((content.max.y - content.min.y) - (view.max.y - view.min.y))));
        direction = -direction;
        ++iterations;
    }
    HeardOnce(state, bench.listener, heard, iterations);
}
BENCHMARK(BM_ScrollRectCoast_Baseline);
