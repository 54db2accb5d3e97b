// A vertical layout group of 200 children, each with a layout element
// (minimum, preferred and flexible height), marked dirty and rebuilt by the
// registry's layout stage: the child collection, both input passes and both
// placement passes through SetInsetAndSizeFromParentEdge. The baseline is
// plain C++ computing the same totals and child sizes with the same formulas
// over the same 200 values and writing the same anchors, size deltas and
// anchored positions through the engine's rect transforms directly.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "Runtime/Graphics/RectTransform.h"
#include "UIFramework/Graphics/CanvasUpdateRegistry.h"
#include "UIFramework/Layout/HorizontalOrVerticalLayoutGroup.h"
#include "UIFramework/Layout/LayoutElement.h"
#include "UIFramework/Layout/LayoutRebuilder.h"
#include "UIFramework/UIFrameworkBenchmarkSupport.h"

namespace
{
    constexpr int kChildren = 200;
    constexpr float kWidth = 300.0F;
    constexpr float kHeight = 12000.0F;
    constexpr float kSpacing = 2.0F;
    using ZuvevEngine::Vector2;

    struct Sizes
    {
        float min, preferred, flexible;
    };

    struct LayoutBench
    {
        ZuvevEngine::UI::VerticalLayoutGroup* group = nullptr;
        ZuvevEngine::RectTransform* groupRect = nullptr;
        std::vector<ZuvevEngine::RectTransform*> children;
        std::vector<UI::RectTransform*> natives;
        UI::RectTransform* nativeGroup = nullptr;
        std::vector<Sizes> sizes;
    };

    Sizes SizesOf(int i) { return Sizes{10.0F + static_cast<float>(i % 7), 30.0F + static_cast<float>(i % 11), static_cast<float>(i % 3)}; }

    LayoutBench& GetBench()
    {
        static LayoutBench bench = [] {
            UIFrameworkTest::StartBenchmarkRuntimeOnce();
            LayoutBench made;
            auto* root = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString("Column"));
            made.groupRect = root->AddComponent<ZuvevEngine::RectTransform>();
            made.groupRect->set_sizeDelta(Vector2(kWidth, kHeight));
            made.group = root->AddComponent<ZuvevEngine::UI::VerticalLayoutGroup>();
            made.group->set_spacing(kSpacing);
            made.group->set_childForceExpandHeight(false);
            for (int i = 0; i < kChildren; ++i)
            {
                auto* go = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString(("Row" + std::to_string(i)).c_str()));
                go->get_transform()->SetParent(root->get_transform(), false);
                ZuvevEngine::RectTransform* rect = go->AddComponent<ZuvevEngine::RectTransform>();
                auto* element = go->AddComponent<ZuvevEngine::UI::LayoutElement>();
                const Sizes s = SizesOf(i);
                element->set_minHeight(s.min);
                element->set_preferredHeight(s.preferred);
                element->set_flexibleHeight(s.flexible);
                made.children.push_back(rect);
                made.natives.push_back(static_cast<UI::RectTransform*>(::Object::IDToPointer(rect->GetInstanceID())));
                made.sizes.push_back(s);
            }
            made.nativeGroup = static_cast<UI::RectTransform*>(::Object::IDToPointer(made.groupRect->GetInstanceID()));
            ZuvevEngine::UI::CanvasUpdateRegistry::get_instance()->PerformUpdate();
            return made;
        }();
        return bench;
    }

    // The last child's top and height as the layout left them.
    std::pair<float, float> LastChild(const LayoutBench& bench)
    {
        UI::RectTransform& last = *bench.natives.back();
        const float height = last.GetSizeDelta().y;
        return {-last.GetAnchoredPosition().y - (1.0F - last.GetPivot().y) * height, height};
    }

    // Both sides leave the same last child; a side that moved it elsewhere is skipped.
    void CheckLayout(benchmark::State& state, const LayoutBench& bench)
    {
        static std::pair<float, float> s_Expected{-1.0F, -1.0F};
        const std::pair<float, float> got = LastChild(bench);
        if (s_Expected.first < 0.0F)
            s_Expected = got;
        else if (std::abs(got.first - s_Expected.first) > 0.01F || std::abs(got.second - s_Expected.second) > 0.01F)
            state.SkipWithError("the two sides laid the children out differently");
    }

    // SetInsetAndSizeFromParentEdge from the left (axis 0) or top (axis 1), on the engine's rect transform.
    void Place(UI::RectTransform& rect, int axis, float pos, float size)
    {
        const float anchor = axis == 0 ? 0.0F : 1.0F;
        Vector2f anchorMin = rect.GetAnchorMin();
        anchorMin[axis] = anchor;
        rect.SetAnchorMin(anchorMin);
        Vector2f anchorMax = rect.GetAnchorMax();
        anchorMax[axis] = anchor;
        rect.SetAnchorMax(anchorMax);
        Vector2f sizeDelta = rect.GetSizeDelta();
        sizeDelta[axis] = size;
        rect.SetSizeDelta(sizeDelta);
        Vector2f position = rect.GetAnchoredPosition();
        position[axis] = axis == 0 ? pos + sizeDelta[axis] * rect.GetPivot()[axis] : -pos - sizeDelta[axis] * (1.0F - rect.GetPivot()[axis]);
        rect.SetAnchoredPosition(position);
    }
}

