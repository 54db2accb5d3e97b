#pragma once
// The input-module and raycaster tests' fixture: the runtime with the engine
// assembly, the UI framework's image and the test doubles' image; the class
// table with the component stand-ins (cameras); time, delayed calls and the
// input manager; a 320 x 568-point view on a 640 x 1136-pixel screen; and
// the headless driver's tick (the shell's UI events, input processing, one
// frame of scripts, end of input frame). Touches go through the shell's
// touch entry points as the driver's scripted touches; positions are given
// in screen pixels (origin bottom-left) and converted to the view's points.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Platform/Clock/PlatformClock.h"
#include "Platform/Device/ShellView.h"
#include "PlatformDependent/iPhonePlayer/HeadlessInputTestSupport.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Mono/ScriptFrameTestSupport.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "UIFramework/EventSystem/EventSystem.h"
#include "UIFramework/EventSystem/InputModuleTestClasses.h"
#include "UIFramework/EventSystem/StandaloneInputModule.h"
#include "UIFramework/MadeGameObjects.h"
#include "UIFramework/UIFrameworkAssembly.h"

namespace InputModuleTests
{
    class InputModuleTest : public EngineScriptingAPITest::OverTheEngine, protected UIFrameworkTest::MadeGameObjects, protected HeadlessInputTest
    {
    protected:
        static constexpr float kFrameSeconds = 0.02F;

        void SetUp() override
        {
            RegisterTestImageOnce(ZuvevEngine::UI::RegisterUIFrameworkAssembly);
            RegisterTestImageOnce(RegisterInputModuleTestImage);
            OverTheEngine::SetUp();
            EnsureObjectLifecycleInitialized();
            MonoManager* manager = MakeManager<MonoManager>(ManagerContext::kMonoManager);
            manager->SetAssemblyNames({ZuvevEngine::kAssemblyName, ZuvevEngine::UI::kAssemblyName, "InputModuleTests.dll"});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            MakeManager<TimeManager>(ManagerContext::kTimeManager);
            MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
            StartTimeManagerAtZero(GetTimeManager());
            while (GetTimeManager().StepFixedTime())
            {
            }
            SetUpHeadlessInput(MakeManager<InputManager>(ManagerContext::kInputManager));
            Heard().clear();
        }
        void TearDown() override
        {
            DestroyMade();
            GetDelayedCallManager().ClearAll();
            TearDownHeadlessInput();
            Heard().clear();
            OverTheEngine::TearDown();
        }


        // A new game object (as Make) with a T on it.
        template<class T>
        ZuvevEngine::GameObject* MakeObjectWith(const char* name, ZuvevEngine::GameObject* parent = nullptr)
        {
            ZuvevEngine::GameObject* made = Make(name, parent);
            EXPECT_NE(nullptr, made->AddComponent<T>()) << name;
            return made;
        }

        // Forgets the heard events the predicate picks.
        template<class P>
        static void ForgetHeard(P&& pick)
        {
            std::vector<HeardEvent>& heard = Heard();
            heard.erase(std::remove_if(heard.begin(), heard.end(), pick), heard.end());
        }

        // The driver's tick after the shell's events; time moves on by seconds.
        void Tick(double seconds = kFrameSeconds)
        {
            BeginInputFrame();
            RunScriptFrame(*m_Clock, seconds);
            EndInputFrame();
        }

        // A finger's event before the next tick, at a screen pixel, through
        // the driver's scripted touches (ZuvevTouch phases).
        void Send(int finger, int phase, float pixelX, float pixelY)
        {
            static const display::TouchScript::Action kPhases[] = {display::TouchScript::kDown, display::TouchScript::kMove, display::TouchScript::kMove,
                                                             display::TouchScript::kUp, display::TouchScript::kCancel};
            SendTouch(finger, kPhases[phase], pixelX, pixelY);
        }
        // A new finger down before the next tick.
        int Begin(float pixelX, float pixelY)
        {
            Send(++m_Fingers, ZuvevTouch::kBegan, pixelX, pixelY);
            return m_Fingers;
        }

        // The mouse on a touchless frame: position in pixels, left button state.
        void Mouse(float pixelX, float pixelY) { m_Input->SetMousePosition(Vector2f(pixelX, pixelY)); }
        void MouseButton(int button, bool down) { m_Input->SetKeyState(kKeyMouse0 + button, down); }

        ScopedManualTimeSource m_Clock;
    };

    // Over InputModuleTest: an event system "Events" with a standalone
    // module, and a rectangle raycaster "Raycaster" with no targets yet.
    class StandaloneSystemTest : public InputModuleTest
    {
    protected:
        void SetUp() override
        {
            InputModuleTest::SetUp();
            m_System = MakeWith<ZuvevEngine::EventSystems::EventSystem>("Events");
            m_Module = m_System->get_gameObject()->AddComponent<ZuvevEngine::EventSystems::StandaloneInputModule>();
            ASSERT_NE(nullptr, m_Module);
            m_Raycaster = MakeWith<ScreenRectRaycaster>("Raycaster");
        }

        ZuvevEngine::EventSystems::EventSystem* m_System = nullptr;
        ZuvevEngine::EventSystems::StandaloneInputModule* m_Module = nullptr;
        ScreenRectRaycaster* m_Raycaster = nullptr;
    };
}
