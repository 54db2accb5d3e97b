// BM_GUILayoutFrame: one repaint of the GUI manager for a behaviour whose
// OnGUI lays out a vertical group of 100 GUILayout.Button with empty texts
// (nothing for the text module to measure): the layout event records the
// tree, the four passes place it, the repaint replays it and draws the
// buttons on the recording device. The baseline makes the same 100 entries
// and one group in C++, runs the same four passes of a vertical group and
// reads the rectangles back by index.
//
// BM_SliderDrag: GUI.Slider's handling of 1,000 drag events on one hot
// horizontal slider, against the same thumb, clamp and value arithmetic in
// C++ over the same events.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "EngineScriptingAPI/IMGUI/Event.h"
#include "EngineScriptingAPI/IMGUI/GUI.h"
#include "EngineScriptingAPI/IMGUI/GUILayout.h"
#include "EngineScriptingAPI/IMGUI/GUISkin.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "EngineScriptingAPI/IMGUI/GUIUtility.h"
#include "EngineScriptingAPI/IMGUI/RectOffset.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/ScriptObjectsBenchmarkSupport.h"
#include "EngineScriptingAPI/Objects/ScriptableObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Graphics/RecordingRenderTextureDevice.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace GUILayoutBench
{
    const int kButtons = 100;

    inline long& Calls()
    {
        static long calls = 0;
        return calls;
    }

    // The buttons' skin: a button style with padding and a margin.
    inline ZuvevEngine::GUISkin*& Skin()
    {
        static ZuvevEngine::GUISkin* skin = nullptr;
        return skin;
    }

    class ButtonColumn : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(ButtonColumn, ZuvevEngine::MonoBehaviour)
    public:
        void OnGUI()
        {
            using ZuvevEngine::GUILayout;
            ++Calls();
            ZuvevEngine::GUI::set_skin(Skin());
            System::String* empty = Vu2Rid::NewString("");
            GUILayout::BeginVertical(ZuvevEngine::GUILayoutOptions());
            for (int i = 0; i < kButtons; ++i)
                benchmark::DoNotOptimize(GUILayout::Button(empty, ZuvevEngine::GUILayoutOptions()));
            GUILayout::EndVertical();
        }
    };
}

VU2RID_DESCRIBE(GUILayoutBench::ButtonColumn) { VU2RID_METHOD(OnGUI); }

