// One repaint of the GUI manager for 8 layout-using behaviours, each of whose
// OnGUI asks for 32 control IDs through GUIUtility.GetControlID and pushes and
// pops one clip: a layout pass and the repaint pass, 16 OnGUI calls. The
// baseline makes the same begin and end bookkeeping and the same IDList and
// clip calls directly in C++.
#include <benchmark/benchmark.h>

#include <vector>

#include "EngineScriptingAPI/IMGUI/GUIClip.h"
#include "EngineScriptingAPI/IMGUI/GUIUtility.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/ScriptObjectsBenchmarkSupport.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace GUIBench
{
    const int kControls = 32;

    inline long& Calls()
    {
        static long calls = 0;
        return calls;
    }

    class Panel : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Panel, ZuvevEngine::MonoBehaviour)
    public:
        void OnGUI()
        {
            ++Calls();
            for (int i = 0; i < kControls; ++i)
                benchmark::DoNotOptimize(ZuvevEngine::GUIUtility::GetControlID(i & 3, ZuvevEngine::FocusType::Keyboard));
            ZuvevEngine::GUIClip::Push(ZuvevEngine::Rect(10, 10, 200, 100), ZuvevEngine::Vector2(0, 0), ZuvevEngine::Vector2(0, 0), false);
            ZuvevEngine::GUIClip::Pop();
        }
    };
}

VU2RID_DESCRIBE(GUIBench::Panel) { VU2RID_METHOD(OnGUI); }

namespace
{
    const int kBehaviours = 8;

    void RegisterBenchImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-GUIBench.dll");
        Vu2Rid::RegisterClass<GUIBench::Panel>(image, "", "Panel");
    }

    // The runtime with the engine assembly and the bench assembly, every
    // internal call, the GUI module, and 8 game objects with a Panel each.
    // Made once per process and kept.
    std::vector<MonoBehaviour*>& Panels()
    {
        static std::vector<MonoBehaviour*> panels;
        if (!panels.empty())
            return panels;
        Vu2Rid::QueueImageRegistration(RegisterBenchImage);
        EngineScriptingAPIBench::StartEngineAssemblyOnce({ "Assembly-GUIBench.dll" });
        InitializeIMGUIModule();
        // The layout pass that ends each GUI reads the screen's size.
        static TestScreenManager screen(640, 480);
        SetScreenManager(&screen);

        ScriptingClassPtr klass = scripting_class_from_fullname("", "", "Panel");
        for (int i = 0; i < kBehaviours; ++i)
        {
            Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Panel", true, 0, "Transform", nullptr);
            std::string error;
            Zuvev::Component* added = AddComponent(gameObject, MonoBehaviour::GetClassIDStatic(), klass, &error);
            if (added != nullptr)
                panels.push_back(static_cast<MonoBehaviour*>(added));
        }
        return panels;
    }

    InputEvent RepaintEvent()
    {
        InputEvent event;
        event.Init(0);
        event.type = IMGUI::kRepaint;
        event.mousePosition = Vector2f(50, 50);
        return event;
    }

    void BM_GUIEventPass(benchmark::State& state)
    {
        if (Panels().size() != kBehaviours)
        {
            state.SkipWithError("the script components were not made");
            return;
        }
        GUIManager& manager = GetGUIManager();
        const InputEvent repaint = RepaintEvent();
        const long before = GUIBench::Calls();
        for (auto _ : state)
        {
            InputEvent event = repaint;
            manager.DoGUIEvent(event, false);
        }
        if (GUIBench::Calls() - before != static_cast<long>(state.iterations()) * 2 * kBehaviours)
            state.SkipWithError("not every OnGUI ran in both passes");
        state.SetItemsProcessed(state.iterations() * 2 * kBehaviours);
    }
    BENCHMARK(BM_GUIEventPass);

    // The manager's bookkeeping for one event and the same two passes, with
    // the controls' and clips' calls made directly.
    void BM_GUIEventPass_Baseline(benchmark::State& state)
    {
        Panels();
        std::vector<ObjectGUIState> objects(kBehaviours);
        GUIState& gui = GetSpecificGUIState(0);
        GUIKeyboardState keyboard;
        const InputEvent repaint = RepaintEvent();
        const Rectf clip(10, 10, 200, 100);
        for (auto _ : state)
        {
            GUIStatePushDisplayIndex(0);
            gui.GetCurrentEvent() = repaint;
            keyboard.LoadIntoGUIState(gui);
            gui.BeginFrame(1.0f);
            InputEvent& event = gui.GetCurrentEvent();
            for (int pass = 0; pass < 2; ++pass)
            {
                event.type = pass == 0 ? IMGUI::kLayout : IMGUI::kRepaint;
                for (ObjectGUIState& object : objects)
                {
                    gui.m_GUIClipState.BeginOnGUI(event);
                    gui.BeginOnGUI(object);
                    for (int i = 0; i < GUIBench::kControls; ++i)
                        benchmark::DoNotOptimize(object.m_IDList.GetNext(gui, i & 3, 1));
                    gui.m_GUIClipState.Push(event, clip, Vector2f(0, 0), Vector2f(0, 0), false);
                    gui.m_GUIClipState.Pop(event);
                    gui.EndOnGUI();
                    gui.m_GUIClipState.EndOnGUI(event);
                }
            }
            keyboard.SaveFromGUIState(gui);
            keyboard.EndFrame();
            GUIStatePopDisplayIndex();
        }
        state.SetItemsProcessed(state.iterations() * 2 * kBehaviours);
    }
    BENCHMARK(BM_GUIEventPass_Baseline);
}
