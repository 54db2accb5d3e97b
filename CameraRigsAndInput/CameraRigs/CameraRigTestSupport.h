#pragma once
// The camera rigs' test fixture: the virtual input's (the runtime with the
// three images, the player's stand-in classes, time, the input manager around
// the headless driver's view, frames of 0.02 s with one fixed step each, the
// mobile input active), with the tags and the 3D query stand-in emptied. Rig
// objects are built in code and destroyed after the test.

#include "CameraRigsAndInput/CrossPlatformInput/CrossPlatformInputTestSupport.h"
#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Physics/Rigidbody.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Scripting/Bindings/PhysicsBindingsStandIn.h"

namespace CameraRigTests
{
    namespace ZE = ZuvevEngine;

    class CameraRigTest : public CrossPlatformInputTests::CrossPlatformInputTest
    {
    protected:
        void SetUp() override
        {
            CrossPlatformInputTest::SetUp();
            MakeManager<TagManager>(ManagerContext::kTagManager)->Reset();
            RegisterPhysicsStandIn();
        }
        void TearDown() override
        {
            CrossPlatformInputTest::TearDown();
            GetPhysicsStandIn().Reset();
            SetWorldPlayingForTests(true);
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

        // A 3D collider on the object. Its row is abstract until the concrete
        // collider classes exist, so the component rules refuse it: added directly.
        static Collider& AddCollider(ZE::GameObject* gameObject, bool isTrigger = false)
        {
            Collider* collider = static_cast<Collider*>(::Object::Produce(BoxCollider::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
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
    };
}
