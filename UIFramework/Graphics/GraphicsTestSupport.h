#pragma once
// The graphics tests' fixture: the runtime with the engine assembly, the UI
// framework's image and the doubles' image (GraphicsTestClasses.h); the
// component and canvas stand-ins; time and delayed calls; a 640 x
// 1136-pixel screen. A UI frame is what the player loop runs of it: the
// canvases' rect transforms, one frame of scripts, the rect transforms again
// and the canvas update (which runs the rebuild registry).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Mono/ScriptFrameTestSupport.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "Runtime/Testing/LogCapture.h"
#include "UIFramework/Graphics/Graphic.h"
#include "UIFramework/Graphics/GraphicsTestClasses.h"
#include "UIFramework/MadeGameObjects.h"
#include "UIFramework/UIFrameworkAssembly.h"
#include "Runtime/UI/Testing/CanvasRenderMode.h"

namespace GraphicsTests
{
    class GraphicsTest : public EngineScriptingAPITest::OverTheEngine, protected UIFrameworkTest::MadeGameObjects
    {
    protected:
        static constexpr float kFrameSeconds = 0.02F;

        void SetUp() override
        {
            RegisterTestImageOnce(ZuvevEngine::UI::RegisterUIFrameworkAssembly);
            RegisterTestImageOnce(RegisterGraphicsTestImage);
            OverTheEngine::SetUp();
            EnsureObjectLifecycleInitialized();
            MonoManager* manager = MakeManager<MonoManager>(ManagerContext::kMonoManager);
            manager->SetAssemblyNames({ZuvevEngine::kAssemblyName, ZuvevEngine::UI::kAssemblyName, kGraphicsTestImage});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            MakeManager<TimeManager>(ManagerContext::kTimeManager);
            MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
            StartTimeManagerAtZero(GetTimeManager());
            while (GetTimeManager().StepFixedTime())
            {
            }
            g_ViewInfo = ViewInfo();
            InitScreenManager();
            // The white texture untextured graphics bind, as graphics start-up builds it.
            builtintex::ForgetBuiltinTexturesForTests();
            builtintex::GenerateBuiltinTextures();
            ViewInfo_OnViewResized(640, 1136, 1);
            Calls().clear();
        }
        void TearDown() override
        {
            DestroyMade();
            // A frame with the objects gone empties the registry's queues.
            UIFrame();
            GetDelayedCallManager().ClearAll();
            ReleaseScreenManager();
            Calls().clear();
            builtintex::ForgetBuiltinTexturesForTests();
            OverTheEngine::TearDown();
        }

        // An overlay canvas object (with a rect transform) at the given scale factor.
        ZuvevEngine::Canvas* MakeCanvas(const char* name = "Canvas", float scaleFactor = 1.0F)
        {
            ZuvevEngine::GameObject* go = Make(name);
            go->AddComponent<ZuvevEngine::RectTransform>();
            ZuvevEngine::Canvas* canvas = go->AddComponent<ZuvevEngine::Canvas>();
            SetCanvasRenderModeForTests(canvas->GetInstanceID(), 0);
            canvas->set_scaleFactor(scaleFactor);
            return canvas;
        }

        // A test graphic under parent, its rect (x, y, w, h) in the parent's
        // space with the anchors at the parent's lower-left corner.
        TestGraphic* MakeGraphic(const char* name, ZuvevEngine::GameObject* parent, float x = 0.0F, float y = 0.0F, float w = 100.0F,
                                 float h = 100.0F)
        {
            ZuvevEngine::GameObject* go = Make(name, parent);
            ZuvevEngine::RectTransform* rect = go->AddComponent<ZuvevEngine::RectTransform>();
            Place(rect, x, y, w, h);
            return go->AddComponent<TestGraphic>();
        }
        static void Place(ZuvevEngine::RectTransform* rect, float x, float y, float w, float h)
        {
            rect->set_anchorMin(ZuvevEngine::Vector2(0.0F, 0.0F));
            rect->set_anchorMax(ZuvevEngine::Vector2(0.0F, 0.0F));
            rect->set_pivot(ZuvevEngine::Vector2(0.0F, 0.0F));
            rect->set_sizeDelta(ZuvevEngine::Vector2(w, h));
            rect->set_anchoredPosition(ZuvevEngine::Vector2(x, y));
        }

        // The native renderer behind a graphic.
        static UI::CanvasRenderer& Native(ZuvevEngine::UI::Graphic* graphic)
        {
            return *static_cast<UI::CanvasRenderer*>(::Object::IDToPointer(graphic->get_canvasRenderer()->GetInstanceID()));
        }

        // What the player loop runs of a frame for the UI.
        void UIFrame(double seconds = kFrameSeconds)
        {
            gPlayerLoopCallbacks.UpdateCanvasRectTransform();
            RunScriptFrame(*m_Clock, seconds);
            gPlayerLoopCallbacks.UpdateCanvasRectTransform();
            gPlayerLoopCallbacks.WillRenderCanvases();
        }

        ScopedManualTimeSource m_Clock;
    };
}