namespace
{
    void RegisterBenchImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-GUILayoutBench.dll");
        Vu2Rid::RegisterClass<GUILayoutBench::ButtonColumn>(image, "", "ButtonColumn");
    }

    const int kPadding = 4;
    const int kMargin = 2;

    ZuvevEngine::GUIStyle* PaddedStyle()
    {
        ZuvevEngine::GUIStyle* style = Vu2Rid::New<ZuvevEngine::GUIStyle>();
        ZuvevEngine::RectOffset* padding = style->get_padding();
        padding->set_left(kPadding);
        padding->set_right(kPadding);
        padding->set_top(kPadding);
        padding->set_bottom(kPadding);
        ZuvevEngine::RectOffset* margin = style->get_margin();
        margin->set_left(kMargin);
        margin->set_right(kMargin);
        margin->set_top(kMargin);
        margin->set_bottom(kMargin);
        return style;
    }

    // The runtime with both assemblies, every internal call, the GUI module,
    // a 640 x 480 screen, the recording device and one game object with the
    // column; made once per process and kept.
    MonoBehaviour* Column()
    {
        static MonoBehaviour* column = nullptr;
        static bool made = false;
        if (made)
            return column;
        made = true;
        Vu2Rid::QueueImageRegistration(RegisterBenchImage);
        EngineScriptingAPIBench::StartEngineAssemblyOnce({ "Assembly-GUILayoutBench.dll" });
        InitializeIMGUIModule();
        static TestScreenManager screen(640, 480);
        SetScreenManager(&screen);
        static RecordingRenderTextureDevice* device = new RecordingRenderTextureDevice();
        (void)device;

        ZuvevEngine::GUISkin* skin = static_cast<ZuvevEngine::GUISkin*>(
            ZuvevEngine::ScriptableObject::CreateInstanceFromType(Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<ZuvevEngine::GUISkin>())));
        skin->set_button(PaddedStyle());
        scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(skin));
        GUILayoutBench::Skin() = skin;

        ScriptingClassPtr klass = scripting_class_from_fullname("", "", "ButtonColumn");
        Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Column", true, 0, "Transform", nullptr);
        std::string error;
        column = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::GetClassIDStatic(), klass, &error));
        return column;
    }

    void BM_GUILayoutFrame(benchmark::State& state)
    {
        if (Column() == nullptr)
        {
            state.SkipWithError("the script component was not made");
            return;
        }
        GUIManager& manager = GetGUIManager();
        InputEvent repaint;
        repaint.Init(0);
        repaint.type = IMGUI::kRepaint;
        repaint.mousePosition = Vector2f(-100, -100);
        const long before = GUILayoutBench::Calls();
        for (auto _ : state)
        {
            InputEvent event = repaint;
            manager.DoGUIEvent(event, false);
        }
        if (GUILayoutBench::Calls() - before != static_cast<long>(state.iterations()) * 2)
            state.SkipWithError("OnGUI did not run in both passes");
        state.SetItemsProcessed(state.iterations() * GUILayoutBench::kButtons);
    }
    BENCHMARK(BM_GUILayoutFrame);

    // The passes of a vertical group without style over entries of one size
    // with equal margins, as the layout engine runs them.
    struct Entry
    {
        float minWidth, maxWidth, minHeight, maxHeight;
        Rectf rect;
        int stretchWidth, stretchHeight;
        int left, right, top, bottom;
    };

    void BM_GUILayoutFrame_Baseline(benchmark::State& state)
    {
        Column();
        const float screenWidth = 640.0f;
        const float screenHeight = 480.0f;
        std::vector<Entry> entries;
        entries.reserve(GUILayoutBench::kButtons);
        for (auto _ : state)
        {
            entries.clear();
            for (int i = 0; i < GUILayoutBench::kButtons; ++i)
            {
                const float width = 2.0f * kPadding;
                entries.push_back(Entry{ width, width, width, width, Rectf(0, 0, 0, 0), 1, 0, kMargin, kMargin, kMargin, kMargin });
            }
            Entry group{ 0, 0, 0, 0, Rectf(0, 0, 0, 0), 0, 0, 0, 0, 0, 0 };
            // Width pass: the widest child with margins, the smallest margins passed up.
            float childrenMin = 0, childrenMax = 0;
            int leftMin = 0, rightMin = 0, stretchX = 0;
            for (size_t i = 0; i < entries.size(); ++i)
            {
                const Entry& e = entries[i];
                leftMin = i == 0 ? e.left : std::min(leftMin, e.left);
                rightMin = i == 0 ? e.right : std::min(rightMin, e.right);
                childrenMin = std::max(childrenMin, e.minWidth + e.left + e.right);
                childrenMax = std::max(childrenMax, e.maxWidth + e.left + e.right);
                stretchX += e.stretchWidth;
            }
            childrenMin -= leftMin + rightMin;
            childrenMax -= leftMin + rightMin;
            group.left = leftMin;
            group.right = rightMin;
            group.minWidth = childrenMin;
            group.maxWidth = std::max(childrenMax, group.minWidth);
            group.stretchWidth = stretchX;
            // Horizontal placement.
            group.rect.x = 0;
            group.rect.width = std::min(screenWidth, group.maxWidth);
            for (Entry& e : entries)
            {
                const float width = group.rect.width + group.left + group.right - e.left - e.right;
                e.rect.x = -group.left + e.left;
                e.rect.width = e.stretchWidth != 0 ? width : std::clamp(width, e.minWidth, e.maxWidth);
            }
            // Height pass: the children stacked with the larger margin between.
            childrenMin = childrenMax = 0;
            int lastBottom = 0, stretchY = 0;
            for (size_t i = 0; i < entries.size(); ++i)
            {
                const Entry& e = entries[i];
                const float gap = i == 0 ? 0.0f : (float)std::max(lastBottom, e.top);
                childrenMin += e.minHeight + gap;
                childrenMax += e.maxHeight + gap;
                lastBottom = e.bottom;
                stretchY += e.stretchHeight;
            }
            group.top = entries.front().top;
            group.bottom = lastBottom;
            group.minHeight = childrenMin;
            group.maxHeight = std::max(childrenMax, group.minHeight);
            // Vertical placement.
            group.rect.y = 0;
            group.rect.height = std::min(screenHeight, group.maxHeight);
            const float t = childrenMin == childrenMax ? 0.0f : std::clamp((group.rect.height - childrenMin) / (childrenMax - childrenMin), 0.0f, 1.0f);
            const float extra = group.rect.height > childrenMax && stretchY > 0 ? (group.rect.height - childrenMax) / stretchY : 0.0f;
            float y = 0;
            lastBottom = 0;
            for (size_t i = 0; i < entries.size(); ++i)
            {
                Entry& e = entries[i];
                const float height = e.minHeight + (e.maxHeight - e.minHeight) * t + extra * e.stretchHeight;
                y += i == 0 ? 0.0f : (float)std::max(lastBottom, e.top);
                lastBottom = e.bottom;
                e.rect.y = std::nearbyint(y);
                e.rect.height = std::nearbyint(height);
                y += height;
            }
            // The replay: each control's rectangle by index.
            float sum = 0;
            for (int i = 0; i < GUILayoutBench::kButtons; ++i)
                sum += entries[i].rect.x + entries[i].rect.y + entries[i].rect.width + entries[i].rect.height;
            benchmark::DoNotOptimize(sum);
        }
        state.SetItemsProcessed(state.iterations() * GUILayoutBench::kButtons);
    }
    BENCHMARK(BM_GUILayoutFrame_Baseline);

    // ---------------------------------------------------------------- slider

    const int kDragEvents = 1000;
    const int32_t kSliderID = 4242;

    // The GUI state in an open OnGUI call with the slider hot, and the
    // trough and thumb styles (padding 2, thumb 10 wide); made once.
    struct SliderBench
    {
        ObjectGUIState object;
        ZuvevEngine::GUIStyle* trough = nullptr;
        ZuvevEngine::GUIStyle* thumb = nullptr;
    };

    SliderBench& Slider()
    {
        static SliderBench* bench = nullptr;
        if (bench != nullptr)
            return *bench;
        Column();
        bench = new SliderBench();
        bench->trough = Vu2Rid::New<ZuvevEngine::GUIStyle>();
        ZuvevEngine::RectOffset* padding = bench->trough->get_padding();
        padding->set_left(2);
        padding->set_right(2);
        bench->thumb = Vu2Rid::New<ZuvevEngine::GUIStyle>();
        bench->thumb->set_fixedWidth(10);
        scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(bench->trough));
        scripting_gchandle_new(reinterpret_cast<ScriptingObjectPtr>(bench->thumb));
        return *bench;
    }

    float DragX(int i) { return 20.0f + (float)((i * 37) % 300); }

    void BM_SliderDrag(benchmark::State& state)
    {
        SliderBench& bench = Slider();
        GUIState& gui = GetSpecificGUIState(0);
        GUIStatePushDisplayIndex(0);
        ZuvevEngine::Event::Internal_MakeMasterEventCurrent(0);
        gui.m_GUIClipState.BeginOnGUI(gui.GetCurrentEvent());
        gui.BeginOnGUI(bench.object);
        {
            // The press that grabs the thumb and starts the drag.
            InputEvent& event = gui.GetCurrentEvent();
            event.type = IMGUI::kMouseDown;
            event.mousePosition = Vector2f(7, 10);
            ZuvevEngine::GUI::Slider(ZuvevEngine::Rect(0, 0, 320, 20), 0, 0, 0, 100, bench.trough, bench.thumb, true, kSliderID);
        }
        const ZuvevEngine::Rect position(0, 0, 320, 20);
        float value = 0;
        for (auto _ : state)
        {
            for (int i = 0; i < kDragEvents; ++i)
            {
                InputEvent& event = gui.GetCurrentEvent();
                event.type = IMGUI::kMouseDrag;
                event.mousePosition = Vector2f(DragX(i), 10);
                value = ZuvevEngine::GUI::Slider(position, value, 0, 0, 100, bench.trough, bench.thumb, true, kSliderID);
            }
            benchmark::DoNotOptimize(value);
        }
        GetEternalGUIState().m_HotControl = 0;
        gui.EndOnGUI();
        gui.m_GUIClipState.EndThroughException();
        GUIStatePopDisplayIndex();
        state.SetItemsProcessed(state.iterations() * kDragEvents);
    }
    BENCHMARK(BM_SliderDrag);

    // The same drag in C++: the thumb size and the room from the native
    // styles, the value from the drag's start, clamped, per event.
    void BM_SliderDrag_Baseline(benchmark::State& state)
    {
        SliderBench& bench = Slider();
        const ::GUIStyle& trough = *static_cast<::GUIStyle*>(bench.trough->m_NativePtr);
        const ::GUIStyle& thumb = *static_cast<::GUIStyle*>(bench.thumb->m_NativePtr);
        const Rectf position(0, 0, 320, 20);
        const float start = 0, end = 100, size = 0;
        float dragStartPosition = 7, dragStartValue = 0;
        float value = 0;
        for (auto _ : state)
        {
            for (int i = 0; i < kDragEvents; ++i)
            {
                const float mouse = DragX(i) - position.x;
                const float thumbSize = thumb.m_FixedWidth != 0 ? thumb.m_FixedWidth : (float)(thumb.m_Padding.left + thumb.m_Padding.right);
                const float pixelsPerValue =
                    (position.width - (float)trough.m_Padding.left - (float)trough.m_Padding.right - thumbSize) / (end - start);
                const float minimum = std::min(start, end);
                const float maximum = std::max(start, end) - size;
                float next = dragStartValue + (mouse - dragStartPosition) / pixelsPerValue;
                next = next < minimum ? minimum : next > maximum ? maximum : next;
                value = next;
                benchmark::DoNotOptimize(value);
            }
            benchmark::DoNotOptimize(dragStartPosition);
        }
        state.SetItemsProcessed(state.iterations() * kDragEvents);
    }
    BENCHMARK(BM_SliderDrag_Baseline);
}
