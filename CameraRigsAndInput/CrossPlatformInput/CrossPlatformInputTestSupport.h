#pragma once
// The virtual input's test fixture: the runtime with the engine assembly,
// the UI framework's image and this one; the player's stand-in classes; time,
// delayed calls and the input manager; a 320 x 568-point view on a
// 640 x 1136-pixel screen; and the headless driver's tick (the shell's UI
// events, input processing, the canvases, one frame of scripts, end of input
// frame). Touches go through the shell's touch entry points; positions are
// screen pixels from the bottom-left.
//
// BuildUIScene adds an event system (standalone input module, running before
// every other script, so a control that reads touches in its Update sees the
// press of that frame) over a screen-space canvas with a graphic raycaster;
// MakeControl puts a control on an image in it. The mobile input is active at the start of each test.

#include <gtest/gtest.h>

#include <string>

#include "CameraRigsAndInput/CameraRigsAndInputAssembly.h"
#include "CameraRigsAndInput/CrossPlatformInput/CrossPlatformInputManager.h"
#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "PlatformDependent/iPhonePlayer/HeadlessInputTestSupport.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Misc/PlayerClasses.h"
#include "Runtime/Mono/ScriptFrameTestSupport.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "UIFramework/EventSystem/EventSystem.h"
#include "UIFramework/EventSystem/StandaloneInputModule.h"
#include "UIFramework/Graphics/GraphicRaycaster.h"
#include "UIFramework/Graphics/Image.h"
#include "UIFramework/MadeGameObjects.h"
#include "UIFramework/UIFrameworkAssembly.h"
#include "Runtime/UI/Testing/CanvasRenderMode.h"

namespace CrossPlatformInputTests
{
    class CrossPlatformInputTest : public EngineScriptingAPITest::OverTheEngine, protected UIFrameworkTest::MadeGameObjects, protected HeadlessInputTest
    {
    protected:
        static constexpr float kFrameSeconds = 0.02F;
        static constexpr int kEventSystemExecutionOrder = -1000;

        void SetUp() override
        {
            RegisterTestImageOnce(ZuvevEngine::UI::RegisterUIFrameworkAssembly);
            RegisterTestImageOnce(CameraRigsAndInput::RegisterCameraRigsAndInputAssembly);
            RegisterPlayerStandIns();
            OverTheEngine::SetUp();
            EnsureObjectLifecycleInitialized();
            MonoManager* manager = MakeManager<MonoManager>(ManagerContext::kMonoManager);
            manager->SetAssemblyNames({ZuvevEngine::kAssemblyName, ZuvevEngine::UI::kAssemblyName, CameraRigsAndInput::kAssemblyName});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            MakeManager<TimeManager>(ManagerContext::kTimeManager);
            MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
            StartTimeManagerAtZero(GetTimeManager());
            while (GetTimeManager().StepFixedTime())
            {
            }
            SetUpHeadlessInput(MakeManager<InputManager>(ManagerContext::kInputManager));
            CameraRigsAndInput::CrossPlatformInputManager::SwitchActiveInputMethod(CameraRigsAndInput::ActiveInputMethod::Touch);
        }
        void TearDown() override
        {
            DestroyMade();
            GetDelayedCallManager().ClearAll();
            TearDownHeadlessInput();
            CameraRigsAndInput::CrossPlatformInputManager::SwitchActiveInputMethod(CameraRigsAndInput::ActiveInputMethod::Touch);
            OverTheEngine::TearDown();
        }

        // The event system and the canvas the controls go on.
        void BuildUIScene()
        {
            m_Canvas = Make("Canvas");
            m_Canvas->AddComponent<ZuvevEngine::RectTransform>();
            SetCanvasRenderModeForTests(m_Canvas->AddComponent<ZuvevEngine::Canvas>()->GetInstanceID(), 0);
            m_Canvas->AddComponent<ZuvevEngine::UI::GraphicRaycaster>();
            ScriptingClassPtr events = reinterpret_cast<ScriptingClassPtr>(Vu2Rid::ClassOf<ZuvevEngine::EventSystems::EventSystem>());
            MonoScript* script = MonoScriptManager::FindRuntimeScript(events);
            if (script == nullptr)
                script = CreateMonoScriptFromScriptingType(events);
            script->SetExecutionOrder(kEventSystemExecutionOrder);
            m_Events = MakeWith<ZuvevEngine::EventSystems::EventSystem>("Events");
            m_Events->get_gameObject()->AddComponent<ZuvevEngine::EventSystems::StandaloneInputModule>();
        }

        // An inactive object on the canvas with an image covering the screen
        // rectangle (x, y from the bottom-left, pixels), and a T on it, set up
        // before set() returns; then the object goes active.
        template<class T, class Set>
        T* MakeControl(const char* name, float x, float y, float width, float height, Set&& set)
        {
            ZuvevEngine::GameObject* object = Make(name, m_Canvas);
            object->SetActive(false);
            ZuvevEngine::RectTransform* rect = object->AddComponent<ZuvevEngine::RectTransform>();
            rect->set_anchorMin(ZuvevEngine::Vector2(0.0F, 0.0F));
            rect->set_anchorMax(ZuvevEngine::Vector2(0.0F, 0.0F));
            rect->set_pivot(ZuvevEngine::Vector2(0.5F, 0.5F));
            rect->set_sizeDelta(ZuvevEngine::Vector2(width, height));
            rect->set_anchoredPosition(ZuvevEngine::Vector2(x + width / 2.0F, y + height / 2.0F));
            object->AddComponent<ZuvevEngine::UI::Image>();
            T* control = object->AddComponent<T>();
            set(control);
            object->SetActive(true);
            return control;
        }

        void Tick(double seconds = kFrameSeconds)
        {
            BeginInputFrame();
            gPlayerLoopCallbacks.UpdateCanvasRectTransform();
            RunScriptFrame(*m_Clock, seconds);
            gPlayerLoopCallbacks.UpdateCanvasRectTransform();
            gPlayerLoopCallbacks.WillRenderCanvases();
            EndInputFrame();
        }

        // A finger's event before the next tick, at a screen pixel.
        int Press(float pixelX, float pixelY)
        {
            SendTouch(++m_Fingers, display::TouchScript::kDown, pixelX, pixelY);
            return m_Fingers;
        }
        void Move(int finger, float pixelX, float pixelY) { SendTouch(finger, display::TouchScript::kMove, pixelX, pixelY); }
        void Release(int finger, float pixelX, float pixelY) { SendTouch(finger, display::TouchScript::kUp, pixelX, pixelY); }

        // A name no other test uses, for the inputs' registries outlive a test.
        static System::String* Unique(const char* stem)
        {
            static int s_Count;
            return Vu2Rid::NewString((std::string(stem) + std::to_string(++s_Count)).c_str());
        }

        static float Axis(System::String* name) { return CameraRigsAndInput::CrossPlatformInputManager::GetAxis(name); }
        static float Axis(const char* name) { return Axis(Vu2Rid::NewString(name)); }

        ScopedManualTimeSource m_Clock;
        ZuvevEngine::GameObject* m_Canvas = nullptr;
        ZuvevEngine::EventSystems::EventSystem* m_Events = nullptr;
    };
}
