#pragma once
// The camera rigs' test fixture: the runtime with the engine assembly, the UI
// framework's image and this folder's; the player's stand-in classes with the
// 3D query stand-in emptied; time, delayed calls, tags and the input manager
// around the headless driver's view; frames of 0.02 s (one fixed step each)
// on a manual clock. Rig objects are built in code and destroyed after the test.

#include <gtest/gtest.h>

#include "CameraRigsAndInput/CameraRigsAndInputAssembly.h"
#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Physics/Rigidbody.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "PlatformDependent/iPhonePlayer/HeadlessInputTestSupport.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Misc/ComponentStandIns.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Misc/PlayerClasses.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Mono/ScriptFrameTestSupport.h"
#include "Runtime/Scripting/Bindings/PhysicsBindingsStandIn.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "UIFramework/MadeGameObjects.h"
#include "UIFramework/UIFrameworkAssembly.h"

namespace CameraRigTests
{
    namespace ZE = ZuvevEngine;

    class CameraRigTest : public EngineScriptingAPITest::OverTheEngine, protected UIFrameworkTest::MadeGameObjects, protected HeadlessInputTest
    {
    protected:
        static constexpr float kFrameSeconds = 0.02F;

        void SetUp() override
        {
            RegisterTestImageOnce(ZE::UI::RegisterUIFrameworkAssembly);
            RegisterTestImageOnce(CameraRigsAndInput::RegisterCameraRigsAndInputAssembly);
            RegisterPlayerStandIns();
            OverTheEngine::SetUp();
            EnsureObjectLifecycleInitialized();
            MonoManager* manager = MakeManager<MonoManager>(ManagerContext::kMonoManager);
            manager->SetAssemblyNames({ZE::kAssemblyName, ZE::UI::kAssemblyName, CameraRigsAndInput::kAssemblyName});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            MakeManager<TimeManager>(ManagerContext::kTimeManager);
            MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
            MakeManager<TagManager>(ManagerContext::kTagManager)->Reset();
            StartTimeManagerAtZero(GetTimeManager());
            while (GetTimeManager().StepFixedTime())
            {
            }
            SetUpHeadlessInput(MakeManager<InputManager>(ManagerContext::kInputManager));
            RegisterPhysicsStandIn();
        }
        void TearDown() override
        {
            DestroyMade();
            GetDelayedCallManager().ClearAll();
            TearDownHeadlessInput();
            GetPhysicsStandIn().Reset();
            SetWorldPlayingForTests(true);
            OverTheEngine::TearDown();
        }

        // One frame of the driver: input, then fixed update, update and late update.
        void Tick(double seconds = kFrameSeconds)
        {
            BeginInputFrame();
            RunScriptFrame(*m_Clock, seconds);
            EndInputFrame();
        }
        void Ticks(int count)
        {
            for (int i = 0; i < count; ++i)
                Tick();
        }

        // The native object behind a wrapper.
        template<class Native, class Wrapper>
        static Native& NativeOf(Wrapper* wrapper)
        {
            return *static_cast<Native*>(::Object::IDToPointer(wrapper->GetInstanceID()));
        }
        template<class Wrapper>
        static Wrapper* ScriptFor(::Object* object)
        {
            return reinterpret_cast<Wrapper*>(Scripting::ScriptingWrapperFor(object));
        }

        // A 3D collider on the object. Its row is abstract until the concrete
        // collider classes exist, so the component rules refuse it: added directly.
        static Collider& AddCollider(ZE::GameObject* gameObject, bool isTrigger = false)
        {
            Collider* collider = static_cast<Collider*>(::Object::Produce(Collider::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            Zuvev::GameObject::AddComponentInternal(NativeOf<Zuvev::GameObject>(gameObject), *collider);
            collider->m_IsTrigger = isTrigger;
            return *collider;
        }

        // A root with the rig component, its pivot child (at the root's
        // origin) and the camera under the pivot at (0, 0, -cameraDistance).
        // The root stays inactive until the caller activates it.
        template<class Rig>
        Rig* MakeRig(const char* name, float cameraDistance)
        {
            ZE::GameObject* root = Make(name);
            root->SetActive(false);
            Rig* rig = root->AddComponent<Rig>();
            ZE::GameObject* pivot = Make("Pivot", root);
            ZE::GameObject* camera = Make("Camera", pivot);
            camera->AddComponent<ZE::Camera>();
            camera->get_transform()->set_localPosition(ZE::Vector3(0.0F, 0.0F, -cameraDistance));
            return rig;
        }

        ScopedManualTimeSource m_Clock;
    };
}
