#pragma once
// The fixture of the tweens', setters', layout and mesh-effect tests: the
// runtime with the engine assembly, the UI framework's image and
// "UIHelperTests.dll"; the script manager, time and delayed calls on a
// manual clock; game objects made through the engine assembly and destroyed
// after each test; frames as the player loop runs the scripts.

#include <gtest/gtest.h>

#include <vector>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "EngineScriptingAPI/Rendering/Mesh.h"
#include "Platform/Clock/PlatformClock.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Mono/ScriptFrameTestSupport.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "Runtime/Testing/LogCapture.h"
#include "UIFramework/MadeGameObjects.h"
#include "UIFramework/UIFrameworkAssembly.h"
#include "UIFramework/UIHelperTestClasses.h"

namespace UIHelperTests
{
    class UIHelperTest : public EngineScriptingAPITest::OverTheEngine, protected UIFrameworkTest::MadeGameObjects
    {
    protected:
        void SetUp() override
        {
            RegisterTestImageOnce(ZuvevEngine::UI::RegisterUIFrameworkAssembly);
            RegisterTestImageOnce(RegisterUIHelperTestImage);
            OverTheEngine::SetUp();
            EnsureObjectLifecycleInitialized();
            MonoManager* manager = MakeManager<MonoManager>(ManagerContext::kMonoManager);
            manager->SetAssemblyNames({ZuvevEngine::kAssemblyName, ZuvevEngine::UI::kAssemblyName, kAssemblyName});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            MakeManager<TimeManager>(ManagerContext::kTimeManager);
            MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
            StartTimeManagerAtZero(GetTimeManager());
            while (GetTimeManager().StepFixedTime())
            {
            }
        }
        void TearDown() override
        {
            DestroyMade();
            for (int id : m_Assets)
                if (::Object* object = ::Object::IDToPointer(id))
                    DestroySingleObject(object);
            m_Assets.clear();
            GetDelayedCallManager().ClearAll();
            OverTheEngine::TearDown();
        }


        // A new game object with a rect transform, under parent's when given.
        ZuvevEngine::RectTransform* MakeRect(const char* name, ZuvevEngine::RectTransform* parent = nullptr)
        {
            ZuvevEngine::GameObject* made = Make(name, parent != nullptr ? parent->get_gameObject() : nullptr);
            ZuvevEngine::RectTransform* rect = made->AddComponent<ZuvevEngine::RectTransform>();
            EXPECT_NE(nullptr, rect) << name;
            return rect;
        }
        template<class T>
        static T* Add(ZuvevEngine::RectTransform* rect)
        {
            return rect->get_gameObject()->AddComponent<T>();
        }

        // A new empty mesh, destroyed after the test.
        ZuvevEngine::Mesh* MakeMesh()
        {
            ZuvevEngine::Mesh* mesh = Vu2Rid::New<ZuvevEngine::Mesh>();
            m_Assets.push_back(mesh->GetInstanceID());
            return mesh;
        }

        // One frame of scripts; time moves on by seconds.
        void Frame(double seconds) { RunScriptFrame(*m_Clock, seconds); }

        std::vector<int> m_Assets;
        ScopedManualTimeSource m_Clock;
    };
}