static void BM_LayoutRebuild(benchmark::State& state)
{
    LayoutBench& bench = GetBench();
    ZuvevEngine::UI::CanvasUpdateRegistry* registry = ZuvevEngine::UI::CanvasUpdateRegistry::get_instance();
    for (int warm = 0; warm < 2; ++warm)
    {
        ZuvevEngine::UI::LayoutRebuilder::MarkLayoutForRebuild(bench.groupRect);
        registry->PerformUpdate();
    }
    const uint64_t allocations = vu2rid_gc_allocation_count();
    for (auto _ : state)
    {
        ZuvevEngine::UI::LayoutRebuilder::MarkLayoutForRebuild(bench.groupRect);
        registry->PerformUpdate();
    }
    if (vu2rid_gc_allocation_count() != allocations)
        state.SkipWithError("managed memory was allocated");
    CheckLayout(state, bench);
}
BENCHMARK(BM_LayoutRebuild);

static void BM_LayoutRebuild_Baseline(benchmark::State& state)
{
    LayoutBench& bench = GetBench();
    const size_t n = bench.sizes.size();
    for (auto _ : state)
    {
        // Input across: the elements answer no width (0), force-expand width makes each flexible 1.
        float acrossMin = 0.0F, acrossPreferred = 0.0F, acrossFlexible = 0.0F;
        for (size_t i = 0; i < n; ++i)
        {
            acrossMin = std::max(0.0F, acrossMin);
            acrossPreferred = std::max(0.0F, acrossPreferred);
            acrossFlexible = std::max(1.0F, acrossFlexible);
        }
        benchmark::DoNotOptimize(acrossMin);
        benchmark::DoNotOptimize(acrossPreferred);
        benchmark::DoNotOptimize(acrossFlexible);
        const float width = bench.nativeGroup->GetRect().width;
        for (size_t i = 0; i < n; ++i)
        {
            const float flexible = std::max(0.0F, 1.0F);
            const float childWidth = std::clamp(width, 0.0F, flexible > 0.0F ? width : 0.0F);
            Place(*bench.natives[i], 0, (width - childWidth) * 0.0F, childWidth);
        }
        // Input along (heights), then placement.
        float totalMin = 0.0F, totalPreferred = 0.0F, totalFlexible = 0.0F;
        for (const Sizes& s : bench.sizes)
        {
            totalMin += s.min + kSpacing;
            totalPreferred += std::max(s.min, s.preferred) + kSpacing;
            totalFlexible += s.flexible;
        }
        totalMin -= kSpacing;
        totalPreferred -= kSpacing;
        totalPreferred = std::max(totalMin, totalPreferred);
        const float height = bench.nativeGroup->GetRect().height;
        const float t = totalMin != totalPreferred ? std::clamp((height - totalMin) / (totalPreferred - totalMin), 0.0F, 1.0F) : 0.0F;
        const float perFlexible = height > totalPreferred && totalFlexible > 0.0F ? (height - totalPreferred) / totalFlexible : 0.0F;
        float pos = 0.0F;
        for (size_t i = 0; i < n; ++i)
        {
            const Sizes& s = bench.sizes[i];
            const float preferred = std::max(s.min, s.preferred);
            const float size = s.min + (preferred - s.min) * t + s.flexible * perFlexible;
            Place(*bench.natives[i], 1, pos, size);
            pos += size + kSpacing;
        }
    }
    CheckLayout(state, bench);
}
BENCHMARK(BM_LayoutRebuild_Baseline);
